// Arm commands of the connection bar: homing, zero position, pause, stop and run mode.
#include "mainwindow/mainwindow.h"

#include "ui_mainwindow.h"

#include "core/machineregistry.h"
#include "core/qarm.h"
#include "core/qarm6.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "drawing/drawingpanel.h"
#include "panels/engineermode.h"
#include "panels/xmlpanel.h"
#include "scripting/blocklywindow.h"
#include "scripting/gcodewidget.h"
#include "scripting/pythonprogram.h"
#include "teach/wndteach.h"

namespace {
// The drawing page is on show exactly while its tab button is disabled.
bool onDrawingPage(Ui_MainWindow* ui) { return !ui->buttonDraw->isEnabled(); }
}

void MainWindow::onButtonZero()
{
    QString line;
    if (g_SysConfig.is3Axis())
        line = QStringLiteral("M21 G90 G00 X0 Y0 Z0 F2000");
    else if (g_SysConfig.is4Axis())
        line = QStringLiteral("M21 G90 G00 X0 Y0 Z0 A0 F2000");
    else
        line = QStringLiteral("M21 G90 G00 X0 Y0 Z0 A0 B0 C0 F2000");
    // The jog panel's fields show the zero pose only once its line went out; otherwise the
    // panel says why and nothing follows.
    const bool sent
        = m_xmlPanel ? m_xmlPanel->sendMove({ line }, XmlPanel::poseKeys()) : g_QSerial.send(line);
    if (!sent)
        return;
    if (onDrawingPage(ui))
        SwitchMode();
    if (m_xmlPanel)
        m_xmlPanel->resetPositionEdits();
}

void MainWindow::SwitchMode()
{
    auto* arm = qobject_cast<QArm*>(g_MachineRegistry.currentMachine());
    if (!arm)
        return;
    const int mode = arm->getRunMode();
    if (onDrawingPage(ui) && mode == ArmCartesianMode)
        return;
    if (mode != ArmJointMode && mode != ArmCartesianMode)
        return;
    sendRunMode(mode == ArmJointMode ? ArmCartesianMode : ArmJointMode);
}

void MainWindow::selectRunMode(int mode)
{
    auto* arm = qobject_cast<QArm*>(g_MachineRegistry.currentMachine());
    if (!arm)
        return;
    if (arm->getRunMode() == mode && !m_modeUnsure)
        return;
    if (onDrawingPage(ui) && mode == ArmJointMode)
        return;
    sendRunMode(mode);
}

void MainWindow::sendRunMode(int mode)
{
    const QString line
        = mode == ArmCartesianMode ? g_SysConfig.getGcodeCartesian() : g_SysConfig.getGcodeAngle();
    // After STOP the line waits in the link until the arm has ended what it was doing (a
    // pause, homing); the status line says so meanwhile.
    QLabel* status = ui->labelSysState;
    const QString waiting = OwedAnswers::stoppedWaitingText();
    if (g_QSerial.owedAnswers().holding())
        showStatusLine(waiting);
    QByteArray reply;
    g_QSerial.sendAndWait(line, reply, 1000, "ok");
    if (status->text() == waiting)
        status->clear();
    // A further STOP dropped it, or the port went: the arm never got it, and the mode buttons,
    // which follow the arm's status report, stay as they are.
    if (reply == QSerial::NotSentReply) {
        showStatusLine(tr("The run mode was not switched: the arm did not get the line."));
        return;
    }
    // The arm's run mode follows the next status report, not this command.
    g_QSerial.send(g_SysConfig.getGcodeQuery());
}

void MainWindow::slotReset()
{
    static const char* const lines[] = { "$h", "$h6", "$h7", "$h0" };
    const int index = ui->comboBoxResetArc->currentIndex();
    if (index >= 0 && index < 4)
        g_QSerial.send(QString::fromLatin1(lines[index]));
    // The arm waits for the "ok" of the homing line; after it the busy poll runs.
    if (auto* arm = qobject_cast<QArm*>(g_MachineRegistry.currentMachine()))
        arm->SwitchState(ArmCommandSent);
    stopDrawingForHoming();
}

void MainWindow::stopDrawingForHoming()
{
    if (onDrawingPage(ui) && m_drawPanel)
        m_drawPanel->stopDrawing();
}

void MainWindow::slotStop()
{
    // The runs are told first, so that none takes the settling of its owed line by "%" as its
    // answer; then the arm stops, and only then go the lines the pages send as they stop (the
    // drawing's pen lift), which "%" would otherwise drop with the rest of what the arm holds.
    stopScriptRuns();
    if (m_gcodeWidget)
        m_gcodeWidget->stop();
    g_QSerial.send(QStringLiteral("%"));
    if (m_drawPanel)
        m_drawPanel->OnButtonStopClicked();
}

void MainWindow::onBtnContinue()
{
    // The property holds the last control character sent: "~" running, "!" paused.
    if (ui->btn_continue->property("gcode").toString() == QLatin1String("~")) {
        ui->btn_continue->setProperty("gcode", QStringLiteral("!"));
        g_QSerial.send(QStringLiteral("!"));
        ui->btn_continue->setIcon(QIcon(QStringLiteral(":/res/images/8x/continue.png")));
        ui->btn_continue->setText(tr("CONTINUE"));
    } else {
        ui->btn_continue->setProperty("gcode", QStringLiteral("~"));
        g_QSerial.send(QStringLiteral("~"));
        ui->btn_continue->setIcon(QIcon(QStringLiteral(":/res/images/8x/pause.png")));
        ui->btn_continue->setText(tr("PAUSE"));
    }
}

void MainWindow::OnSigDrawingState(bool bDrawing)
{
    if (auto* arm = qobject_cast<QArm6*>(g_MachineRegistry.currentMachine())) {
        if (bDrawing) {
            arm->SwitchState(ArmIdle);
            arm->clearExtra();
        }
    }
    ui->comboBox->setEnabled(!bDrawing);
}

void MainWindow::OnSigCommand(QString cmd)
{
    // A typed line that no device gets must not vanish without a word.
    const bool wasOpen = g_QSerial.isOpen();
    if (!g_QSerial.send(cmd) && !wasOpen) {
        const QString notice = QCoreApplication::translate("engineermode", "No device connected");
        m_debugPanel->appendConsoleLine(notice.toUtf8().constData(), "#DD6D67");
    }
}
