// Device replies: status line, busy poll, run mode and arm state.
#include "mainwindow/mainwindow.h"

#include "ui_mainwindow.h"

#include "scripting/scratchwidget.h"

void MainWindow::OnSerialMessage(int type, QString message)
{
    Q_UNUSED(type)
    Q_UNUSED(message)
    // The Scratch page's board tool follows the port chosen here.
    if (m_scratchWidget)
        m_scratchWidget->portName = ui->comPort->currentText();
}

void MainWindow::OnSwitchMode(int prevMode, int curMode)
{
    Q_UNUSED(prevMode)
    Q_UNUSED(curMode)
}

void MainWindow::OnstateChanged(int prevState, int curState)
{
    Q_UNUSED(prevState)
    Q_UNUSED(curState)
}

void MainWindow::OnTick() { }

void MainWindow::onShowOutputMessage(QString qstrText) { Q_UNUSED(qstrText) }

void MainWindow::onTimeouOutputMsgShow() { }

void MainWindow::onUpdateToolName(int index) { Q_UNUSED(index) }

void MainWindow::onJoySignalRow(JOYINFOEX state_row) { Q_UNUSED(state_row) }
