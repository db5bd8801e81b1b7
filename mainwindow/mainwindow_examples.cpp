// Example, help and document pages, the web buttons and the update dialog's answers.
#include "mainwindow/mainwindow.h"

void MainWindow::onExampleButton() { }

void MainWindow::onBtnAppUpdateClicked() { }

void MainWindow::onStartUpdateApp()
{
    // The updater replaces the program's files, so the window gets out of its way.
    OnClose();
}

void MainWindow::onAppUpdateError(QString qstrError) { Q_UNUSED(qstrError) }

void MainWindow::onBtnMainExampleClicked() { }

void MainWindow::onBtnMainIntroduceClicked() { }

void MainWindow::onBtnToolHelpClicked() { }

void MainWindow::onBtnToolUpClicked() { }

void MainWindow::onBtnToolDownClicked() { }

void MainWindow::onHelpToolCurrentChanged(int index) { Q_UNUSED(index) }

void MainWindow::onBtnWebClicked() { }

void MainWindow::onBtnWebUpdateClicked() { }

void MainWindow::onBtnExampleUpClicked() { }

void MainWindow::onBtnExampleDownClicked() { }

void MainWindow::onExampleCurrentChanged(int index) { Q_UNUSED(index) }

void MainWindow::buildExamples() { }

void MainWindow::addExampleRow(QStringList entry) { Q_UNUSED(entry) }

void MainWindow::openDocumentPage() { }
