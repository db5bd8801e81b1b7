// Arm commands of the connection bar: homing, zero position, pause, stop and run mode.
#include "mainwindow/mainwindow.h"

void MainWindow::onButtonZero() { }

void MainWindow::SwitchMode() { }

void MainWindow::slotReset() { }

void MainWindow::slotStop() { }

void MainWindow::onBtnContinue() { }

void MainWindow::OnSigDrawingState(bool bDrawing) { Q_UNUSED(bDrawing) }

void MainWindow::OnSigCommand(QString cmd) { Q_UNUSED(cmd) }
