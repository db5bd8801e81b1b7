#include "mainwindow/mainwindow.h"

#include "core/startup.h"

#include <QApplication>
#include <QTimer>

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("MainWindow");
    resize(1362, 775);
}

MainWindow::~MainWindow() = default;

void MainWindow::ShowDebugPanel()
{
}

void MainWindow::ResetWindow()
{
    QTimer::singleShot(100, this, [] { QApplication::exit(RestartExitCode); });
}
