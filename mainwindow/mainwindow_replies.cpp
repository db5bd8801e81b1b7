// Device replies: status line, busy poll, run mode and arm state.
#include "mainwindow/mainwindow.h"

#include "ui_mainwindow.h"

#include "core/machineregistry.h"
#include "core/pictures.h"
#include "core/plaintext.h"
#include "core/qarm.h"
#include "core/qserial.h"
#include "core/xmessagebox.h"
#include "core/xsysconfig.h"
#include "drawing/drawingpanel.h"
#include "drawing/graphicsview.h"
#include "mainwindow/devicerunstate.h"
#include "mainwindow/homingwaiting.h"
#include "mainwindow/operatetip.h"
#include "panels/xmlpanel.h"
#include "scripting/scratchwidget.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>

namespace {
quint32 nowSeconds() { return QDateTime::currentDateTime().toTime_t(); }

// How long the link stays quiet before an unsure run mode is asked for: a run's lines follow
// each other closer than this, so the query comes after the run.
constexpr int ModeCheckQuietMs = 500;

// The run mode that the last "M20" (Cartesian) or "M21" (joint) word of a line sets, or -1.
int modeWordOf(const QString& line)
{
    static const QRegularExpression word(QStringLiteral("(?<![A-Za-z])[Mm]0*2([01])(?![0-9.])"));
    int mode = -1;
    QRegularExpressionMatchIterator it = word.globalMatch(line);
    while (it.hasNext())
        mode = it.next().capturedRef(1) == QLatin1String("0") ? ArmCartesianMode : ArmJointMode;
    return mode;
}

const char* const ActiveModeStyle
    = "background:rgb(255,255,255);color:rgb(0,0,0);border-left:4px solid rgb(240,203,98);";
const char* const InactiveModeStyle = "background:rgb(218,220,232);color:rgb(255,255,255);";
}

void MainWindow::sendSetupLinesLater()
{
    // The device's identification line (its reply carries the model tag), then the settings
    // listing that the settings dialog and the jog panel read.
    QTimer::singleShot(500, this, [] { g_QSerial.send(QStringLiteral("$v")); });
    QTimer::singleShot(1000, this, [] { g_QSerial.send(QStringLiteral("$$")); });
}

void MainWindow::OnSerialMessage(int type, QString message)
{
    // The Scratch page's board tool follows the port chosen here.
    if (m_scratchWidget)
        m_scratchWidget->portName = ui->comPort->currentText();

    switch (type) {
    case SerialOpened:
    case SerialClosed:
        ui->labelRovana->setText(QStringLiteral("ROVANA: ") + m_armStatus);
        ui->labelBox->setText(QStringLiteral("Norvo: ") + m_boxStatus);
        if (g_QSerial.isOpen()) {
            ui->btn_connect->setIcon(Pictures::icon(QStringLiteral(":/res/images/8x/connect.png")));
            ui->btn_connect->setText(tr("CONNECTED"));
            // The scan marker, or an open by the scan itself, says that the port was probed
            // already.
            if (message != QLatin1String("rovana") && !deviceRunState().scanning) {
                QByteArray reply;
                const QString port = ui->comPort->currentText();
                if (g_QSerial.probe(port, reply)) {
                    selectPortQuietly(port);
                    g_SysConfig.setSerialPort(port);
                    identifyDevice(reply);
                } else {
                    g_SysConfig.setSerialPort(QString());
                    const int answer = XMessageBox::question(this, tr("Question"),
                        tr("The connected device cannot be used normally. Do you want to "
                           "continue?"));
                    if (answer != 0x4000)
                        g_QSerial.close();
                }
            }
            ui->stackedWidgetConnect->setCurrentIndex(0);
            sendSetupLinesLater();
        } else {
            ui->btn_connect->setIcon(
                Pictures::icon(QStringLiteral(":/res/images/8x/connect_dis.png")));
            ui->btn_connect->setText(tr("UNCONNECTED"));
            ui->stackedWidgetConnect->setCurrentIndex(0);
        }
        break;
    case SerialReceived: {
        const QString line = message;
        // The answer to a secret query (the box's WIFI password) is no device status: it
        // reaches neither the status line, the error log nor the model labels.
        const bool secret = g_QSerial.isDeliveringSecret();
        if (!secret)
            onShowOutputMessage(line);
        // A value the device reads back ("o161=...", "$46=...") holds what a user typed: it
        // locks nothing, homes nothing and names no model.
        if (OwedAnswers::isValueLine(line))
            break;
        if (line.contains(QLatin1String("Locked"))) {
            showLockedDialog();
            return;
        }
        if (line.contains(QLatin1String("homing moving"))) {
            if (!m_homingDialog)
                m_homingDialog = new HomingWaiting(this);
            m_homingDialog->show();
        }
        if (m_homingDialog
            && (line.contains(QLatin1String("ok"))
                || line.contains(QLatin1String("Homing fail")))) {
            HomingWaiting* dialog = m_homingDialog;
            m_homingDialog = nullptr;
            dialog->close();
            dialog->deleteLater();
        }
        // The model tag that answers STOP's marker is the stopped conversation's last word, not a
        // new identification: it asks nothing again.
        if (!secret && g_QSerial.answeringLine() == 0)
            identifyDevice(line.toLatin1());
        // The arm has taken the report's mode already (the command page hands it every line
        // first).
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('<')) && trimmed.endsWith(QLatin1Char('>')))
            m_modeUnsure = false;
        break;
    }
    case SerialReset:
        ui->stackedWidgetConnect->setCurrentIndex(1);
        break;
    case SerialSent:
        followModeWord(message);
        break;
    default:
        break;
    }
}

void MainWindow::followModeWord(const QString& sentLine)
{
    const QString line = sentLine.trimmed();
    if (line == g_SysConfig.getGcodeQuery().trimmed())
        return;
    auto* arm = qobject_cast<QArm*>(g_MachineRegistry.currentMachine());
    const int mode = modeWordOf(line);
    if (arm && mode >= 0 && mode != arm->getRunMode())
        m_modeUnsure = true;
    if (!m_modeUnsure)
        return;
    if (!m_modeCheck) {
        m_modeCheck = new QTimer(this);
        m_modeCheck->setSingleShot(true);
        connect(m_modeCheck, &QTimer::timeout, this, [this] { askModeWhenQuiet(); });
    }
    m_modeCheck->start(ModeCheckQuietMs);
}

void MainWindow::askModeWhenQuiet()
{
    if (!m_modeUnsure || !g_QSerial.isOpen())
        return;
    // A drawing run paces itself on the arm's state, which a report would change: ask once
    // the run has ended.
    if (m_drawPanel && m_drawPanel->graphicsView()->isRunning()) {
        m_modeCheck->start(ModeCheckQuietMs);
        return;
    }
    sendStatusQuery();
}

void MainWindow::showLockedDialog()
{
    DeviceRunState& run = deviceRunState();
    if (run.lockedDialogOpen)
        return;
    run.lockedDialogOpen = true;
    // The modal run starts once the received line has been handled: the port reports no
    // further input while its own input signal is still being handled, and the device's lines
    // must keep arriving while the dialog is up.
    // Not bound to the window: should it go first, the flag is still cleared.
    QPointer<MainWindow> self(this);
    QTimer::singleShot(0, QCoreApplication::instance(), [self] {
        if (!self) {
            deviceRunState().lockedDialogOpen = false;
            return;
        }
        // Heap objects: the window may be taken down while the dialog runs.
        QPointer<QLabel> overlay = new QLabel(self);
        overlay->setStyleSheet(
            QStringLiteral("background-color: rgba(0, 0, 0, 80%);color:#FFFFFF;"));
        overlay->setGeometry(self->rect());
        overlay->show();
        QPointer<OperateTip> tip = new OperateTip(self);
        QObject::connect(tip.data(), &OperateTip::homingSent, self.data(),
            [self] { self->stopDrawingForHoming(); });
        tip->exec();
        delete tip;
        if (overlay)
            overlay->close();
        delete overlay;
        deviceRunState().lockedDialogOpen = false;
    });
}

void MainWindow::showStatusLine(const QString& text)
{
    QLabel* label = ui->labelSysState;
    label->setVisible(true);
    label->setText(text);
    label->setToolTip(plainToolTip(text));
    // An "ok" clears it once it has stood for a while (onShowOutputMessage).
    label->setProperty("time", nowSeconds());
}

void MainWindow::onShowOutputMessage(QString qstrText)
{
    QLabel* label = ui->labelSysState;
    if (qstrText.contains(QLatin1String("ok"))) {
        const quint32 shown = label->property("time").toUInt();
        if (quint32(nowSeconds() - shown) >= 2)
            label->clear();
    }
    if (qstrText.contains(QLatin1String("M20")) || qstrText.contains(QLatin1String("M21")))
        return;
    if (!qstrText.contains(QLatin1String("Error")) && !qstrText.contains(QLatin1String("Info")))
        return;
    if (m_homingDialog)
        return;
    showStatusLine(qstrText);
    if (const ErrorEntry* entry = findErrorEntry(qstrText)) {
        const ErrorEntry copy = *entry;
        label->setText(qstrText + QStringLiteral(" || ") + copy.explain);
        label->setToolTip(copy.explain);
        logErrorEntry(copy);
    }
}

BusyPollTiming& busyPollTiming()
{
    static BusyPollTiming timing;
    return timing;
}

void MainWindow::OnstateChanged(int prevState, int curState)
{
    if (curState == ArmRunning) {
        m_busyClock.invalidate();
        m_tickTimer.start(busyPollTiming().tickMs);
    }
    if (prevState == ArmRunning && curState == ArmIdle && !ui->buttonDraw->isEnabled())
        SwitchMode();
}

void MainWindow::followArmUntilStands()
{
    // The first query a tick after the line's answer, as after homing; the follow then asks
    // once a tick while the arm reports that it moves.
    if (!m_poseFollowDelay) {
        m_poseFollowDelay = new QTimer(this);
        m_poseFollowDelay->setSingleShot(true);
        connect(m_poseFollowDelay, &QTimer::timeout, this, [this] {
            // A drawing run paces itself on the arm's state, which a report would change.
            if (g_QSerial.poseWatch().isKnown() || !g_QSerial.isOpen()
                || (m_drawPanel && m_drawPanel->graphicsView()->isRunning()))
                return;
            m_poseFollow.setInterval(busyPollTiming().tickMs);
            m_poseFollow.start();
        });
    }
    if (!m_poseFollow.isActive())
        m_poseFollowDelay->start(busyPollTiming().tickMs);
}

void MainWindow::OnTick()
{
    auto* arm = qobject_cast<QArm*>(g_MachineRegistry.currentMachine());
    if (!arm)
        return;
    if (arm->getState() != ArmRunning) {
        m_busyClock.invalidate();
        m_tickTimer.stop();
        return;
    }
    // A monotonic clock: setting the wall clock neither ends nor stretches the budget.
    if (!m_busyClock.isValid())
        m_busyClock.start();
    if (m_busyClock.elapsed() > busyPollTiming().budgetMs)
        return;
    g_QSerial.send(g_SysConfig.getGcodeQuery());
}

void MainWindow::OnSwitchMode(int prevMode, int curMode)
{
    Q_UNUSED(prevMode)
    if (curMode == ArmCartesianMode) {
        ui->btn_mode_joint->setIcon(
            Pictures::icon(QStringLiteral(":/res/images/8x/joint_dis.png")));
        ui->btn_mode_joint->setStyleSheet(QString::fromLatin1(InactiveModeStyle));
        ui->btn_mode_coord->setIcon(Pictures::icon(QStringLiteral(":/res/images/8x/coord.png")));
        ui->btn_mode_coord->setStyleSheet(QString::fromLatin1(ActiveModeStyle));
    } else if (curMode == ArmJointMode) {
        // The drawing page keeps the arm in Cartesian mode.
        if (!ui->buttonDraw->isEnabled())
            SwitchMode();
        ui->btn_mode_joint->setIcon(Pictures::icon(QStringLiteral(":/res/images/8x/joint.png")));
        ui->btn_mode_joint->setStyleSheet(QString::fromLatin1(ActiveModeStyle));
        ui->btn_mode_coord->setIcon(
            Pictures::icon(QStringLiteral(":/res/images/8x/coord_dis.png")));
        ui->btn_mode_coord->setStyleSheet(QString::fromLatin1(InactiveModeStyle));
    }
    if (!m_xmlPanel)
        return;
    if (auto* arm = qobject_cast<QArm*>(g_MachineRegistry.currentMachine())) {
        m_xmlPanel->loadPanelFile(arm->panelXmlPath());
        m_xmlPanel->setMode(curMode);
    }
}

void MainWindow::onTimeouOutputMsgShow() { }

void MainWindow::onUpdateToolName(int index)
{
    QComboBox* combo = ui->comboBoxResetArc;
    if (index != 0) {
        if (combo->count() > 3)
            combo->removeItem(3);
        if (combo->count() > 2)
            combo->removeItem(2);
    } else if (combo->count() == 2) {
        combo->addItem(tr("Slider"));
        combo->addItem(tr("Kelvary+Slider"));
    }
}

void MainWindow::onJoySignalRow(JOYINFOEX state_row)
{
    // Keys go to the jog panel; the buttons act without it.
    auto key = [this](int k, Qt::KeyboardModifiers modifiers) {
        if (!m_xmlPanel)
            return;
        QKeyEvent event(QEvent::KeyPress, k, modifiers, QString(), false, 1);
        m_xmlPanel->keyPressEvent(&event);
    };
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    auto axis = [&](quint32 value, int highKey, Qt::KeyboardModifiers highMods, int lowKey,
                    Qt::KeyboardModifiers lowMods) {
        if (value > 65000)
            key(highKey, highMods);
        else if (value < 500)
            key(lowKey, lowMods);
    };
    axis(state_row.dwXpos, Qt::Key_4, none, Qt::Key_4, alt);
    axis(state_row.dwYpos, Qt::Key_3, alt, Qt::Key_3, none);
    axis(state_row.dwRpos, Qt::Key_5, alt, Qt::Key_5, none);
    axis(state_row.dwUpos, Qt::Key_6, none, Qt::Key_6, alt);
    axis(state_row.dwZpos, Qt::Key_Down, none, Qt::Key_Up, none);

    const quint32 buttons = state_row.dwButtons;
    if (buttons & 1)
        slotReset();
    if (buttons & 2)
        onButtonZero();
    if (buttons & 4)
        slotStop();
    if (buttons & 8)
        onBtnContinue();
    if (buttons & 16)
        key(Qt::Key_F, alt);
    if (buttons & 128)
        ConnectSerial();
    if (buttons & 32)
        key(Qt::Key_O, alt);
    if (buttons & 256)
        SwitchMode();

    switch (state_row.dwPOV) {
    case 0:
        key(Qt::Key_2, none);
        break;
    case 9000:
        key(Qt::Key_1, none);
        break;
    case 18000:
        key(Qt::Key_2, alt);
        break;
    case 27000:
        key(Qt::Key_1, alt);
        break;
    default:
        break;
    }
}
