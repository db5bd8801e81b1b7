// A taught program played by the real main window against the simulated arm as rovana-devsim
// runs it: the arm queues what it accepts and moves at its own pace, and the teaching page's
// pose fields follow it through every point, in order; the window's STOP halts it where it is.
// The arm's clock is stepped by the test, one move at a time, so that each point is seen
// however loaded the machine is.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/machineregistry.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "panels/xmlpanel.h"
#include "teach/teachpoint.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simarm.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"
#include "tests/support/testwaits.h"

#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

using Joints = std::array<double, 6>;

// Three taught points in joint mode, far enough apart that no two look alike.
const Joints Points[3] = { { { 10, 20, 30, 0, -30, 0 } }, { { -15, 10, 20, 10, -20, 5 } },
    { { 5, -10, 40, -10, -40, 10 } } };

const char* const Fields[6] = { "px", "py", "pz", "pa", "pb", "pc" };

// The report's joints as the page shows them: J1..J6.
Joints jointsOf(const SimStatus& s)
{
    // The report carries J4, J5, J6, the rail, then J1, J2, J3.
    return { { s.joints[4], s.joints[5], s.joints[6], s.joints[0], s.joints[1], s.joints[2] } };
}

QString describe(const Joints& j)
{
    QStringList t;
    for (double v : j)
        t << QString::number(v, 'f', 2);
    return t.join(QLatin1Char(' '));
}

} // namespace

class TestArmPlayback : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<SimDevice> m_device;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<ModalAnswerer> m_answerer;

    WndTeach* page() const { return m_window->teachPage(); }
    Joints shown() const
    {
        Joints j;
        for (int i = 0; i < 6; ++i)
            j[i] = page()->xmlPanel()->getValue(QLatin1String(Fields[i])).toDouble();
        return j;
    }
    bool shows(const Joints& expected) const
    {
        const Joints j = shown();
        for (int i = 0; i < 6; ++i) {
            if (std::fabs(j[i] - expected[i]) > 0.06)
                return false;
        }
        return true;
    }
    // The lines of the run that the device received: moves and dwells.
    QList<QByteArray> runLines() const
    {
        QList<QByteArray> lines;
        for (const QByteArray& line : m_device->receivedLines()) {
            if (line.startsWith("M21 G90 G00") || line.startsWith("G4 "))
                lines.append(line);
        }
        return lines;
    }
    // The three points as rows, each followed by a dwell of pauseSeconds when above 0.
    void teach(float pauseSeconds)
    {
        for (const Joints& p : Points) {
            TeachPoint row;
            row.trigger = QStringLiteral("None");
            row.accessory = QStringLiteral("None");
            for (int i = 0; i < 6; ++i)
                row.values[i] = float(p[i]);
            row.values[6] = 3000; // F
            row.values[7] = pauseSeconds;
            page()->appendRow(row);
        }
        page()->form()->lineEditRepeatValue->setText(QStringLiteral("5"));
    }

private slots:
    void initTestCase() { g_QSerial.init(); }
    void init();
    void cleanup();
    void taughtProgramPassesEachPointInOrder();
    void stopHaltsTheArmWhereItIs();
};

void TestArmPlayback::init()
{
    m_dir.reset(new TempAppDir(TempAppDir::ShippedResources));
    QVERIFY(m_dir->isValid());
    m_device.reset(new SimDevice(SimDevice::Kelvary));
    QVERIFY2(m_device->setUpAsStandalone(), qPrintable(m_device->errorString()));
    m_device->useManualClock();
    QVERIFY2(m_device->start(), qPrintable(m_device->errorString()));
    qputenv("ROVANA_EXTRA_PORTS", m_device->portPath().toUtf8());
    QVERIFY(m_dir->replaceInFile(QStringLiteral("res/config.xml"),
        { { "<showHelp>0</showHelp>", "<showHelp>1</showHelp>" },
            { "<port></port>", QStringLiteral("<port>%1</port>").arg(m_device->portPath()) } }));
    QVERIFY(g_SysConfig.load());
    g_MachineRegistry.load();
    g_MachineRegistry.setCurrentName(QString());
    m_window.reset(new MainWindow());
    m_window->resize(1200, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_answerer.reset(new ModalAnswerer()); // any dialog here is a fault and gets rejected

    m_window->ShowTeachPanel();
    QVERIFY(g_QSerial.isOpen());
    QVERIFY(page()->isVisible());
    // The set-up after the probe is done, and the arm stands at its zero pose.
    QVERIFY(received(*m_device, "$$"));
    QTRY_VERIFY_WITH_TIMEOUT(shows(Joints {}), WaitBoundMs);
    m_device->clearReceived();
}

void TestArmPlayback::cleanup()
{
    if (m_answerer)
        QVERIFY2(m_answerer->seen().isEmpty(), qPrintable(m_answerer->last().text));
    m_answerer.reset();
    m_window.reset();
    if (m_device)
        m_device->hangUp();
    m_device.reset();
    g_QSerial.close();
    qunsetenv("ROVANA_EXTRA_PORTS");
    g_MachineRegistry.setCurrentName(QString());
    m_dir.reset();
}

void TestArmPlayback::taughtProgramPassesEachPointInOrder()
{
    teach(0);
    page()->form()->BtnRun->click();
    // Fifteen moves fit the arm's queue: each was answered once queued, so the whole program
    // is on the arm while it has not moved yet.
    QTRY_COMPARE_WITH_TIMEOUT(runLines().size(), 15, WaitBoundMs);
    QCOMPARE(jointsOf(m_device->currentStatus()), Joints {});
    for (int k = 0; k < 15; ++k) {
        const Joints& point = Points[k % 3];
        QVERIFY2(m_device->stepArm(), qPrintable(QStringLiteral("no move %1 under way").arg(k)));
        QCOMPARE(jointsOf(m_device->currentStatus()), point);
        QTRY_VERIFY2_WITH_TIMEOUT(shows(point),
            qPrintable(QStringLiteral("move %1: the page shows %2, the arm is at %3")
                           .arg(k)
                           .arg(describe(shown()), describe(point))),
            WaitBoundMs);
    }
    QVERIFY(!m_device->stepArm());
    QCOMPARE(m_device->currentStatus().state, QByteArray("Idle"));
    QVERIFY(!page()->isRunning());
}

void TestArmPlayback::stopHaltsTheArmWhereItIs()
{
    // With a dwell after every point the program is twice as long as the arm's queue: the page
    // is still streaming, held back by the full queue, when STOP is pressed in the middle of
    // the second move.
    teach(1);
    SimStatus halted;
    bool stopped = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (stopped || runLines().size() <= SimArm::QueueSize)
            return;
        stopped = true;
        m_device->stepArm(); // at the first point
        m_device->stepArm(); // its dwell over
        m_device->advanceClock(100);
        halted = m_device->currentStatus();
        m_window->form()->btn_stop->click();
    });
    watch.start(10);
    // The page's Run returns once its player has ended.
    page()->form()->BtnRun->click();
    QTRY_VERIFY_WITH_TIMEOUT(stopped, WaitBoundMs);
    QTRY_VERIFY_WITH_TIMEOUT(!page()->isRunning(), WaitBoundMs);
    watch.stop();
    QCOMPARE(halted.state, QByteArray("Run"));

    // Halted between the first and the second point, for good.
    const Joints at = jointsOf(halted);
    QVERIFY2(at[0] < Points[0][0] && at[0] > Points[1][0], qPrintable(describe(at)));
    QVERIFY(received(*m_device, "%"));
    // A move still queued came after the stop: the device drops what it holds at "%".
    QVERIFY2(!m_device->stepArm(),
        m_device->receivedLines().mid(m_device->receivedLines().indexOf("%")).join('|').constData());
    m_device->advanceClock(60000);
    QCOMPARE(m_device->currentStatus().state, QByteArray("Idle"));
    QCOMPARE(jointsOf(m_device->currentStatus()), at);
    QTRY_VERIFY2_WITH_TIMEOUT(shows(at),
        qPrintable(QStringLiteral("the page shows %1, the arm stopped at %2")
                       .arg(describe(shown()), describe(at))),
        WaitBoundMs);
    // Nothing but the stop's marker, once, and status queries after the stop.
    QTRY_VERIFY_WITH_TIMEOUT(m_device->receivedLines().contains("$v"), WaitBoundMs);
    const QList<QByteArray> lines = m_device->receivedLines();
    const QList<QByteArray> after = lines.mid(lines.indexOf("%") + 1);
    QCOMPARE(after.count("$v"), 1);
    for (const QByteArray& line : after)
        QVERIFY2(line == "?" || line == "$v", line.constData());
    QVERIFY(!page()->form()->BtnRun->isHidden());
}

QTEST_MAIN(TestArmPlayback)
#include "tst_armplayback.moc"
