// The main window against a simulated device on a pseudo-terminal: connection, identification,
// setup lines, replies on the status line, busy poll, homing and locked-state dialogs, the
// connection bar's lines and a device that goes away.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/machineregistry.h"
#include "core/qarm.h"
#include "core/qarm6.h"
#include "core/qserial.h"
#include "core/exitcodes.h"
#include "core/xsysconfig.h"
#include "mainwindow/devicerunstate.h"
#include "mainwindow/errorlogdialog.h"
#include "mainwindow/homingwaiting.h"
#include "panels/engineermode.h"
#include "panels/xmlpanel.h"
#include "scripting/codeeditor.h"
#include "scripting/gcodewidget.h"
#include "scripting/pythonprogram.h"
#include "teach/wndteach.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simdevice.h"
#include "tests/support/testwaits.h"
#include "tests/support/tempappdir.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
bool loadSettings(TempAppDir& dir, const QList<QPair<QString, QString>>& changes)
{
    return dir.replaceInFile(QStringLiteral("res/config.xml"), changes) && g_SysConfig.load();
}



QString describe(const QList<QByteArray>& lines)
{
    QStringList out;
    for (const QByteArray& l : lines)
        out << QString::fromUtf8(l);
    return out.join(QStringLiteral(" | "));
}
}

class TestDeviceLink : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void savedPortIsReopenedProbedAndSetUp();
    void scanFindsTheDeviceOnTheSecondPort();
    void scanWithoutDeviceWarnsOnceUntilAutoIsPressed();
    void probeNamesTheModel_data();
    void probeNamesTheModel();
    void identificationTakesTheFirstArmTag_data();
    void identificationTakesTheFirstArmTag();
    void mismatchQuestionRestartsIntoTheDeviceFamily();
    void declinedMismatchIsNotAskedAgainWithinAMinute();
    void failedProbeClearsTheSavedPortAndAsks();
    void onlyTheExactScanMarkerSkipsTheProbe_data();
    void onlyTheExactScanMarkerSkipsTheProbe();
    void arrivingPortIsScannedAndLeavingPortCloses();
    void homingRunsTheBusyPollUntilIdle();
    void busyPollStopsQueryingAfterTwentySeconds();
    void homingDialogStopsAndClosesOnOk();
    void lockedDialogOpensOnceAndHomes();
    void errorCodeIsExplainedAndLogged();
    void connectionBarLinesPerFamily_data();
    void connectionBarLinesPerFamily();
    void pauseStopContinue();
    void modeButtonsSelectTheirOwnMode_data();
    void modeButtonsSelectTheirOwnMode();
    void drawingPageKeepsACartesianArm();
    void modeButtonDuringAStopsHold_data();
    void modeButtonDuringAStopsHold();
    void drawingPageSwitchesAJointArmBackToCartesian();
    void shownModeFollowsTheDeviceAfterARun_data();
    void shownModeFollowsTheDeviceAfterARun();
    void deviceVanishingMidRunClosesThePort();
    void secretAnswerReachesNoStatusLineLabelOrLog();
    void taggedRepliesAreShownAsText();
    void simulatedArmMovesWhenJogged();

private:
    // A started device; its pty is offered as a CH340 port with the others started so far.
    SimDevice* addDevice(SimDevice::Model model, bool silent = false);
    MainWindow* makeWindow(const QList<QPair<QString, QString>>& changes = {});
    // Opens the first device's port from the connection bar and waits for the setup lines.
    bool connectFirstDevice(MainWindow* w);
    QArm* currentArm() const;

    std::unique_ptr<TempAppDir> m_dir;
    std::vector<std::unique_ptr<SimDevice>> m_devices;
    std::unique_ptr<MainWindow> m_window;
};

void TestDeviceLink::initTestCase()
{
    g_QSerial.init();
    // The link's and the busy poll's waits, shortened: the simulated device answers at once,
    // and the budget of twenty ticks is kept.
    QSerial::timing().settleMs = 100;
    QSerial::timing().probeMs = 800;
    QSerial::timing().probeReadMs = 200;
    busyPollTiming() = BusyPollTiming { 200, 4000 };
}

void TestDeviceLink::init()
{
    m_dir.reset(new TempAppDir(TempAppDir::ShippedResources));
    QVERIFY(m_dir->isValid());
    g_MachineRegistry.load();
    g_MachineRegistry.setCurrentName(QString());
    MainWindow::resetDeviceRunState();
    // Hot-plug notices reach the window only in the test that is about them.
    g_QSerial.portEnumerator()->blockSignals(true);
}

void TestDeviceLink::cleanup()
{
    m_window.reset();
    g_QSerial.close();
    m_devices.clear();
    qunsetenv("ROVANA_EXTRA_PORTS");
    g_MachineRegistry.setCurrentName(QString());
    if (QArm* arm = qobject_cast<QArm*>(g_MachineRegistry.findMachine(QStringLiteral("Kelvary"))))
        arm->SwitchState(ArmIdle);
    m_dir.reset();
}

SimDevice* TestDeviceLink::addDevice(SimDevice::Model model, bool silent)
{
    m_devices.emplace_back(new SimDevice(model));
    SimDevice* device = m_devices.back().get();
    device->setSilent(silent);
    if (!device->start())
        return nullptr;
    QStringList paths;
    for (const auto& d : m_devices)
        paths << d->portPath();
    qputenv("ROVANA_EXTRA_PORTS", paths.join(QLatin1Char(';')).toUtf8());
    return device;
}

MainWindow* TestDeviceLink::makeWindow(const QList<QPair<QString, QString>>& changes)
{
    // The onboarding guide stays closed, so that the first page switch may connect.
    QList<QPair<QString, QString>> all = { { "<showHelp>0</showHelp>", "<showHelp>1</showHelp>" } };
    all += changes;
    if (!loadSettings(*m_dir, all))
        return nullptr;
    m_window.reset(new MainWindow());
    m_window->resize(1200, 800);
    return m_window.get();
}

bool TestDeviceLink::connectFirstDevice(MainWindow* w)
{
    SimDevice* device = m_devices.front().get();
    w->form()->comPort->blockSignals(true);
    w->form()->comPort->setCurrentText(device->portPath());
    w->form()->comPort->blockSignals(false);
    w->form()->btn_connect->click();
    // After "$$" nothing else of the set-up is pending.
    const bool ok = g_QSerial.isOpen() && received(*device, "$$");
    device->clearReceived();
    return ok;
}

QArm* TestDeviceLink::currentArm() const
{
    return qobject_cast<QArm*>(g_MachineRegistry.currentMachine());
}

void TestDeviceLink::savedPortIsReopenedProbedAndSetUp()
{
    SimDevice* device = addDevice(SimDevice::Kelvary);
    QVERIFY(device);
    MainWindow* w = makeWindow(
        { { "<port></port>", QStringLiteral("<port>%1</port>").arg(device->portPath()) } });
    QVERIFY(w);
    ModalAnswerer answerer; // any dialog here is a fault and gets rejected

    w->ShowDebugPanel();
    QElapsedTimer sinceOpen;
    sinceOpen.start();
    QVERIFY(g_QSerial.isOpen());
    QCOMPARE(w->form()->comPort->currentText(), device->portPath());
    QCOMPARE(w->form()->btn_connect->text(), QStringLiteral("CONNECTED"));
    QVERIFY2(w->form()->labelRovana->text().startsWith(QStringLiteral("Kelvary: V1.2.0")),
        qPrintable(w->form()->labelRovana->text()));
    QCOMPARE(g_SysConfig.getSerialPort(), device->portPath());
    QCOMPARE(device->receivedLines().value(0), QByteArray("$v"));

    // The setup lines follow the probe: "$v" after 500 ms, "$$" after 1000 ms.
    const int probes = device->receivedLines().count("$v");
    QVERIFY(received(*device, "$v", probes + 1, WaitBoundMs));
    const qint64 atV = sinceOpen.elapsed();
    QVERIFY(received(*device, "$$", 1, WaitBoundMs));
    const qint64 atSettings = sinceOpen.elapsed();
    QVERIFY2(atV >= 450, qPrintable(QString::number(atV)));
    QVERIFY2(atSettings >= 950, qPrintable(QString::number(atSettings)));
    const QList<QByteArray> lines = device->receivedLines();
    QVERIFY2(lines.lastIndexOf("$v") < lines.indexOf("$$"), qPrintable(describe(lines)));

    // Connected: a later page switch neither scans nor reopens.
    device->clearReceived();
    w->ShowTeachPanel();
    QVERIFY(received(*device, "?"));
    QTest::qWait(100);
    QCOMPARE(device->receivedLines(), QList<QByteArray>({ "?" }));
    QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.last().text));
}

void TestDeviceLink::scanFindsTheDeviceOnTheSecondPort()
{
    SimDevice* mute = addDevice(SimDevice::Kelvary, true);
    SimDevice* arm = addDevice(SimDevice::Kelvary);
    QVERIFY(mute && arm);
    MainWindow* w = makeWindow();
    QVERIFY(w);
    ModalAnswerer answerer;
    w->form()->btnAutoScanCom->click();

    QVERIFY(g_QSerial.isOpen());
    QVERIFY(mute->receivedLines().contains("$v"));
    QVERIFY(arm->receivedLines().contains("$v"));
    QCOMPARE(w->form()->comPort->currentText(), arm->portPath());
    QCOMPARE(g_SysConfig.getSerialPort(), arm->portPath());
    QCOMPARE(w->form()->stackedWidgetConnect->currentIndex(), 0);
    QVERIFY(w->form()->labelRovana->text().startsWith(QStringLiteral("Kelvary: V1.2.0")));
    // No second probe: after the scan only the setup lines reach the device.
    arm->clearReceived();
    QVERIFY(received(*arm, "$$"));
    QCOMPARE(arm->receivedLines(), QList<QByteArray>({ "$v", "$$" }));
    QVERIFY(answerer.seen().isEmpty());
    // The searching cover is gone.
    for (QLabel* label : w->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY(label->text() != QStringLiteral("Searching for devices"));
}

void TestDeviceLink::scanWithoutDeviceWarnsOnceUntilAutoIsPressed()
{
    SimDevice* mute = addDevice(SimDevice::Kelvary, true);
    QVERIFY(mute);
    MainWindow* w = makeWindow();
    QVERIFY(w);
    ModalAnswerer answerer;
    bool coveredDuringWarning = false;
    answerer.setInspector([w, &coveredDuringWarning](QWidget*) {
        for (QLabel* label : w->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (label->text() == QStringLiteral("Searching for devices") && !label->isHidden())
                coveredDuringWarning = true;
        }
    });
    answerer.clickButton(QStringLiteral("btnClose"));
    w->ShowDebugPanel();
    QVERIFY(answerer.allAnswered());
    QVERIFY(coveredDuringWarning);
    for (QLabel* label : w->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY(label->text() != QStringLiteral("Searching for devices"));
    QCOMPARE(answerer.last().title, QStringLiteral("Error"));
    QCOMPARE(answerer.last().text, QStringLiteral("No devices available"));
    QVERIFY(!g_QSerial.isOpen());
    QCOMPARE(w->form()->stackedWidgetConnect->currentIndex(), 0);

    // Later page switches neither scan nor warn.
    mute->clearReceived();
    w->ShowTeachPanel();
    w->ShowBlocklyPanel();
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(!mute->receivedLines().contains("$v"));

    // "Auto" scans again, and warns again.
    answerer.clickButton(QStringLiteral("btnClose"));
    w->form()->btnAutoScanCom->click();
    QVERIFY(answerer.allAnswered());
    QCOMPARE(answerer.seen().size(), 2);
    QVERIFY(mute->receivedLines().contains("$v"));
    QVERIFY(answerer.unexpected().isEmpty());
}

void TestDeviceLink::probeNamesTheModel_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("arm");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("asks");
    // The window runs the six-axis family; every other arm family asks for a restart.
    QTest::newRow("Kelvary") << int(SimDevice::Kelvary) << "Kelvary: V1.2.0"
                             << "Norvo: Not connected" << false;
    QTest::newRow("Q6") << int(SimDevice::Q6) << "Q6: V1.2.0"
                        << "Norvo: Not connected" << true;
    QTest::newRow("ZK7") << int(SimDevice::ZK7) << "ZK7: V1.2.0"
                         << "Norvo: Not connected" << true;
    QTest::newRow("Brix3") << int(SimDevice::Brix3) << "Brix3: V1.2.0"
                           << "Norvo: Not connected" << true;
    QTest::newRow("Norvo box") << int(SimDevice::Norvo) << "ROVANA: Not connected"
                               << "Norvo: V1.2.0" << false;
}

void TestDeviceLink::probeNamesTheModel()
{
    QFETCH(int, model);
    QFETCH(QString, arm);
    QFETCH(QString, box);
    QFETCH(bool, asks);
    QVERIFY(addDevice(SimDevice::Model(model)));
    MainWindow* w = makeWindow();
    QVERIFY(w);
    ModalAnswerer answerer;
    if (asks)
        answerer.clickButton(QStringLiteral("btnClose"));
    QVERIFY(connectFirstDevice(w));
    QVERIFY2(w->form()->labelRovana->text().trimmed().startsWith(arm),
        qPrintable(w->form()->labelRovana->text()));
    QVERIFY2(w->form()->labelBox->text().trimmed().startsWith(box),
        qPrintable(w->form()->labelBox->text()));
    QVERIFY(answerer.allAnswered());
    QCOMPARE(answerer.seen().size(), asks ? 1 : 0);
    if (asks)
        QCOMPARE(answerer.last().title, QStringLiteral("Restart"));
}

void TestDeviceLink::identificationTakesTheFirstArmTag_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("label");
    QTest::newRow("Brix3 before Kelvary in the table")
        << QByteArray("Kelvary,V1 Brix3,V2.0.0.1 ok") << "Brix3: V2.0.0.1";
    QTest::newRow("sixteen bytes from Kelvary")
        << QByteArray("x Kelvary,V1.2.345678 ok") << "Kelvary: V1.2.345";
    QTest::newRow("tag near the end") << QByteArray("ok Kelvary,V1") << "Kelvary: V1";
    QTest::newRow("no tag keeps the label") << QByteArray("ok") << "ROVANA: Not connected";
}

void TestDeviceLink::identificationTakesTheFirstArmTag()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, label);
    MainWindow* w = makeWindow({ { "<kelvraarc>6</kelvraarc>", "<kelvraarc>3</kelvraarc>" } });
    QVERIFY(w);
    ModalAnswerer answerer;
    answerer.setRejectUnexpected(true);
    w->identifyDevice(reply);
    QCOMPARE(w->form()->labelRovana->text(), label);
}

void TestDeviceLink::mismatchQuestionRestartsIntoTheDeviceFamily()
{
    SimDevice* device = addDevice(SimDevice::Q6);
    QVERIFY(device);
    MainWindow* w = makeWindow();
    QVERIFY(w);
    ModalAnswerer answerer;
    answerer.clickButton(QStringLiteral("btnYes"));
    w->form()->comPort->setCurrentText(device->portPath());
    w->form()->btn_connect->click();
    // The restart is an exit of the running event loop 100 ms later, as main runs it.
    QCOMPARE(runLoop(WaitBoundMs), RestartExitCode);
    QVERIFY(answerer.allAnswered());
    QCOMPARE(answerer.last().text,
        QStringLiteral("The currently connected device does not match the software version. You "
                       "need to restart to automatically switch the software version"));
    QCOMPARE(g_SysConfig.getMachineFamily(), 4);
}

void TestDeviceLink::declinedMismatchIsNotAskedAgainWithinAMinute()
{
    SimDevice* device = addDevice(SimDevice::Brix3);
    QVERIFY(device);
    MainWindow* w = makeWindow();
    QVERIFY(w);
    ModalAnswerer answerer;
    answerer.clickButton(QStringLiteral("btnClose"));
    QVERIFY(connectFirstDevice(w));
    // The "$v" setup line's answer carried the tag again; a further unasked line too.
    device->write("Brix3,V1.2.0\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(
        w->form()->labelRovana->text().startsWith(QStringLiteral("Brix3: V1.2.0")), WaitBoundMs);
    QTest::qWait(200);
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(answerer.unexpected().isEmpty());
    QCOMPARE(g_SysConfig.getMachineFamily(), 6);

    // Past the minute: STOP's marker is answered with the tag, which asks nothing again.
    MainWindow::resetDeviceRunState();
    device->clearReceived();
    w->form()->btn_stop->click();
    QVERIFY(received(*device, "$v"));
    QTRY_VERIFY_WITH_TIMEOUT(g_QSerial.owedAnswers().markersOwed() == 0, WaitBoundMs);
    QTest::qWait(200);
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY2(answerer.unexpected().isEmpty(), qPrintable(answerer.unexpected().value(0).text));
}

void TestDeviceLink::failedProbeClearsTheSavedPortAndAsks()
{
    SimDevice* mute = addDevice(SimDevice::Kelvary, true);
    QVERIFY(mute);
    MainWindow* w = makeWindow(
        { { "<port></port>", QStringLiteral("<port>%1</port>").arg(mute->portPath()) } });
    QVERIFY(w);
    ModalAnswerer answerer;
    answerer.clickButton(QStringLiteral("btnClose"));
    w->ShowDebugPanel();
    QVERIFY(answerer.allAnswered());
    QCOMPARE(answerer.last().title, QStringLiteral("Question"));
    QCOMPARE(answerer.last().text,
        QStringLiteral("The connected device cannot be used normally. Do you want to continue?"));
    QCOMPARE(g_SysConfig.getSerialPort(), QString());
    QVERIFY(!g_QSerial.isOpen());
    QCOMPARE(w->form()->btn_connect->text(), QStringLiteral("UNCONNECTED"));
}

void TestDeviceLink::onlyTheExactScanMarkerSkipsTheProbe_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("probes");
    QTest::newRow("marker") << "rovana" << false;
    QTest::newRow("marker with a trailing blank") << "rovana " << true;
    QTest::newRow("upper-case marker") << "ROVANA" << true;
    QTest::newRow("empty") << "" << true;
}

void TestDeviceLink::onlyTheExactScanMarkerSkipsTheProbe()
{
    QFETCH(QString, text);
    QFETCH(bool, probes);
    SimDevice* device = addDevice(SimDevice::Kelvary);
    QVERIFY(device);
    MainWindow* w = makeWindow();
    QVERIFY(w);
    QVERIFY(connectFirstDevice(w));
    ModalAnswerer answerer;

    // A probe writes "$v" at once; without it the first "$v" is the setup line 500 ms later.
    QElapsedTimer clock;
    clock.start();
    w->OnSerialMessage(SerialOpened, text);
    QVERIFY(received(*device, "$v", 1, WaitBoundMs));
    const qint64 firstV = clock.elapsed();
    if (!probes)
        QVERIFY2(firstV >= 450, qPrintable(QString::number(firstV)));
    QVERIFY(received(*device, "$$", 1, WaitBoundMs));
    // Counted rather than timed, so that a loaded machine cannot blur the two: the probe's own
    // "$v" comes ahead of the setup's.
    const QList<QByteArray> lines = device->receivedLines();
    const int vs = lines.mid(0, lines.indexOf("$$")).count("$v");
    if (probes)
        QVERIFY2(vs >= 2, qPrintable(describe(lines)));
    else
        QCOMPARE(vs, 1);
    QVERIFY(g_QSerial.isOpen());
    QVERIFY(answerer.seen().isEmpty());
}

void TestDeviceLink::arrivingPortIsScannedAndLeavingPortCloses()
{
    MainWindow* w = makeWindow();
    QVERIFY(w);
    ModalAnswerer answerer;
    // The enumerator forgets the ports of earlier tests first: a new pseudo-terminal may reuse
    // the path of one that just went away.
    g_QSerial.portEnumerator()->poll();
    g_QSerial.portEnumerator()->blockSignals(false);
    SimDevice* device = addDevice(SimDevice::Kelvary);
    QVERIFY(device);
    QSignalSpy changes(&g_QSerial, &QSerial::sigOnDeviceChanged);
    QTRY_VERIFY_WITH_TIMEOUT(g_QSerial.isOpen(), WaitBoundMs);
    QCOMPARE(w->form()->comPort->currentText(), device->portPath());
    QVERIFY(w->form()->labelRovana->text().startsWith(QStringLiteral("Kelvary: V1.2.0")));
    QCOMPARE(changes.value(0).value(0).toInt(), 1);

    device->hangUp();
    QTRY_VERIFY_WITH_TIMEOUT(!g_QSerial.isOpen(), WaitBoundMs);
    QTRY_COMPARE_WITH_TIMEOUT(w->form()->comPort->findText(device->portPath()), -1, WaitBoundMs);
    QCOMPARE(w->form()->btn_connect->text(), QStringLiteral("UNCONNECTED"));
    QVERIFY(answerer.seen().isEmpty());
}

void TestDeviceLink::homingRunsTheBusyPollUntilIdle()
{
    SimDevice* device = addDevice(SimDevice::Kelvary);
    QVERIFY(device);
    SimStatus running;
    running.state = "Run";
    device->setStatus(running);
    MainWindow* w = makeWindow();
    QVERIFY(w);
    QVERIFY(currentArm());
    QVERIFY(connectFirstDevice(w));

    w->form()->btn_reset->click();
    // "ok" to the homing line makes the arm busy; each tick then asks for the status.
    QTRY_COMPARE_WITH_TIMEOUT(currentArm()->getState(), int(ArmRunning), WaitBoundMs);
    QVERIFY(received(*device, "?", 2, WaitBoundMs));
    SimStatus idle;
    device->setStatus(idle);
    QTRY_COMPARE_WITH_TIMEOUT(currentArm()->getState(), int(ArmIdle), WaitBoundMs);
    const int queries = device->receivedLines().count("?");
    QTest::qWait(3 * busyPollTiming().tickMs);
    QCOMPARE(device->receivedLines().count("?"), queries);
}

void TestDeviceLink::busyPollStopsQueryingAfterTwentySeconds()
{
    SimDevice* device = addDevice(SimDevice::Kelvary);
    QVERIFY(device);
    device->setReply("?", SimReply::silence());
    MainWindow* w = makeWindow();
    QVERIFY(w);
    QVERIFY(connectFirstDevice(w));
    currentArm()->SwitchState(ArmRunning);
    // The budget runs from the first tick: the ticks within twenty tick lengths of it send.
    const BusyPollTiming timing = busyPollTiming();
    QTest::qWait(timing.budgetMs + 4 * timing.tickMs);
    const int queries = device->receivedLines().count("?");
    QVERIFY2(queries >= 18 && queries <= 22, qPrintable(QString::number(queries)));
    QTest::qWait(2 * timing.tickMs);
    QCOMPARE(device->receivedLines().count("?"), queries);
    // A new busy period gets a fresh budget.
    currentArm()->SwitchState(ArmCommandSent);
    currentArm()->SwitchState(ArmRunning);
    QVERIFY(received(*device, "?", queries + 1, WaitBoundMs));
}

void TestDeviceLink::homingDialogStopsAndClosesOnOk()
{
    SimDevice* device = addDevice(SimDevice::Kelvary);
    QVERIFY(device);
    MainWindow* w = makeWindow();
    QVERIFY(w);
    QVERIFY(connectFirstDevice(w));

    device->write("homing moving\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(w->homingDialog() && w->homingDialog()->isVisible(), WaitBoundMs);
    QPointer<HomingWaiting> dialog = w->homingDialog();
    // While homing, device errors stay off the status line and out of the log.
    device->write("Error:E108\r\n");
    device->write("homing moving\r\n");
    QTest::qWait(200);
    QCOMPARE(w->homingDialog(), dialog.data());
    QVERIFY(w->form()->labelSysState->text().isEmpty());
    QCOMPARE(w->errorLog()->rowCount(), 0);

    // The stop is answered below, by hand: any "ok" ends the dialog, and the device's own
    // answer could come before the test has seen the dialog outlast the stop.
    device->setReply("%", SimReply::silence());
    device->setReply("$v", SimReply::silence());
    auto* stop = dialog->findChild<QPushButton*>(QStringLiteral("btnStopHoming"));
    QVERIFY(stop);
    stop->click();
    QVERIFY(received(*device, "%"));
    QCOMPARE(device->receivedLines().count("%"), 1);
    QTest::qWait(100);
    QVERIFY(dialog);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(w->homingDialog(), dialog.data());

    device->write("ok\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), WaitBoundMs);
    QVERIFY(!w->homingDialog());
}

void TestDeviceLink::lockedDialogOpensOnceAndHomes()
{
    SimDevice* device = addDevice(SimDevice::Kelvary);
    QVERIFY(device);
    MainWindow* w = makeWindow();
    QVERIFY(w);
    QVERIFY(connectFirstDevice(w));

    ModalAnswerer answerer;
    bool dimmed = false;
    answerer.call([&](QWidget* tip) {
        for (QLabel* l : w->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            dimmed = dimmed
                || (!l->isHidden()
                    && l->styleSheet()
                        == QStringLiteral("background-color: rgba(0, 0, 0, 80%);color:#FFFFFF;"));
        // A second locked report while the dialog runs only reaches the status line.
        device->write("Info:Locked again\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(
            w->form()->labelSysState->text().contains(QStringLiteral("Locked again")), WaitBoundMs);
        ModalAnswerer::press(tip, QStringLiteral("btnHoming"));
    });
    device->write("Locked\r\n");
    QVERIFY(answerer.waitUntilAnswered(WaitBoundMs));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.last().className, QStringLiteral("OperateTip"));
    QVERIFY(dimmed);
    QVERIFY(received(*device, "G01 F2000"));
    const QList<QByteArray> lines = device->receivedLines();
    const int at = lines.indexOf("$h");
    QVERIFY2(at > 0 && lines.value(at - 1) == "G4 P0.1" && lines.value(at + 1) == "G01 F2000",
        qPrintable(describe(lines)));
    QTest::qWait(200);
    QVERIFY(answerer.unexpected().isEmpty());
}

void TestDeviceLink::errorCodeIsExplainedAndLogged()
{
    SimDevice* device = addDevice(SimDevice::Kelvary);
    QVERIFY(device);
    MainWindow* w = makeWindow();
    QVERIFY(w);
    QVERIFY(connectFirstDevice(w));
    const QString explain
        = QStringLiteral("The mechanical arm is in alarm locking state and cannot move");
    device->write("Error:E108\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(w->form()->labelSysState->text(),
        QStringLiteral("Error:E108\r || ") + explain, WaitBoundMs);
    QCOMPARE(w->form()->labelSysState->toolTip(), explain);
    QCOMPARE(w->errorLog()->rowCount(), 1);
    QVERIFY(w->errorBadge() && !w->errorBadge()->isHidden());
    QCOMPARE(w->errorBadge()->text(), QStringLiteral("1"));
}

void TestDeviceLink::connectionBarLinesPerFamily_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QByteArray>("zero");
    QTest::newRow("six-axis") << "6" << QByteArray("M21 G90 G00 X0 Y0 Z0 A0 B0 C0 F2000");
    QTest::newRow("four-axis") << "4" << QByteArray("M21 G90 G00 X0 Y0 Z0 A0 F2000");
    QTest::newRow("three-axis") << "3" << QByteArray("M21 G90 G00 X0 Y0 Z0 F2000");
}

void TestDeviceLink::connectionBarLinesPerFamily()
{
    QFETCH(QString, family);
    QFETCH(QByteArray, zero);
    const SimDevice::Model model = family == QLatin1String("6")
        ? SimDevice::Kelvary
        : (family == QLatin1String("4") ? SimDevice::Q6 : SimDevice::Brix3);
    SimDevice* device = addDevice(model);
    QVERIFY(device);
    MainWindow* w = makeWindow({ { "<kelvraarc>6</kelvraarc>",
        QStringLiteral("<kelvraarc>%1</kelvraarc>").arg(family) } });
    QVERIFY(w);
    ModalAnswerer answerer; // the device matches the family: nothing may ask
    QVERIFY(connectFirstDevice(w));

    w->form()->btn_zeropos->click();
    QVERIFY(received(*device, zero));

    // Homing target 2, the slide rail, wrapped by the link.
    device->clearReceived();
    w->form()->comboBoxResetArc->setCurrentIndex(2);
    w->form()->btn_reset->click();
    QVERIFY(received(*device, "G01 F2000"));
    QCOMPARE(
        device->receivedLines().mid(0, 3), QList<QByteArray>({ "G4 P0.1", "$h7", "G01 F2000" }));
    if (currentArm())
        QVERIFY(currentArm()->getState() != ArmIdle);
    QVERIFY(answerer.seen().isEmpty());
}

void TestDeviceLink::pauseStopContinue()
{
    SimDevice* device = addDevice(SimDevice::Kelvary);
    QVERIFY(device);
    MainWindow* w = makeWindow();
    QVERIFY(w);
    QVERIFY(connectFirstDevice(w));
    QToolButton* pause = w->form()->btn_continue;
    pause->click();
    QCOMPARE(pause->text(), QStringLiteral("CONTINUE"));
    w->form()->btn_stop->click();
    QCOMPARE(pause->text(), QStringLiteral("CONTINUE"));
    pause->click();
    QCOMPARE(pause->text(), QStringLiteral("PAUSE"));
    QVERIFY(received(*device, "~"));
    // The marker behind "%" ends the stopped conversation (the device identified itself); it
    // goes once the burst of stops is over, and the controls go at once.
    QVERIFY(received(*device, "$v"));
    QCOMPARE(device->receivedLines(), QList<QByteArray>({ "!", "%", "~", "$v" }));
}

void TestDeviceLink::modeButtonsSelectTheirOwnMode_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("unsure");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<QByteArray>>("lines");
    const int joint = ArmJointMode;
    const int cartesian = ArmCartesianMode;
    using Lines = QList<QByteArray>;
    // The line of the button's own mode, then the status query whose report sets the mode.
    QTest::newRow("COORD MODE in joint mode") << joint << false << "btn_mode_coord"
                                              << Lines { "M20", "?" };
    QTest::newRow("JOINT MODE in Cartesian mode") << cartesian << false << "btn_mode_joint"
                                                  << Lines { "M21", "?" };
    // The button of the mode on sends nothing.
    QTest::newRow("JOINT MODE in joint mode") << joint << false << "btn_mode_joint" << Lines {};
    QTest::newRow("COORD MODE in Cartesian mode") << cartesian << false << "btn_mode_coord"
                                                  << Lines {};
    // A sent "M20" that no report has confirmed yet: joint mode may be off.
    QTest::newRow("JOINT MODE with an M20 not yet reported") << joint << true << "btn_mode_joint"
                                                             << Lines { "M21", "?" };
}

void TestDeviceLink::modeButtonsSelectTheirOwnMode()
{
    QFETCH(int, shown);
    QFETCH(bool, unsure);
    QFETCH(QString, button);
    QFETCH(QList<QByteArray>, lines);
    SimDevice* device = addDevice(SimDevice::Kelvary);
    QVERIFY(device);
    MainWindow* w = makeWindow();
    QVERIFY(w);
    QVERIFY(connectFirstDevice(w));
    currentArm()->SwitchRunMode(shown);
    QCOMPARE(w->jogPanel()->getMode(), shown);
    if (unsure) {
        g_QSerial.send(QStringLiteral("M20"));
        QVERIFY(received(*device, "M20"));
    }
    device->clearReceived();
    w->findChild<QToolButton*>(button)->click();
    g_QSerial.send(QStringLiteral("MARK"));
    QVERIFY(received(*device, "MARK"));
    QCOMPARE(device->receivedLines().mid(0, lines.size() + 1), lines + QList<QByteArray> { "MARK" });
    if (lines.isEmpty())
        QCOMPARE(w->jogPanel()->getMode(), shown);
}

void TestDeviceLink::drawingPageKeepsACartesianArm()
{
    SimDevice* device = addDevice(SimDevice::Kelvary);
    QVERIFY(device);
    MainWindow* w = makeWindow();
    QVERIFY(w);
    QVERIFY(connectFirstDevice(w));
    // On the drawing page a Cartesian arm stays as it is, whichever button is pressed.
    SimStatus cartesian;
    cartesian.mode = ArmCartesianMode;
    device->setStatus(cartesian);
    device->clearReceived();
    w->ShowDrawPanel();
    QVERIFY(received(*device, "?"));
    QTest::qWait(200); // the status report's answer is taken in
    QCOMPARE(currentArm()->getRunMode(), int(ArmCartesianMode));
    device->clearReceived();
    w->form()->btn_mode_joint->click();
    w->form()->btn_mode_coord->click();
    g_QSerial.send(QStringLiteral("MARK"));
    QVERIFY(received(*device, "MARK"));
    QCOMPARE(device->receivedLines(), QList<QByteArray>({ "MARK" }));
}

void TestDeviceLink::modeButtonDuringAStopsHold_data()
{
    QTest::addColumn<bool>("secondStop");
    QTest::newRow("the arm ends its pause") << false;
    QTest::newRow("STOP again while it waits") << true;
}

// The mode button pressed right after STOP, while the arm ends a pause: its line waits for the
// stop's end and goes then, the status line saying why it waits; or a second STOP drops it,
// the arm never gets it, and the status line says that the mode was not switched.
void TestDeviceLink::modeButtonDuringAStopsHold()
{
    QFETCH(bool, secondStop);
    SimDevice* device = addDevice(SimDevice::Kelvary);
    QVERIFY(device);
    MainWindow* w = makeWindow();
    QVERIFY(w);
    QVERIFY(connectFirstDevice(w));
    QCOMPARE(currentArm()->getRunMode(), int(ArmJointMode));
    device->setRealtimeStop(true);
    device->setReply("G4 P3", SimReply::lines({ "ok" }, 2500));
    QVERIFY(g_QSerial.send(QStringLiteral("G4 P3")));
    QVERIFY(received(*device, "G4 P3"));
    w->form()->btn_stop->click();
    QString shownWhileWaiting;
    QTimer::singleShot(700, this, [&] {
        shownWhileWaiting = w->form()->labelSysState->text();
        if (secondStop)
            w->form()->btn_stop->click();
    });
    w->form()->btn_mode_coord->click();
    // A later "ok" clears the status line after a while: read it as the click left it.
    const QString shownAfter = w->form()->labelSysState->text();
    QCOMPARE(shownWhileWaiting, OwedAnswers::stoppedWaitingText());
    QVERIFY(QTest::qWaitFor([] { return g_QSerial.owedAnswers().isClear(); }, WaitBoundMs));
    g_QSerial.send(QStringLiteral("MARK"));
    QVERIFY(received(*device, "MARK"));
    const QList<QByteArray> got = device->receivedLines();
    if (!secondStop) {
        QCOMPARE(got, QList<QByteArray>({ "G4 P3", "%", "$v", "M20", "?", "MARK" }));
        QVERIFY(shownAfter.isEmpty());
        return;
    }
    QVERIFY2(!got.contains("M20"), got.join('|').constData());
    QCOMPARE(shownAfter,
        QCoreApplication::translate(
            "MainWindow", "The run mode was not switched: the arm did not get the line."));
}

void TestDeviceLink::drawingPageSwitchesAJointArmBackToCartesian()
{
    // The device keeps reporting joint mode.
    SimDevice* device = addDevice(SimDevice::Kelvary);
    QVERIFY(device);
    MainWindow* w = makeWindow();
    QVERIFY(w);
    QVERIFY(connectFirstDevice(w));
    w->ShowDrawPanel();
    // The page's own Cartesian line and query; the report of joint mode brings the Cartesian
    // line once more, then the query, and the buttons show joint mode meanwhile.
    QVERIFY(received(*device, "?", 2));
    QCOMPARE(device->receivedLines().mid(0, 4), QList<QByteArray>({ "M20", "?", "M20", "?" }));
    QCOMPARE(currentArm()->getRunMode(), int(ArmJointMode));
    QCOMPARE(w->form()->btn_mode_joint->styleSheet(),
        QStringLiteral("background:rgb(255,255,255);color:rgb(0,0,0);border-left:4px solid "
                       "rgb(240,203,98);"));
}

void TestDeviceLink::shownModeFollowsTheDeviceAfterARun_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("G-code file") << "gcode";
    QTest::newRow("Python script") << "python";
}

// A run that switches the arm's mode with its own lines (a script's "M21" while the window
// shows Cartesian mode): once the run is over the window asks the device, and the mode buttons
// and the arm model show what the device reports.
void TestDeviceLink::shownModeFollowsTheDeviceAfterARun()
{
    QFETCH(QString, page);
    SimDevice* device = addDevice(SimDevice::Kelvary);
    QVERIFY(device);
    QVERIFY(device->setMotion(true)); // the device's mode follows its M20 and M21 lines
    MainWindow* w = makeWindow();
    QVERIFY(w);
    QVERIFY(connectFirstDevice(w));
    const QString active = QStringLiteral(
        "background:rgb(255,255,255);color:rgb(0,0,0);border-left:4px solid rgb(240,203,98);");
    // Cartesian mode, asked for and reported.
    w->form()->btn_mode_coord->click();
    QTRY_COMPARE_WITH_TIMEOUT(currentArm()->getRunMode(), int(ArmCartesianMode), WaitBoundMs);
    QCOMPARE(w->form()->btn_mode_coord->styleSheet(), active);
    // The button wrote its lines within the click, and the mode follows the report that answers
    // its query: with that report taken in, nothing of the switch is left to arrive.
    QVERIFY(received(*device, "?"));
    device->clearReceived();

    const QByteArray jointLine = "M21 G90 G00 X0.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00";
    if (page == QLatin1String("gcode")) {
        w->onBtnGcodeClicked();
        w->gcodePage()->addLine(jointLine);
        w->gcodePage()->findChild<QToolButton*>(QStringLiteral("btnStart"))->click();
    } else {
        w->OnShowPython();
        Pythonprogram* python = w->pythonPage();
        python->editor()->setPlainText(
            "from PythonCallBack import *\nsendMessage('" + QString::fromLatin1(jointLine) + "')\n");
        python->findChild<QToolButton*>(QStringLiteral("BtnRun"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!python->isRunning(), WaitBoundMs);
    }
    QVERIFY(received(*device, jointLine));
    QVERIFY(received(*device, "?"));
    QTRY_COMPARE_WITH_TIMEOUT(currentArm()->getRunMode(), int(ArmJointMode), WaitBoundMs);
    QCOMPARE(w->form()->btn_mode_joint->styleSheet(), active);
    // The run's line, then the one query.
    const QList<QByteArray> lines = device->receivedLines();
    QCOMPARE(lines.mid(lines.indexOf(jointLine)).count("?"), 1);
}

void TestDeviceLink::deviceVanishingMidRunClosesThePort()
{
    SimDevice* device = addDevice(SimDevice::Kelvary);
    QVERIFY(device);
    device->setReply("?", SimReply::silence());
    MainWindow* w = makeWindow();
    QVERIFY(w);
    QVERIFY(connectFirstDevice(w));
    currentArm()->SwitchState(ArmRunning);
    QVERIFY(received(*device, "?"));

    device->hangUp();
    QTRY_VERIFY_WITH_TIMEOUT(!g_QSerial.isOpen(), WaitBoundMs);
    // The link counts the port closed at once; the window hears of it once the port is closed.
    QTRY_COMPARE_WITH_TIMEOUT(
        w->form()->btn_connect->text(), QStringLiteral("UNCONNECTED"), WaitBoundMs);
    QCOMPARE(w->form()->labelRovana->text(), QStringLiteral("ROVANA: Not connected"));
    // The window keeps running: ticks go on without a port, and the next page switch looks
    // for the device and says that there is none.
    QTest::qWait(1500);
    ModalAnswerer answerer;
    answerer.clickButton(QStringLiteral("btnClose"));
    w->ShowTeachPanel();
    QVERIFY(answerer.allAnswered());
    QCOMPARE(answerer.last().text, QStringLiteral("No devices available"));
    QVERIFY(!w->teachPage()->isHidden());
    QVERIFY(w->isEnabled());
}

void TestDeviceLink::secretAnswerReachesNoStatusLineLabelOrLog()
{
    SimDevice* device = addDevice(SimDevice::Norvo);
    QVERIFY(device);
    // A password that holds the words the window reacts to.
    device->setReply("o162?", SimReply::lines({ "MyInfo#2024 Error:E108 Kelvary,V9" }));
    MainWindow* w = makeWindow();
    QVERIFY(w);
    QVERIFY(connectFirstDevice(w));
    const QString armLabel = w->form()->labelRovana->text();
    // The answers to the setup lines are in before the query goes out: the secret is the
    // next line received.
    auto consoleText = [w] { return w->commandPage()->findChild<QTextBrowser*>()->toPlainText(); };
    QTRY_COMPARE_WITH_TIMEOUT(consoleText().count(QStringLiteral("]: ok")), 2, WaitBoundMs);

    // The error word in it ends the wait, which hands the whole answer round once more.
    QByteArray reply;
    QVERIFY(!g_QSerial.sendAndWait(QStringLiteral("o162?"), reply, WaitBoundMs, "\n"));
    QVERIFY(reply.startsWith("MyInfo#2024"));
    // The next ordinary line is shown again: the secret ended with its answer.
    device->write("Info:ready\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(
        w->form()->labelSysState->text(), QStringLiteral("Info:ready\r"), WaitBoundMs);
    QCOMPARE(w->errorLog()->rowCount(), 0);
    QCOMPARE(w->form()->labelRovana->text(), armLabel);
    // The console shows received lines in batches: the line is there by the next one.
    QTRY_VERIFY_WITH_TIMEOUT(consoleText().contains(QStringLiteral("Info:ready")), WaitBoundMs);
    const QString console = consoleText();
    QVERIFY2(!console.contains(QStringLiteral("MyInfo")), qPrintable(console));
    QVERIFY(!QString::fromUtf8(m_dir->readFile(QStringLiteral("data/error.log")))
                 .contains(QStringLiteral("MyInfo")));
}

void TestDeviceLink::taggedRepliesAreShownAsText()
{
    SimDevice* device = addDevice(SimDevice::Kelvary, false);
    QVERIFY(device);
    const QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    MainWindow* w = makeWindow();
    QVERIFY(w);
    QVERIFY(connectFirstDevice(w));
    // What the user sees: a rich-text label or tool tip would lay these out (or load the
    // picture); as plain text they stay the characters the device sent.
    auto shown = [](const QString& text, bool rich) {
        QTextDocument doc;
        if (rich)
            doc.setHtml(text);
        else
            doc.setPlainText(text);
        return doc.toPlainText();
    };
    const QString heading = QStringLiteral("Info:<h1>big</h1><img src=\"%1\">").arg(picture);
    device->write(heading.toUtf8() + "\r\n");
    QLabel* status = w->form()->labelSysState;
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), heading + QLatin1Char('\r'), WaitBoundMs);
    QCOMPARE(status->textFormat(), Qt::PlainText);
    const QString tip = status->toolTip();
    QCOMPARE(shown(tip, Qt::mightBeRichText(tip)).trimmed(), heading);

    device->write("Kelvary,<b>V9</b> ok\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(
        w->form()->labelRovana->text().contains(QStringLiteral("<b>")), WaitBoundMs);
    QCOMPARE(w->form()->labelRovana->textFormat(), Qt::PlainText);
    QCOMPARE(w->form()->labelBox->textFormat(), Qt::PlainText);
}

void TestDeviceLink::simulatedArmMovesWhenJogged()
{
    // The simulated device as rovana-devsim runs it: the arm moves on its move lines.
    SimDevice* device = addDevice(SimDevice::Kelvary);
    QVERIFY(device);
    QVERIFY2(device->setMotion(true), qPrintable(device->errorString()));
    MainWindow* w = makeWindow();
    QVERIFY(w);
    QVERIFY(connectFirstDevice(w));
    w->ShowDebugPanel();
    XmlPanel* panel = w->jogPanel();
    auto* plus = panel->findChild<QAbstractButton*>(QStringLiteral("btn_x_inc"));
    QVERIFY(plus);
    // The second jog adds to what the panel shows, and a status report during the first move
    // would show a pose on the way: jog again once the device reports the first move ended.
    plus->click();
    QVERIFY(received(*device, "M21 G90 G00 X5.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00"));
    QVERIFY(QTest::qWaitFor(
        [&] {
            g_QSerial.send(QStringLiteral("?"));
            QTest::qWait(100);
            return device->receivedLines().count("?") > 0
                && panel->getValue(QStringLiteral("px")) == QLatin1String("5.0");
        },
        WaitBoundMs));
    plus->click();
    QVERIFY(received(*device, "M21 G90 G00 X10.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00"));
    // The field shows 0 as an old report would: only the device's report can show the move.
    panel->showReportedValue(QStringLiteral("px"), QStringLiteral("0"));
    const bool shown = QTest::qWaitFor(
        [&] {
            g_QSerial.send(QStringLiteral("?"));
            QTest::qWait(100);
            return panel->getValue(QStringLiteral("px")) == QLatin1String("10.0");
        },
        WaitBoundMs);
    QVERIFY2(shown, qPrintable(panel->getValue(QStringLiteral("px"))));
    auto* arm = dynamic_cast<QArm6*>(currentArm());
    QVERIFY(arm);
    // Turned about the base, the tool left the x axis.
    QVERIFY2(arm->cartesian(1) > 1, qPrintable(QString::number(arm->cartesian(1))));
}

QTEST_MAIN(TestDeviceLink)
#include "tst_devicelink.moc"
