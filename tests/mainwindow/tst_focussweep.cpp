// The arm moves only for an action that names a move. A user who only looks - the focus taken by
// the mouse and walked by Tab over every control, every page and tab switched, the wheel turned
// over controls without focus, the dialogs closed - sends the device nothing but questions, in
// the main window, on every page of the settings dialog (calibration started too) and in the
// other dialogs, idle and while a run waits for the arm. Each step names what it touched and
// what it sent (qDebug), so that a failure names the widget.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/machineregistry.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "mainwindow/errorlogdialog.h"
#include "mainwindow/homingwaiting.h"
#include "mainwindow/xtopwidget.h"
#include "params/paramdialog.h"
#include "scripting/gcodewidget.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"
#include "tests/mainwindow/devicefaults/teachrows.h"
#include "tests/mainwindow/focussweep.h"
#include "tests/support/linkechoes.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simcontrolbox.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"
#include "tests/support/testwaits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

SimDevice::Model modelOf(int family)
{
    return family == 3 ? SimDevice::Brix3 : family == 4 ? SimDevice::Q6 : SimDevice::Kelvary;
}

QString joined(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }

// Every page of the settings dialog, the base page last: its developer switch may hide the
// other pages' buttons.
QStringList everySettingsPage()
{
    return { "Control", "Rovana", "Machinery", "Motion", "Calibration", "IOA", "Base" };
}

// The settings dialog's pages by their left buttons.
QToolButton* leftButton(ParamDialog* dialog, const QString& page)
{
    return dialog->findChild<QToolButton*>(QStringLiteral("btnLeft") + page);
}

} // namespace

class TestFocusSweep : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { g_QSerial.init(); }
    void cleanup();

    void mainWindowPages_data();
    void mainWindowPages();
    void settingsPages_data();
    void settingsPages();
    void otherDialogs();
    void connectionBarIgnoresAnUnfocusedWheel_data();
    void connectionBarIgnoresAnUnfocusedWheel();
    void duringTeachingRun();
    void duringGcodeRun();

private:
    // The window connected to the simulated arm of the family (or to the controller box), with
    // a second device listed beside it, as a user with an arm and a box has two ports.
    bool start(int family, bool developer, bool box = false);
    // The settings dialog run from the window's button; the sweep walks the pages named (left
    // buttons), each in turn, then closes the dialog. calibrate: the calibration is started
    // first, as the user starts it.
    void sweepSettings(FocusSweep& sweep, ModalAnswerer& answerer, const QStringList& pages,
        bool calibrate = false);
    // The connection bar's boxes, checked on their own (connectionBarIgnoresAnUnfocusedWheel).
    void leaveConnectionBarAlone(FocusSweep& sweep);
    // Starts a run with its button against the silent device and, once it waits for the arm's
    // answer to its first line, looks around as look says; Stop ends it.
    void sweepDuringRun(QAbstractButton* run, QAbstractButton* stop,
        const std::function<bool()>& running,
        const std::function<void(FocusSweep&, ModalAnswerer&)>& look);
    // The window walked on the page it shows, with a Tab round.
    void lookAround(FocusSweep& sweep);
    // The page comes up through its tab, and the whole window is walked on it.
    void sweepWindowOn(FocusSweep& sweep, QAbstractButton* tab, const QStringList& documented = {});
    // Waits until the window has read every answer the device gave so far: the device answers
    // a question of the test's own after them, and the window reads in order.
    bool settle();

    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<SimDevice> m_arm;
    std::unique_ptr<SimControlBox> m_box;
    std::unique_ptr<SimDevice> m_spare;
    std::unique_ptr<LinkEchoes> m_echoes;
    std::unique_ptr<MainWindow> m_window;
    SimDevice* m_device = nullptr;
    QStringList m_faults; // of a look during a run
    bool m_silent = false; // the device answers nothing
    int m_settles = 0;
};

bool TestFocusSweep::start(int family, bool developer, bool box)
{
    m_dir.reset(new TempAppDir(TempAppDir::ShippedResources));
    if (!m_dir->isValid())
        return false;
    g_MachineRegistry.load();
    g_MachineRegistry.setCurrentName(QString());
    MainWindow::resetDeviceRunState();
    // The test lists the ports itself; the hot-plug poll would scan and reconnect under it.
    g_QSerial.portEnumerator()->blockSignals(true);

    if (box) {
        m_box.reset(new SimControlBox());
        if (!m_box->start())
            return false;
        m_device = &m_box->device();
    } else {
        m_arm.reset(new SimDevice(modelOf(family)));
        m_arm->setModel(modelOf(family), "V2.0.1.7");
        m_arm->setSettingsDump(true);
        if (!m_arm->start())
            return false;
        m_device = m_arm.get();
    }
    m_spare.reset(new SimDevice());
    if (!m_spare->start())
        return false;
    m_echoes.reset(new LinkEchoes(*m_device));
    qputenv("ROVANA_EXTRA_PORTS", (m_device->portPath() + ';' + m_spare->portPath()).toUtf8());
    const QList<QPair<QString, QString>> changes = {
        // The onboarding guide stays closed.
        { "<showHelp>0</showHelp>", "<showHelp>1</showHelp>" },
        { "<debug>0</debug>", developer ? "<debug>1</debug>" : "<debug>0</debug>" },
        { "<kelvraarc>6</kelvraarc>", QStringLiteral("<kelvraarc>%1</kelvraarc>").arg(family) },
    };
    if (!m_dir->replaceInFile(QStringLiteral("res/config.xml"), changes) || !g_SysConfig.load())
        return false;

    m_window.reset(new MainWindow());
    m_window->resize(1362, 775);
    m_window->show();
    Ui_MainWindow* ui = m_window->form();
    if (ui->comPort->findText(m_spare->portPath()) < 0)
        return false;
    ui->comPort->blockSignals(true);
    ui->comPort->setCurrentText(m_device->portPath());
    ui->comPort->blockSignals(false);
    ui->btn_connect->click();
    // The connection ends with the settings listing; nothing of it is under way afterwards.
    if (!g_QSerial.isOpen() || !received(*m_device, "$$") || !settle())
        return false;
    const bool read = m_echoes->allRead();
    m_device->clearReceived();
    return read;
}

bool TestFocusSweep::settle()
{
    // A question of the test's own, answered with a value that nothing of the window keeps.
    const QByteArray line = "(settle)?";
    const QString answer = QStringLiteral("$999=%1").arg(++m_settles);
    m_device->setReply(line, SimReply::lines({ answer.toLatin1() }));
    bool read = false;
    const QMetaObject::Connection watch
        = connect(&g_QSerial, &QSerial::sigMessage, this, [&](int type, const QString& text) {
              if (type == SerialReceived && text.trimmed() == answer)
                  read = true;
          });
    g_QSerial.send(QString::fromLatin1(line));
    const bool ok = QTest::qWaitFor([&] { return read; }, WaitBoundMs);
    disconnect(watch);
    return ok;
}

void TestFocusSweep::cleanup()
{
    m_window.reset();
    g_QSerial.close();
    m_echoes.reset();
    m_arm.reset();
    m_box.reset();
    m_spare.reset();
    m_device = nullptr;
    m_faults.clear();
    m_silent = false;
    qunsetenv("ROVANA_EXTRA_PORTS");
    g_MachineRegistry.setCurrentName(QString());
    m_dir.reset();
}

void TestFocusSweep::leaveConnectionBarAlone(FocusSweep& sweep)
{
    Ui_MainWindow* ui = m_window->form();
    for (QWidget* box : { ui->comPort, ui->comboBox, ui->comboBoxResetArc })
        sweep.leaveWheelAlone(box);
}

void TestFocusSweep::sweepWindowOn(
    FocusSweep& sweep, QAbstractButton* tab, const QStringList& documented)
{
    sweep.step(
        QStringLiteral("the tab ") + tab->objectName(), [tab] { tab->click(); }, documented);
    // What the page asked for as it came up has been answered and read before the walk; a
    // silent device (a run waiting) answers nothing.
    if (!m_silent)
        QVERIFY(settle());
    QVERIFY(FocusSweep::activate(m_window.get()));
    sweep.walk(m_window.get());
    sweep.tabRound(m_window.get());
}

void TestFocusSweep::sweepSettings(
    FocusSweep& sweep, ModalAnswerer& answerer, const QStringList& pages, bool calibrate)
{
    ParamDialog* dialog = m_window->settingsDialog();
    QStackedWidget* stack = dialog->form()->stackedWidget;
    int walked = 0;
    answerer.call([&](QWidget* shown) {
        QCOMPARE(shown, static_cast<QWidget*>(dialog));
        QVERIFY(FocusSweep::activate(dialog));
        if (calibrate) {
            sweep.step(QStringLiteral("start the calibration"),
                [&] {
                    leftButton(dialog, QStringLiteral("Calibration"))->click();
                    dialog->findChild<QComboBox*>(QStringLiteral("comboBox6AixCalibration"))
                        ->setCurrentIndex(1);
                    answerer.clickButton(QStringLiteral("btnYes"));
                    dialog->findChild<QPushButton*>(QStringLiteral("btnCalibrationStart"))->click();
                },
                { QStringLiteral("M40"), QStringLiteral("M42") });
            QVERIFY(FocusSweep::activate(dialog));
        }
        for (const QString& page : pages) {
            QToolButton* button = leftButton(dialog, page);
            QVERIFY2(button->isVisible(), qPrintable(page + " is not offered"));
            sweep.step(QStringLiteral("the settings page ") + page, [button] { button->click(); });
            QVERIFY(FocusSweep::activate(dialog));
            sweep.walk(dialog, { stack });
            sweep.tabRound(dialog);
            ++walked;
        }
        // Escape leaves the dialog open (its key handler keeps it); the close button ends it.
        sweep.step(QStringLiteral("Escape"), [dialog] {
            QTest::keyClick(
                QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Escape);
        });
        sweep.step(QStringLiteral("close the settings dialog"), [dialog] { dialog->close(); });
    });
    // The dialog asks for the settings as it shows: a question.
    m_window->form()->buttonSetting->click();
    QCOMPARE(walked, pages.size());
}

void TestFocusSweep::mainWindowPages_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<bool>("box");
    QTest::newRow("Kelvary") << 6 << false;
    QTest::newRow("ZK7/Q6") << 4 << false;
    QTest::newRow("Brix3") << 3 << false;
    // The controller box's page reads the box's settings as it comes up: questions.
    QTest::newRow("controller box") << 6 << true;
}

// Every page of the window: the console with the jog panel, the teaching table with points, the
// drawing page (in Cartesian mode, which its tab switches to), the block page, the Python and
// G-code pages, the Scratch page (the web views stand aside without a display: their pages'
// own controls are walked), and the controller box's page against the box.
void TestFocusSweep::mainWindowPages()
{
    QFETCH(int, family);
    QFETCH(bool, box);
    QVERIFY(start(family, false, box));
    WndTeach* teach = m_window->teachPage();
    appendTeachPoints(*teach, 3);
    QVERIFY(m_dir->writeFile(QStringLiteral("data/prog.gcode"), "G90\nG01 X10 Y20\nM3S0\n"));
    m_window->gcodePage()->setFile(m_dir->dataPath(QStringLiteral("prog.gcode")));

    ModalAnswerer answerer;
    FocusSweep sweep(*m_device, answerer);
    Ui_MainWindow* ui = m_window->form();
    leaveConnectionBarAlone(sweep);
    QStringList faults;
    QList<QPair<QAbstractButton*, QStringList>> tabs = {
        { ui->buttonDebug, {} },
        { ui->buttonTeach, {} },
        // The drawing page works in Cartesian mode: its tab switches the arm to it.
        { ui->buttonDraw, { g_SysConfig.getGcodeCartesian() } },
        { ui->buttonBlockly, {} },
        { ui->buttonPython, {} },
        { ui->buttonGcode, {} },
        { ui->buttonScratch, {} },
    };
    if (box)
        tabs = { { ui->buttonControlBox, {} } };
    for (const auto& tab : tabs) {
        QVERIFY2(tab.first->isVisible(), qPrintable(tab.first->objectName()));
        if (tab.first == ui->buttonDraw) {
            // The arm takes the Cartesian mode that the tab sends and reports it: a report of
            // the joint mode would have the page send it once more.
            SimStatus cartesian;
            cartesian.mode = 1;
            m_device->setStatus(cartesian);
        }
        sweepWindowOn(sweep, tab.first, tab.second);
        faults += sweep.check();
    }
    qDebug("%d steps, %d controls took the focus, %d wheel turns", sweep.steps(), sweep.focused(),
        sweep.wheeled());
    QVERIFY(sweep.focused() > 0);
    QVERIFY2(faults.isEmpty(), qPrintable("the device received:\n" + joined(faults)));
    QVERIFY2(sweep.wheelChanges().isEmpty(), qPrintable(joined(sweep.wheelChanges())));
    QVERIFY2(sweep.lookDialogs().isEmpty(), qPrintable(joined(sweep.lookDialogs())));
}

void TestFocusSweep::settingsPages_data()
{
    QTest::addColumn<bool>("developer");
    QTest::addColumn<bool>("box");
    QTest::addColumn<bool>("calibrate");
    QTest::addColumn<QString>("page");
    for (const char* page :
        { "Base", "Control", "Rovana", "Machinery", "Motion", "Calibration", "IOA" })
        QTest::newRow(page) << true << false << false << QString::fromLatin1(page);
    QTest::newRow("Base, user mode") << false << false << false << "Base";
    QTest::newRow("Calibration started") << true << false << true << "Calibration";
    // With the box connected the controller page reads the box's settings as it comes up.
    QTest::newRow("Control, box connected") << true << true << false << "Control";
}

// One page per row: a wheel turned on one page may change what the next one offers.
void TestFocusSweep::settingsPages()
{
    QFETCH(bool, developer);
    QFETCH(bool, box);
    QFETCH(bool, calibrate);
    QFETCH(QString, page);
    QVERIFY(start(6, developer, box));
    ModalAnswerer answerer;
    FocusSweep sweep(*m_device, answerer);
    sweepSettings(sweep, answerer, { page }, calibrate);
    QVERIFY(answerer.allAnswered());
    const QStringList faults = sweep.check();
    qDebug("%d steps, %d controls took the focus, %d wheel turns", sweep.steps(), sweep.focused(),
        sweep.wheeled());
    QVERIFY(sweep.focused() > 0);
    QVERIFY2(faults.isEmpty(), qPrintable("the device received:\n" + joined(faults)));
    // Nor does a box change, or a question come up, under a wheel that passes over the page.
    QVERIFY2(sweep.wheelChanges().isEmpty(), qPrintable(joined(sweep.wheelChanges())));
    QVERIFY2(sweep.lookDialogs().isEmpty(), qPrintable(joined(sweep.lookDialogs())));
}

// The about dialog, the error log, the onboarding guide and the arm's locked tip and homing
// notice, each walked and closed.
void TestFocusSweep::otherDialogs()
{
    QVERIFY(start(6, false));
    ModalAnswerer answerer;
    FocusSweep sweep(*m_device, answerer);
    Ui_MainWindow* ui = m_window->form();
    leaveConnectionBarAlone(sweep);
    QStringList faults;

    answerer.call([&](QWidget* about) {
        QVERIFY(FocusSweep::activate(about));
        sweep.walk(about);
        sweep.tabRound(about);
        sweep.step(QStringLiteral("close the about dialog"), [about] { about->close(); });
    });
    sweep.step(QStringLiteral("open the about dialog"), [ui] { ui->btnTitleHelp->click(); });
    QVERIFY(answerer.allAnswered());
    faults += sweep.check();

    QWidget* log = m_window->errorLog();
    sweep.step(QStringLiteral("open the error log"), [ui] { ui->btnErrorLog->click(); });
    QVERIFY(log->isVisible());
    QVERIFY(FocusSweep::activate(log));
    sweep.walk(log);
    sweep.tabRound(log);
    sweep.step(QStringLiteral("close the error log"), [log] { log->close(); });
    faults += sweep.check();

    // The guide turns the window's pages as its own pages turn: its questions only.
    QWidget* guide = m_window->topWidget();
    sweep.step(QStringLiteral("open the guide"), [ui] { ui->btnMainTopWidget->click(); });
    QVERIFY(guide->isVisible());
    QVERIFY(FocusSweep::activate(guide->window()));
    sweep.walk(guide);
    sweep.tabRound(guide->window());
    sweep.step(QStringLiteral("close the guide"), [guide] { guide->close(); });
    faults += sweep.check();

    // The arm's own dialogs: the locked tip (modal) and the homing notice. Both are closed as
    // a user does without their buttons (Escape, the window's close), never by Home or STOP.
    answerer.call([&](QWidget* tip) {
        QVERIFY(FocusSweep::activate(tip));
        sweep.walk(tip);
        sweep.tabRound(tip);
        sweep.step(QStringLiteral("Escape on the locked tip"), [tip] {
            QTest::keyClick(
                QApplication::focusWidget() ? QApplication::focusWidget() : tip, Qt::Key_Escape);
        });
        if (tip->isVisible())
            sweep.step(QStringLiteral("close the locked tip"), [tip] { tip->close(); });
    });
    m_device->send(SimReply::lines({ "ALARM: Locked" }));
    QVERIFY(answerer.waitUntilAnswered(WaitBoundMs));
    faults += sweep.check();

    m_device->send(SimReply::lines({ "homing moving" }));
    QTRY_VERIFY_WITH_TIMEOUT(
        m_window->homingDialog() && m_window->homingDialog()->isVisible(), WaitBoundMs);
    QWidget* homing = m_window->homingDialog();
    QVERIFY(FocusSweep::activate(homing));
    sweep.walk(homing);
    sweep.tabRound(homing);
    sweep.step(QStringLiteral("Escape on the homing notice"), [homing] {
        QTest::keyClick(
            QApplication::focusWidget() ? QApplication::focusWidget() : homing, Qt::Key_Escape);
    });
    if (homing->isVisible())
        sweep.step(QStringLiteral("close the homing notice"), [homing] { homing->close(); });
    faults += sweep.check();

    QVERIFY(sweep.focused() > 0);
    QVERIFY2(faults.isEmpty(), qPrintable("the device received:\n" + joined(faults)));
    QVERIFY2(sweep.lookDialogs().isEmpty(), qPrintable(joined(sweep.lookDialogs())));
}

void TestFocusSweep::connectionBarIgnoresAnUnfocusedWheel_data()
{
    QTest::addColumn<QString>("box");
    // The port: a turn opens the other port listed, which ends the conversation and any run.
    QTest::newRow("comPort") << "comPort";
    // The machine family: a turn asks to restart the program.
    QTest::newRow("comboBox") << "comboBox";
    // The homing target: a turn changes what Home does.
    QTest::newRow("comboBoxResetArc") << "comboBoxResetArc";
}

// The connection bar's boxes, like the jog panel's, change only under a wheel turned on them
// once the user clicked or tabbed into them.
void TestFocusSweep::connectionBarIgnoresAnUnfocusedWheel()
{
    QFETCH(QString, box);
    QVERIFY(start(6, false));
    ModalAnswerer answerer;
    FocusSweep sweep(*m_device, answerer);
    auto* combo = m_window->findChild<QComboBox*>(box);
    QVERIFY(combo && combo->isVisible() && combo->count() > 1);
    QVERIFY(FocusSweep::activate(m_window.get()));
    sweep.wheelWithoutFocus(combo);
    const QStringList faults = sweep.check();
    // The port left or reopened is among the faults.
    const QStringList seen = faults + sweep.wheelChanges() + sweep.lookDialogs();
    qDebug().noquote() << "seen:" << seen;
    QVERIFY2(seen.isEmpty(), qPrintable(joined(seen)));
}

void TestFocusSweep::sweepDuringRun(QAbstractButton* run, QAbstractButton* stop,
    const std::function<bool()>& running,
    const std::function<void(FocusSweep&, ModalAnswerer&)>& look)
{
    m_device->setSilent(true);
    m_silent = true;
    ModalAnswerer answerer;
    std::unique_ptr<FocusSweep> sweep;
    QByteArray first;
    bool wasRunning = false;
    bool stillRunning = false;
    QMetaObject::Connection hook;
    hook = connect(&g_QSerial, &QSerial::sigMessage, this, [&](int type, const QString& line) {
        if (type == SerialSent && first.isEmpty()) {
            first = line.toUtf8();
            QObject::disconnect(hook);
        }
    });
    // The user's events reach the program inside the run's wait for the arm, as this timer's
    // do: a run waits in a loop of its own (the teaching player in its tick, the G-code page
    // in its Start), so the look starts only from there, once the run is under way.
    QTimer user;
    user.setInterval(200);
    connect(&user, &QTimer::timeout, this, [&] {
        if (first.isEmpty() || !running())
            return;
        user.stop();
        // However the look ends, the run ends with it: its wait has no end of its own.
        struct StopRun {
            QAbstractButton* button;
            ~StopRun() { button->click(); }
        } stopRun { stop };
        if (!received(*m_device, first))
            return;
        wasRunning = running();
        sweep.reset(new FocusSweep(*m_device, answerer));
        leaveConnectionBarAlone(*sweep);
        look(*sweep, answerer);
        stillRunning = running();
    });
    user.start();
    run->click();
    QTRY_VERIFY_WITH_TIMEOUT(!user.isActive() && !running(), WaitBoundMs);
    QVERIFY2(sweep, "the run sent no line");
    qDebug().noquote() << "the run's first line:" << first;
    QVERIFY2(wasRunning && stillRunning, "the run was not under way throughout the look");
    qDebug("%d steps, %d controls took the focus, %d wheel turns", sweep->steps(), sweep->focused(),
        sweep->wheeled());
    QVERIFY(sweep->focused() > 0);
    QVERIFY2(m_faults.isEmpty(), qPrintable("the device received:\n" + joined(m_faults)));
    QVERIFY2(sweep->wheelChanges().isEmpty(), qPrintable(joined(sweep->wheelChanges())));
    QVERIFY2(sweep->lookDialogs().isEmpty(), qPrintable(joined(sweep->lookDialogs())));
}

void TestFocusSweep::lookAround(FocusSweep& sweep)
{
    QVERIFY(FocusSweep::activate(m_window.get()));
    sweep.walk(m_window.get());
    sweep.tabRound(m_window.get());
    m_faults += sweep.check();
}

// A taught program waits for the arm's answer to its first point while the user looks around:
// the teaching page, the settings dialog and the other pages. The device keeps silent, so that
// no answer (the settings listing's "ok", say) pays the run's line and lets it go on.
void TestFocusSweep::duringTeachingRun()
{
    QVERIFY(start(6, true));
    Ui_MainWindow* ui = m_window->form();
    WndTeach* teach = m_window->teachPage();
    ui->buttonTeach->click();
    appendTeachPoints(*teach, 3);
    teach->form()->tableWidget->setCurrentCell(0, 0);
    QVERIFY(m_echoes->allRead());
    m_device->clearReceived();
    sweepDuringRun(
        teach->form()->BtnRun, teach->form()->BtnStop, [teach] { return teach->isRunning() == 1; },
        [&](FocusSweep& sweep, ModalAnswerer& answerer) {
            lookAround(sweep);
            sweepSettings(sweep, answerer, everySettingsPage());
            m_faults += sweep.check();
            for (const auto& tab :
                QList<QPair<QAbstractButton*, QStringList>> { { ui->buttonDebug, {} },
                    { ui->buttonDraw, { g_SysConfig.getGcodeCartesian() } },
                    { ui->buttonPython, {} }, { ui->buttonGcode, {} }, { ui->buttonTeach, {} } }) {
                sweepWindowOn(sweep, tab.first, tab.second);
                m_faults += sweep.check();
            }
        });
}

// A G-code run waits for the arm's answer to its first line: the G-code page and the settings
// dialog are walked. Another tab would end the run (the page stops when hidden).
void TestFocusSweep::duringGcodeRun()
{
    QVERIFY(start(6, true));
    Ui_MainWindow* ui = m_window->form();
    GcodeWidget* gcode = m_window->gcodePage();
    ui->buttonGcode->click();
    QVERIFY(m_dir->writeFile(QStringLiteral("data/prog.gcode"), "G90\nG01 X10 Y20\nM3S0\n"));
    gcode->setFile(m_dir->dataPath(QStringLiteral("prog.gcode")));
    QVERIFY(m_echoes->allRead());
    m_device->clearReceived();
    Ui_GcodeWidget* form = gcode->form();
    sweepDuringRun(
        form->btnStart, form->btnStop, [form] { return form->btnStop->isEnabled(); },
        [&](FocusSweep& sweep, ModalAnswerer& answerer) {
            lookAround(sweep);
            sweepSettings(sweep, answerer, everySettingsPage());
            m_faults += sweep.check();
        });
}

QTEST_MAIN(TestFocusSweep)
#include "tst_focussweep.moc"
