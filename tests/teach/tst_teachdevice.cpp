// The teaching page inside the real main window against the simulated arm: the pose that the
// device reports reaches the jog panel, Add records it, and New, the examples and undo ask the
// device for its status; a repeated program runs every repetition however long the arm keeps
// the last line's answer, and the window's STOP ends it there.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/machineregistry.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "panels/xmlpanel.h"
#include "teach/pointfile.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simarm.h"
#include "tests/support/simdevice.h"
#include "tests/support/testwaits.h"
#include "tests/support/tempappdir.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// The lines of a teaching run that the device received: moves and dwells.
QList<QByteArray> runLines(const SimDevice& device)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : device.receivedLines()) {
        if (line.startsWith("M21 ") || line.startsWith("G4 "))
            lines.append(line);
    }
    return lines;
}

QString noticeOf(const WndTeach* page)
{
    auto* label = page->findChild<QLabel*>(QStringLiteral("labelPlayerNotice"));
    return label && !label->isHidden() ? label->text() : QString();
}

}

class TestTeachDevice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void reportedPoseIsRecordedAndNewQueriesTheStatus();
    void repeatWaitsForTheArmToTakeItsLastLine_data();
    void repeatWaitsForTheArmToTakeItsLastLine();

private:
    // The main window on the device's port with the shipped resources, its teaching page
    // shown; any dialog is a fault. The device is set up before it starts.
    void openWindow();
    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<SimDevice> m_device;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<ModalAnswerer> m_answerer;
};

void TestTeachDevice::initTestCase() { g_QSerial.init(); }

void TestTeachDevice::init()
{
    m_dir.reset(new TempAppDir(TempAppDir::ShippedResources));
    m_device.reset(new SimDevice(SimDevice::Kelvary));
}

void TestTeachDevice::cleanup()
{
    if (m_answerer)
        QVERIFY2(m_answerer->seen().isEmpty(), qPrintable(m_answerer->last().text));
    m_answerer.reset();
    m_window.reset();
    m_device.reset();
    m_dir.reset();
    g_QSerial.close();
    qunsetenv("ROVANA_EXTRA_PORTS");
    g_MachineRegistry.setCurrentName(QString());
}

void TestTeachDevice::openWindow()
{
    TempAppDir& dir = *m_dir;
    SimDevice& device = *m_device;
    QVERIFY(dir.isValid());
    QVERIFY2(device.start(), qPrintable(device.errorString()));
    qputenv("ROVANA_EXTRA_PORTS", device.portPath().toUtf8());
    QVERIFY(dir.replaceInFile(QStringLiteral("res/config.xml"),
        { { "<showHelp>0</showHelp>", "<showHelp>1</showHelp>" },
            { "<port></port>", QStringLiteral("<port>%1</port>").arg(device.portPath()) } }));
    QVERIFY(g_SysConfig.load());
    g_MachineRegistry.load();
    g_MachineRegistry.setCurrentName(QString());
    // A fresh start of the program: the saved port is opened, not scanned for.
    MainWindow::resetDeviceRunState();
    m_window.reset(new MainWindow());
    m_window->resize(1200, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_answerer.reset(new ModalAnswerer()); // any dialog here is a fault and gets rejected
    m_window->ShowTeachPanel();
    QVERIFY(g_QSerial.isOpen());
    QVERIFY(m_window->teachPage()->isVisible());
}

void TestTeachDevice::reportedPoseIsRecordedAndNewQueriesTheStatus()
{
    SimDevice& device = *m_device;
    SimStatus status;
    const double joints[7] = { 40.5, -30, 20, 0, 12.5, 25, -60 };
    std::copy(joints, joints + 7, status.joints);
    device.setStatus(status);
    openWindow();
    if (QTest::currentTestFailed())
        return;
    WndTeach* page = m_window->teachPage();
    XmlPanel* panel = page->xmlPanel();
    QCOMPARE(panel->parentWidget(), page->form()->XmlControl);
    QVERIFY(received(device, "?"));
    // The command page writes the reported joints into the panel: J5 J6 J7 J1 J2 J3 of the report.
    QTRY_COMPARE_WITH_TIMEOUT(panel->getValue(QStringLiteral("px")), QStringLiteral("12.5"), WaitBoundMs);
    QCOMPARE(panel->getValue(QStringLiteral("pa")), QStringLiteral("40.5"));

    page->form()->BtnAdd->click();
    QTableWidget* table = page->form()->tableWidget;
    QCOMPARE(table->rowCount(), 1);
    TeachPoint p;
    QVERIFY(page->readRow(0, p));
    QCOMPARE(PointFile::pointLine(p),
        QStringLiteral("0, ,12.50,25.00,-60.00,40.50,-30.00,20.00,2000.00,0.00,None,,None,||,0"));

    // New and an example both empty the table and ask for the status once.
    QVERIFY(received(device, "$$")); // the set-up after the probe is done
    device.clearReceived();
    page->form()->BtnNew->click();
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(received(device, "?"));
    QAction* example = page->examples()->actions().value(0);
    QVERIFY(example);
    example->trigger();
    QVERIFY(table->rowCount() > 0);
    QVERIFY(received(device, "?", 2));
    QCOMPARE(page->currentFilePath(), QString());

    // Undo goes back past the example (which left no step) to the point added: loading that
    // snapshot asks for the status too.
    page->form()->BtnUndo->click();
    QCOMPARE(table->rowCount(), 1);
    QVERIFY(page->readRow(0, p));
    QCOMPARE(p.values[0], 12.5f);
    QVERIFY(received(device, "?", 3));
    QTest::qWait(50);
    QCOMPARE(device.receivedLines(), QList<QByteArray>({ "?", "?", "?" }));
}

void TestTeachDevice::repeatWaitsForTheArmToTakeItsLastLine_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("every repetition runs") << false;
    QTest::newRow("STOP during the wait") << true;
}

void TestTeachDevice::repeatWaitsForTheArmToTakeItsLastLine()
{
    // Three points, each with a dwell, repeated ten times. The arm answers a line once it is
    // queued; its clock stands still but for the test's steps, so its queue is full when the
    // third repetition's last dwell comes: the fourth waits for that answer far past the
    // bound of a start that waits for another sender's line.
    QFETCH(bool, stop);
    SimDevice& device = *m_device;
    QVERIFY2(device.setUpAsStandalone(), qPrintable(device.errorString()));
    device.useManualClock();
    openWindow();
    if (QTest::currentTestFailed())
        return;
    WndTeach* page = m_window->teachPage();
    QVERIFY(received(device, "$$")); // the set-up after the probe is done
    const double points[3][6]
        = { { 10, 20, 30, 0, -30, 0 }, { -15, 10, 20, 10, -20, 5 }, { 5, -10, 40, -10, -40, 10 } };
    for (const auto& p : points) {
        TeachPoint row;
        row.trigger = QStringLiteral("None");
        row.accessory = QStringLiteral("None");
        std::copy(p, p + 6, row.values);
        row.values[6] = 3000;
        row.values[7] = 1; // a second on the arm; the page spaces its steps by 1 ms
        page->appendRow(row);
    }
    page->form()->lineEditRepeatValue->setText(QStringLiteral("10"));
    const ScopedMs bound(OwedAnswers::startBoundMs(), 100);
    device.clearReceived();

    // The first line beyond the queue is the third point's move of the third repetition: one
    // step of the arm lets it in, and the dwell behind it, the repetition's last line, waits.
    const int lastOfThird = 3 * 6;
    QElapsedTimer waiting;
    int runningInWait = -1;
    QString shownInWait;
    bool stepping = false;
    bool stepped = false;
    // Run's click returns only once the run ended. A run that does not reach the wait within
    // the bound of Run, or does not end within the bound of STOP (or of the arm's steps), is
    // ended by closing the port: the row fails then, instead of hanging in the click until
    // the test's own limit.
    QElapsedTimer sinceMoment;
    sinceMoment.start();
    bool overran = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!overran && page->isRunning() && sinceMoment.elapsed() > WaitBoundMs) {
            overran = true;
            g_QSerial.close();
            return;
        }
        const int sent = runLines(device).size();
        if (stepping) {
            device.stepArm();
        } else if (!stepped && sent == SimArm::QueueSize + 1) {
            stepped = device.stepArm();
        } else if (!waiting.isValid() && sent == lastOfThird && page->isRunning()
            && page->playState() == PlayStarted) {
            waiting.start();
        } else if (waiting.isValid() && waiting.elapsed() >= 4 * OwedAnswers::startBoundMs()
            && runningInWait == -1) {
            runningInWait = page->isRunning();
            shownInWait = noticeOf(page);
            sinceMoment.restart();
            if (stop)
                m_window->form()->btn_stop->click();
            else
                stepping = true;
        }
    });
    watch.start(5);
    page->form()->BtnRun->click(); // returns once the run has ended
    QTRY_VERIFY_WITH_TIMEOUT(!page->isRunning(), WaitBoundMs);
    watch.stop();
    QVERIFY2(!overran,
        runningInWait == -1 ? "the run did not come to wait for the arm's last line"
            : stop          ? "STOP did not end the run"
                            : "the run did not end once the arm took its lines");
    QCOMPARE(runningInWait, 1);
    QCOMPARE(shownInWait, QString());
    QCOMPARE(noticeOf(page), QString());
    QVERIFY(!page->form()->BtnRun->isHidden());
    const QList<QByteArray> lines = runLines(device);
    if (stop) {
        // STOP reached the arm; nothing of the program went out after it.
        QVERIFY(received(device, "%"));
        QCOMPARE(lines.size(), lastOfThird);
    } else {
        QCOMPARE(lines.size(), 10 * 6);
        QVERIFY(lines.at(5).startsWith("G4 "));
        for (int i = 6; i < lines.size(); ++i)
            QCOMPARE(lines.at(i), lines.at(i - 6));
        QVERIFY(!device.receivedLines().contains("%"));
    }
}

QTEST_MAIN(TestTeachDevice)
#include "tst_teachdevice.moc"
