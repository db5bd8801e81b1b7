// Device connection and identification: port choice, scan, hot-plug and model switch.
#include "mainwindow/mainwindow.h"

#include "ui_mainwindow.h"

#include "core/applog.h"
#include "core/machineregistry.h"
#include "core/qarm.h"
#include "core/qserial.h"
#include "core/xmessagebox.h"
#include "core/xsysconfig.h"
#include "mainwindow/devicerunstate.h"
#include "mainwindow/xtopwidget.h"
#include "panels/engineermode.h"
#include "panels/xmlpanel.h"
#include "params/paramdialog.h"
#include "scripting/scratchwidget.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QSignalBlocker>

DeviceRunState& deviceRunState()
{
    static DeviceRunState state;
    return state;
}

void MainWindow::resetDeviceRunState() { deviceRunState() = DeviceRunState(); }

namespace {
struct ModelTag {
    const char* tag;
    int bytesShown;
    int family;
};
// Only the first arm tag found counts, in this order.
const ModelTag kArmTags[] = {
    { "Brix3", 14, 3 },
    { "Q6", 11, 4 },
    { "ZK7", 11, 4 },
    { "Kelvary", 16, 6 },
};

QString tagText(const QByteArray& reply, int at, int bytes)
{
    // A probe's reply holds the lines after the tag's too: the label shows the tag's line only,
    // as a line end would lift the text out of the one-line label.
    QByteArray shown = reply.mid(at, bytes);
    for (int i = 0; i < shown.size(); ++i) {
        if (shown.at(i) == '\r' || shown.at(i) == '\n') {
            shown.truncate(i);
            break;
        }
    }
    return QString::fromUtf8(shown).replace(QLatin1Char(','), QStringLiteral(": "));
}

bool familyMismatch(int family)
{
    switch (family) {
    case 3:
        return !g_SysConfig.is3Axis();
    case 4:
        return !g_SysConfig.is4Axis();
    default:
        return !g_SysConfig.is6Axis();
    }
}

quint32 nowSeconds() { return QDateTime::currentDateTime().toTime_t(); }

// Clears a flag when the scope ends, however it ends.
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f)
        : flag(f)
    {
        flag = true;
    }
    ~FlagScope() { flag = false; }
};
}

void MainWindow::autoConnect(bool force)
{
    DeviceRunState& run = deviceRunState();
    if (g_SysConfig.getModbusUse() == 1)
        return;
    // A scan pumps events for seconds; a second one started from inside it (a port arrival,
    // the "Auto" button) would reopen ports under the running probe.
    if (run.scanning) {
        g_AppLog.log(QStringLiteral("device scan requested while one runs; ignored"));
        return;
    }
    if (!force) {
        if (g_QSerial.isOpen())
            return;
        if (m_topWidget && !m_topWidget->isHidden())
            return;
        if (run.scanStarted)
            return;
    }

    ++run.connectCalls;
    if (run.connectCalls == 1) {
        const QString saved = g_SysConfig.getSerialPort();
        if (!saved.isEmpty() && g_QSerial.getPortNames().contains(saved)) {
            selectPortQuietly(saved);
            g_QSerial.open(saved, g_SysConfig.getBaudrate());
            return;
        }
    }

    FlagScope scanning(run.scanning);
    QLabel cover(this);
    cover.setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 50%);color:#FFFFFF;"));
    cover.setGeometry(rect());
    cover.setAlignment(Qt::AlignCenter);
    QFont font = cover.font();
    font.setPointSize(font.pointSize() * 2);
    cover.setFont(font);
    cover.setText(tr("Searching for devices"));
    cover.show();

    run.scanStarted = true;

    // The scan opens ports itself and expects none open.
    if (g_QSerial.isOpen())
        g_QSerial.close();

    QByteArray reply;
    const QString name = g_QSerial.autoConnect(reply);
    if (name.isEmpty()) {
        ui->stackedWidgetConnect->setCurrentIndex(0);
        // The cover stays over the window until the warning is answered.
        XMessageBox::warning(this, tr("Error"), tr("No devices available"));
        return;
    }
    // The link's open event has reached the window (and every other receiver) already; it
    // knew the port was probed by this scan.
    g_SysConfig.setSerialPort(name);
    selectPortQuietly(name);
    if (m_scratchWidget)
        m_scratchWidget->portName = name;
    cover.close();
    identifyDevice(reply);
}

void MainWindow::selectPortQuietly(QString port)
{
    if (port.isEmpty())
        return;
    const QSignalBlocker blocker(ui->comPort);
    const int index = ui->comPort->findText(port);
    if (index >= 0)
        ui->comPort->setCurrentIndex(index);
}

void MainWindow::identifyDevice(QByteArray reply)
{
    const int box = reply.indexOf("Norvo");
    if (box >= 0)
        ui->labelBox->setText(tagText(reply, box, 14));

    int family = 6;
    bool mismatch = false;
    for (const ModelTag& tag : kArmTags) {
        const int at = reply.indexOf(tag.tag);
        if (at < 0)
            continue;
        ui->labelRovana->setText(tagText(reply, at, tag.bytesShown));
        mismatch = familyMismatch(tag.family);
        family = tag.family;
        break;
    }
    if (!mismatch)
        return;
    // No question while the user works in the settings dialog; a later line asks again.
    if (m_paramDialog && QApplication::activeWindow() == m_paramDialog)
        return;
    DeviceRunState& run = deviceRunState();
    if (quint32(nowSeconds() - run.lastMismatchQuestion) < 60)
        return;
    run.lastMismatchQuestion = nowSeconds();
    const int answer = XMessageBox::question(this, tr("Restart"),
        tr("The currently connected device does not match the software version. You need to "
           "restart to automatically switch the software version"));
    if (answer == 0x10000)
        return;
    const XSysConfig::RestartChange change(g_SysConfig);
    g_SysConfig.setMachineFamily(family);
    ResetWindow();
}

void MainWindow::onCurrentIndexChanged(int index)
{
    Q_UNUSED(index)
    const QString running = ParamDialog::runningFamilyEntry();
    const QString chosen = ui->comboBox->currentText();
    if (chosen == running)
        return;
    const int answer = XMessageBox::question(this, tr("Restart"),
        tr("Switching the software version will automatically restart. Do you want to continue?"));
    if (answer == 0x10000) {
        // The slot runs once more for this change and stops at the first test.
        ui->comboBox->setCurrentText(running);
        return;
    }
    const XSysConfig::RestartChange change(g_SysConfig);
    g_SysConfig.setMachineFamily(ParamDialog::familyOfEntry(chosen));
    ResetWindow();
}

void MainWindow::showRestartSettings()
{
    // Quietly: the model box's own slot would ask for the restart once more.
    {
        const QSignalBlocker blocker(ui->comboBox);
        ui->comboBox->setCurrentText(ParamDialog::runningFamilyEntry());
    }
    if (m_paramDialog)
        m_paramDialog->showRestartSettings();
}

void MainWindow::reloadMachine(QString name)
{
    QMachine* machine = g_MachineRegistry.findMachine(name);
    if (!machine)
        return;
    connect(machine, SIGNAL(changeMode(int, int)), this, SLOT(OnSwitchMode(int, int)));
    connect(machine, SIGNAL(stateChanged(int, int)), this, SLOT(OnstateChanged(int, int)));
    g_MachineRegistry.setCurrentName(name);
    if (m_xmlPanel) {
        if (auto* arm = qobject_cast<QArm*>(machine))
            m_xmlPanel->loadPanelFile(arm->panelXmlPath());
    }
}

void MainWindow::ConnectSerial()
{
    // Alt+E during a scan would open or close a port under the running probe.
    if (deviceRunState().scanning)
        return;
    if (g_QSerial.isOpen())
        g_QSerial.close();
    else
        g_QSerial.open(ui->comPort->currentText(), g_SysConfig.getBaudrate());
}

void MainWindow::onSelectComPort(QString strCom)
{
    if (strCom.isEmpty() || deviceRunState().scanning)
        return;
    g_QSerial.open(strCom, g_SysConfig.getBaudrate());
}

void MainWindow::onBtnScanComClicked()
{
    if (g_QSerial.isOpen())
        return;
    autoConnect(true);
}

void MainWindow::OnSerialDeviceChanged(int number, QString qstrChangeCom)
{
    Q_UNUSED(qstrChangeCom)
    DeviceRunState& run = deviceRunState();
    if (run.refreshingPorts)
        return;
    FlagScope refreshing(run.refreshingPorts);

    const QString current = ui->comPort->currentText();
    bool found = false;
    {
        const QSignalBlocker blocker(ui->comPort);
        ui->comPort->clear();
        const QList<QextPortInfo> ports = g_QSerial.getAvailablePorts();
        for (const QextPortInfo& info : ports) {
            ui->comPort->addItem(info.portName);
            if (info.portName == current)
                found = true;
        }
        if (found)
            selectPortQuietly(current);
        else
            g_QSerial.close();
    }
    if (number == 1 && !g_QSerial.isOpen())
        autoConnect(true);
}

void MainWindow::updateComSettings()
{
    const QByteArray line
        = tr("serial settings changed,reconnecting(%1,%2)...")
              .arg(g_SysConfig.getSerialPort(), QString::number(g_SysConfig.getBaudrate()))
              .toUtf8();
    if (m_debugPanel)
        m_debugPanel->appendConsoleLine(line.constData(), "rgb(221,109,103)");
    g_QSerial.close();
    selectPortQuietly(g_SysConfig.getSerialPort());
    g_QSerial.open(g_SysConfig.getSerialPort(), g_SysConfig.getBaudrate());
}
