// Device connection and identification: port choice, scan, hot-plug and model switch.
#include "mainwindow/mainwindow.h"

#include "ui_mainwindow.h"

void MainWindow::updateComSettings() { }

void MainWindow::ConnectSerial() { }

void MainWindow::onCurrentIndexChanged(int index) { Q_UNUSED(index) }

void MainWindow::reloadMachine(QString name) { Q_UNUSED(name) }

void MainWindow::onSelectComPort(QString strCom) { Q_UNUSED(strCom) }

void MainWindow::OnSerialDeviceChanged(int number, QString qstrChangeCom)
{
    Q_UNUSED(number)
    Q_UNUSED(qstrChangeCom)
}

void MainWindow::onBtnScanComClicked() { }

void MainWindow::autoConnect(bool force) { Q_UNUSED(force) }

void MainWindow::selectPortQuietly(QString port) { Q_UNUSED(port) }

void MainWindow::identifyDevice(QByteArray reply) { Q_UNUSED(reply) }
