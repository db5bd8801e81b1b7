// Device error codes, the error log and its badge.
#include "mainwindow/mainwindow.h"

void MainWindow::buildErrorTable() { }

void MainWindow::logErrorEntry(ErrorEntry entry) { Q_UNUSED(entry) }

void MainWindow::createErrorLog() { }

void MainWindow::showErrorLog() { }

void MainWindow::onUpdateErrorNumber(int number) { Q_UNUSED(number) }
