// The teaching player against the simulated arm over a pseudo-terminal: the lines of every row
// form, the "ok" handshake as the device sees it, Run with its repeat count, Step, the ways a
// run ends (Stop, a stop request, error words, a hang-up) and the status re-poll after a run.
#include "core/qserial.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"
#include "tests/support/handshakelog.h"
#include "tests/support/simdevice.h"
#include "tests/support/testwaits.h"
#include "tests/teach/teachbench.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(TeachPoint)

namespace {

using Lines = QList<QByteArray>;

// Joint-panel offsets of every family, and triggers whose commands hold ";" or none at all.
const QList<QPair<QString, QString>> OffsetPanel
    = { { "<reset x=\"0\" y=\"0\" z=\"0\" a=\"0\" b=\"0\" c=\"0\"/>",
        "<reset x=\"1.5\" y=\"-2\" z=\"0.5\" a=\"0\" b=\"0\" c=\"10\"/>" } };
const QList<QPair<QString, QString>> ExtraTriggers = { { "<trigger>",
    "<trigger>\n"
    "        <t name=\"Pulse\" keytype=\"list\">\n"
    "            <key name=\"Twice\" value=\"0\" gcode=\"M3S1000;M3S0\"/>\n"
    "        </t>\n"
    "        <t name=\"Laser\" keytype=\"value\"/>" } };

TeachPoint pose(int mode, int motion, float pause = 0)
{
    TeachPoint p;
    p.mode = uint(mode);
    p.motion = motion;
    const float axes[6] = { 10, 20, 30, 40, 50, 60 };
    std::copy(axes, axes + 6, p.values);
    p.values[6] = 2000;
    p.values[7] = pause;
    p.trigger = QStringLiteral("None");
    p.accessory = QStringLiteral("None");
    return p;
}

TeachPoint with(TeachPoint p, const QString& trigger, const QString& value,
    const QString& accessory = QStringLiteral("None"), const QStringList& accessoryValues = {})
{
    p.trigger = trigger;
    p.triggerValue = value;
    p.accessory = accessory;
    p.accessoryValues = accessoryValues;
    return p;
}

// The motion line of pose() with the offsets above.
QByteArray moved(const char* prefix)
{
    return QByteArray(prefix) + " X11.50 Y18.00 Z30.50 A40.00 B50.00 C70.00 F2000.00";
}

// The motion line of a row of rowsAt().
QByteArray rowLine(int x)
{
    return QString::asprintf("M21 G90 G00 X%d.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00", x)
        .toUtf8();
}

}

class TestTeachPlayer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowFormsSendTheirLines_data();
    void rowFormsSendTheirLines();
    void heldOkHoldsEverythingButThePauseLine();
    void stopWhileWaitingSendsOnlyTheQuery();
    void stopRequestEndsTheRunAtTheWaitingOrNextStep();
    void stopRequestAtAnyMomentEndsEveryRepetition();
    void receivedStopWordEndsTheRun_data();
    void receivedStopWordEndsTheRun();
    void hangUpEndsTheRunWithTheRowSelected();
    void repeatCountSetsTheNumberOfRuns_data();
    void repeatCountSetsTheNumberOfRuns();
    void laterRepetitionWaitsForTheRunsOwnLastAnswer_data();
    void laterRepetitionWaitsForTheRunsOwnLastAnswer();
    void runWithThePortClosedEndsAtOnceSayingWhy();
    void stepPlaysTheCurrentRowOnly();
    void emptyTableStopsAtTheFirstTick();
    void messyRepliesStillPaceTheRun();
    void stopThenRunAtOnceWaitsForEachLinesOwnOk();
    void newRunWaitsForEveryAnswerOwed_data();
    void newRunWaitsForEveryAnswerOwed();
    void boundRunsOutAndTheRunDoesNotStart();
    void stopEndsTheWaitForOwedAnswers();
    void arrivalAfterStopIsPolledOnceASecondUntilIdle_data();
    void arrivalAfterStopIsPolledOnceASecondUntilIdle();
    void reportsThatOthersAskedForStartNoPoll();

private:
    WndTeach* page() const { return m_bench->page(); }
    QTableWidget* table() const { return page()->form()->tableWidget; }
    // Rows that play at X = 1, 2, 3 ... (the offsets cancelled) in joint mode, without
    // triggers or pauses.
    void rowsAt(int count);
    bool openLink();
    // Pumps events until the device has received count lines in all.
    bool arrived(int count, int ms = WaitBoundMs);
    // Runs action once the device has received line, from inside whatever wait is running
    // (Run's repeat loop blocks the click that starts it).
    void when(const QByteArray& line, const std::function<void()>& action);
    bool stopped(int ms = WaitBoundMs);
    // Sends a marker line through the link and waits until the device has it: the lines the
    // device received before it are everything the page wrote until then.
    Lines linesBeforeMarker();
    // Runs the table, stops it while the second row's answer is owed (the device keeps it),
    // and answers the index of the stopped run's last line in log.
    void runAndStopWhileOwed(HandshakeLog& log);
    QString notice() const;

    std::unique_ptr<TeachBench> m_bench;
    std::unique_ptr<SimDevice> m_device;
    QTimer m_watch;
};

void TestTeachPlayer::initTestCase() { g_QSerial.init(); }

void TestTeachPlayer::init()
{
    m_bench.reset(new TeachBench());
    for (const char* machine : { "Kelvary", "Q6", "Brix3" }) {
        QVERIFY(m_bench->app().replaceInFile(QStringLiteral("res/%1/Angle.xml").arg(machine),
            OffsetPanel));
    }
    QVERIFY(m_bench->app().replaceInFile(QStringLiteral("res/Kelvary/Base.xml"), ExtraTriggers));
    QVERIFY(m_bench->setFamily(6));
    m_device.reset(new SimDevice(SimDevice::Kelvary));
    QVERIFY2(m_device->start(), qPrintable(m_device->errorString()));
    QVERIFY(openLink());
}

void TestTeachPlayer::cleanup()
{
    m_watch.stop();
    m_watch.disconnect();
    if (page() && page()->isRunning())
        page()->requestStop();
    QTRY_VERIFY_WITH_TIMEOUT(!page() || !page()->isRunning(), WaitBoundMs);
    g_QSerial.close();
    m_device.reset();
    m_bench.reset();
}

bool TestTeachPlayer::openLink()
{
    qputenv("ROVANA_EXTRA_PORTS", m_device->portPath().toUtf8());
    return g_QSerial.open(m_device->portPath(), 115200);
}

void TestTeachPlayer::rowsAt(int count)
{
    for (int i = 1; i <= count; ++i) {
        TeachPoint p = pose(0, 0);
        const float axes[6] = { float(i) - 1.5f, 2, -0.5f, 0, 0, -10 };
        std::copy(axes, axes + 6, p.values);
        page()->appendRow(p);
    }
}

bool TestTeachPlayer::arrived(int count, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (m_device->receivedLines().size() < count && clock.elapsed() < ms)
        QTest::qWait(5);
    return m_device->receivedLines().size() >= count;
}

void TestTeachPlayer::when(const QByteArray& line, const std::function<void()>& action)
{
    m_watch.disconnect();
    m_watch.setInterval(5);
    QElapsedTimer* clock = new QElapsedTimer();
    clock->start();
    connect(&m_watch, &QTimer::timeout, this, [this, line, action, clock] {
        const bool seen = m_device->receivedLines().contains(line);
        if (!seen && clock->elapsed() < 10000)
            return;
        m_watch.stop();
        delete clock;
        if (seen)
            action();
        else
            page()->requestStop(); // never hang the test on a line that did not come
    });
    m_watch.start();
}

bool TestTeachPlayer::stopped(int ms) { return m_bench->waitStopped(ms); }

Lines TestTeachPlayer::linesBeforeMarker()
{
    const QByteArray marker = "M400";
    g_QSerial.send(QString::fromLatin1(marker));
    if (!received(*m_device, marker))
        return { "no marker" };
    const Lines lines = m_device->receivedLines();
    return lines.mid(0, lines.indexOf(marker));
}

void TestTeachPlayer::runAndStopWhileOwed(HandshakeLog& log)
{
    Q_UNUSED(log);
    rowsAt(3);
    m_device->setReply(rowLine(2), SimReply::silence());
    // Stop is clicked from inside whatever wait runs when the line arrives: the player's step
    // waits for the silenced answer in a loop of its own, which a wait of the test's would sit
    // under until that answer came.
    when(rowLine(2), [this] { page()->form()->BtnStop->click(); });
    page()->form()->BtnRun->click();
    QVERIFY(stopped());
    QVERIFY(received(*m_device, rowLine(2)));
    QCOMPARE(g_QSerial.owedAnswers().owed(), 1);
}

QString TestTeachPlayer::notice() const
{
    auto* label = page()->findChild<QLabel*>(QStringLiteral("labelPlayerNotice"));
    return label && !label->isHidden() ? label->text() : QString();
}

void TestTeachPlayer::rowFormsSendTheirLines_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<TeachPoint>("point");
    QTest::addColumn<Lines>("lines");

    const QString none = QStringLiteral("None");
    QTest::newRow("MOVJ joint") << 6 << pose(0, 0) << Lines { moved("M21 G90 G00") };
    QTest::newRow("MOVL joint") << 6 << pose(0, 1) << Lines { moved("M21 G90 G01") };
    QTest::newRow("JUMP joint") << 6 << pose(0, 2) << Lines { moved("M21 G90 G05") };
    QTest::newRow("MOVJ coordinate") << 6 << pose(1, 0) << Lines { moved("M20 G90 G00") };
    QTest::newRow("MOVL coordinate") << 6 << pose(1, 1) << Lines { moved("M20 G90 G01") };
    QTest::newRow("JUMP coordinate") << 6 << pose(1, 2) << Lines { moved("M20 G90 G05") };
    QTest::newRow("four-axis arm: six axis words")
        << 4 << pose(0, 0) << Lines { moved("M21 G90 G00") };
    QTest::newRow("three-axis arm: six axis words")
        << 3 << pose(1, 1) << Lines { moved("M20 G90 G01") };
    QTest::newRow("list trigger with ';' and a conveyor move")
        << 6
        << with(pose(0, 0), "Pulse", "Twice", "Conveyor", { "Relative", " 10 ", "100" })
        << Lines { moved("M21 G90 G00"), "M3S1000", "M3S0", "G01G91D10F100" };
    QTest::newRow("shipped trigger, absolute conveyor move, pause")
        << 6 << with(pose(0, 0, 3), "Gripper", "Off", "Conveyor", { "Absolute", "-20", "50" })
        << Lines { moved("M21 G90 G00"), "M3S60", "G01G90D-20F50", "G4 P3" };
    QTest::newRow("slider move alone")
        << 6 << with(pose(0, 0), none, QString(), "Slider", { QString(), "-5", "300" })
        << Lines { moved("M21 G90 G00"), "G01G90D-5F300" };
    QTest::newRow("trigger without commands drops the accessory, not the pause")
        << 6 << with(pose(0, 0, 2), "Laser", "7", "Slider", { QString(), "5", "300" })
        << Lines { moved("M21 G90 G00"), "G4 P2" };
    QTest::newRow("pause 0 sends no pause line") << 6 << pose(0, 0, 0)
                                                 << Lines { moved("M21 G90 G00") };
}

void TestTeachPlayer::rowFormsSendTheirLines()
{
    QFETCH(int, family);
    QFETCH(TeachPoint, point);
    QFETCH(Lines, lines);
    if (family != 6)
        QVERIFY(m_bench->setFamily(family));
    page()->appendRow(point);
    page()->appendRow(pose(0, 0)); // the handshake must carry the run on to a second row
    m_device->clearReceived();
    page()->form()->BtnRun->click();
    QVERIFY(stopped());
    const Lines expected = lines + Lines { moved("M21 G90 G00"), "?" };
    QVERIFY(arrived(expected.size()));
    QCOMPARE(m_device->receivedLines(), expected);
}

void TestTeachPlayer::heldOkHoldsEverythingButThePauseLine()
{
    rowsAt(2);
    page()->writeRow(with(pose(0, 0, 1), "SuctionCup", "On"), 0);
    m_device->setReply(moved("M21 G90 G00"), SimReply::silence());
    m_device->setReply("M3S1000", SimReply::silence());
    m_device->setReply("G4 P1", SimReply::silence());
    // The player waits inside the tick, so the test acts from timers that fire in that wait:
    // ten ticks after each held line, look, then release one "ok".
    Lines afterMotion;
    Lines afterTrigger;
    Lines afterNextMotion;
    int stateWhileHeld = -1;
    when(moved("M21 G90 G00"), [&] {
        QTimer::singleShot(100, [&] {
            afterMotion = m_device->receivedLines();
            stateWhileHeld = page()->playState();
            when("M3S1000", [&] {
                QTimer::singleShot(100, [&] {
                    afterTrigger = m_device->receivedLines();
                    when(rowLine(2), [&] {
                        // The next row went out without the pause line's "ok", which is still
                        // owed; the device's answer to the row pays for the pause line, so the
                        // run ends only once the late "ok" comes.
                        QTimer::singleShot(100, [&] {
                            afterNextMotion = m_device->receivedLines();
                            m_device->write("ok\r\n");
                        });
                    });
                    m_device->write("ok\r\n");
                });
            });
            m_device->write("ok\r\n");
        });
    });
    page()->form()->BtnRun->click();
    QVERIFY(stopped());
    QCOMPARE(afterMotion, Lines { moved("M21 G90 G00") });
    QCOMPARE(stateWhileHeld, int(PlayAwaitingOk));
    // The pause line follows the trigger at once; the next row waits for the trigger's "ok"
    // only, never for the pause line's.
    QCOMPARE(afterTrigger, (Lines { moved("M21 G90 G00"), "M3S1000", "G4 P1" }));
    QCOMPARE(afterNextMotion, (Lines { moved("M21 G90 G00"), "M3S1000", "G4 P1", rowLine(2) }));
    QVERIFY(arrived(5));
    QCOMPARE(m_device->receivedLines(),
        (Lines { moved("M21 G90 G00"), "M3S1000", "G4 P1", rowLine(2), "?" }));
}

// The waits below hold the first row's line: an "ok" from an earlier line, late under load,
// would otherwise acknowledge the held one and let the run go on (the handshake counts "ok"s,
// it does not pair them with lines).

void TestTeachPlayer::stopWhileWaitingSendsOnlyTheQuery()
{
    rowsAt(3);
    page()->form()->lineEditRepeatValue->setText(QStringLiteral("5"));
    m_device->setReply(rowLine(1), SimReply::silence());
    when(rowLine(1), [this] {
        QVERIFY(!page()->form()->BtnStop->isHidden());
        page()->form()->BtnStop->click();
    });
    page()->form()->BtnRun->click(); // returns once Stop has ended the repeat loop

    QVERIFY(!page()->isRunning());
    QVERIFY(!page()->form()->BtnRun->isHidden());
    QVERIFY(page()->form()->BtnStop->isHidden());
    QVERIFY(arrived(2));
    m_device->write("ok\r\n"); // late: acknowledges nothing any more
    QTRY_COMPARE_WITH_TIMEOUT(g_QSerial.owedAnswers().owed(), 0, WaitBoundMs);
    QCOMPARE(linesBeforeMarker(), (Lines { rowLine(1), "?" }));
    QCOMPARE(page()->playState(), int(PlayStopped));
}

void TestTeachPlayer::stopRequestEndsTheRunAtTheWaitingOrNextStep()
{
    // The main window's STOP (and its closing) ask the page to stop; the row where it stopped
    // is selected and no further repetition starts.
    rowsAt(3);
    table()->setCurrentCell(2, 0);
    page()->form()->lineEditRepeatValue->setText(QStringLiteral("2"));
    m_device->setReply(rowLine(1), SimReply::silence());
    when(rowLine(1), [this] { page()->requestStop(); });
    page()->form()->BtnRun->click();
    QVERIFY(!page()->isRunning());
    QCOMPARE(table()->currentRow(), 0);
    QCOMPARE(linesBeforeMarker(), (Lines { rowLine(1), "?" }));
    // The kept answer comes, so that the next run need not wait for it.
    m_device->write("ok\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(g_QSerial.owedAnswers().owed(), 0, WaitBoundMs);

    // With no step waiting, the next tick's step stops the run.
    m_device->clearReceived();
    m_device->removeReply(rowLine(1));
    table()->setCurrentCell(2, 0);
    page()->form()->lineEditRepeatValue->setText(QStringLiteral("1"));
    page()->form()->BtnRun->click();
    page()->requestStop();
    QVERIFY(stopped());
    QCOMPARE(linesBeforeMarker(), (Lines { rowLine(1), "?" }));
    QCOMPARE(table()->currentRow(), 0);
}

void TestTeachPlayer::stopRequestAtAnyMomentEndsEveryRepetition()
{
    // The STOP may come while a step waits, between two ticks, or after a repetition's last
    // step and before the tick that ends it: the program ends there every time. The moments
    // vary from try to try; the repetitions would run on to the end if one moment lost it.
    rowsAt(1);
    page()->form()->lineEditRepeatValue->setText(QStringLiteral("60"));
    for (int attempt = 0; attempt < 10; ++attempt) {
        m_device->clearReceived();
        int atStop = -1;
        QTimer::singleShot(20 + 7 * attempt, this, [&] {
            atStop = m_device->receivedLines().size();
            page()->requestStop();
        });
        page()->form()->BtnRun->click();
        QVERIFY(stopped());
        QVERIFY(atStop >= 0);
        // At most the line under way, its repetition's query and the stop's query follow.
        const int all = linesBeforeMarker().size();
        QVERIFY2(all <= atStop + 3,
            qPrintable(QStringLiteral("try %1: %2 lines at the stop, %3 in all")
                           .arg(attempt)
                           .arg(atStop)
                           .arg(all)));
    }
}

void TestTeachPlayer::receivedStopWordEndsTheRun_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("ends");
    for (const char* word : { "error:22", "Locked", "ALARM: limit triggered", "OUT OF WORKSPACE",
             "Undefined feed", "homing fail", "Using reset", "Soft limit" })
        QTest::newRow(word) << QByteArray(word) << true;
    QTest::newRow("Error with a capital letter is no stop word") << QByteArray("Error 5") << false;
}

void TestTeachPlayer::receivedStopWordEndsTheRun()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, ends);
    rowsAt(3);
    table()->setCurrentCell(2, 0);
    page()->form()->lineEditRepeatValue->setText(QStringLiteral("2"));
    m_device->setReply(
        rowLine(1), ends ? SimReply::lines({ reply }) : SimReply::lines({ reply, "ok" }));
    page()->form()->BtnRun->click();
    QVERIFY(stopped());
    const Lines oneRun = { rowLine(1), rowLine(2), rowLine(3), "?" };
    const Lines expected = ends ? Lines { rowLine(1), "?" } : oneRun + oneRun;
    QCOMPARE(linesBeforeMarker(), expected);
    if (ends)
        QCOMPARE(table()->currentRow(), 0);
}

void TestTeachPlayer::hangUpEndsTheRunWithTheRowSelected()
{
    rowsAt(3);
    table()->setCurrentCell(2, 0);
    m_device->setReply(rowLine(1), SimReply { {}, 0, 0, true });
    page()->form()->BtnRun->click();
    QVERIFY(stopped());
    QCOMPARE(table()->currentRow(), 0);
    QVERIFY(!g_QSerial.isOpen());
    QCOMPARE(m_device->receivedLines(), Lines { rowLine(1) });
    QCOMPARE(notice(), OwedAnswers::endedText(ConversationEnd::Lost));
    // With the port gone a new run ends before it starts, and says why.
    page()->form()->BtnRun->click();
    QVERIFY(!page()->isRunning());
    QCOMPARE(notice(), OwedAnswers::endedText(ConversationEnd::Closed));
}

void TestTeachPlayer::repeatCountSetsTheNumberOfRuns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("runs");
    QTest::newRow("empty edit") << QString() << 1;
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("3") << "3" << 3;
    QTest::newRow("100") << "100" << 100;
}

void TestTeachPlayer::repeatCountSetsTheNumberOfRuns()
{
    QFETCH(QString, text);
    QFETCH(int, runs);
    rowsAt(1);
    page()->form()->lineEditRepeatValue->setText(text);
    page()->form()->BtnRun->click();
    QVERIFY(stopped());
    const Lines lines = linesBeforeMarker();
    QCOMPARE(lines.size(), 2 * runs);
    for (int i = 0; i < runs; ++i) {
        QCOMPARE(lines.at(2 * i), rowLine(1));
        QCOMPARE(lines.at(2 * i + 1), QByteArray("?"));
    }
}

void TestTeachPlayer::laterRepetitionWaitsForTheRunsOwnLastAnswer_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("the answer comes past the start's bound") << false;
    QTest::newRow("Stop during the wait") << true;
}

void TestTeachPlayer::laterRepetitionWaitsForTheRunsOwnLastAnswer()
{
    // The last row's pause line is sent without waiting for its answer, so a repetition ends
    // with it owed, and the next one waits for it: the arm may take long to find room for it.
    // That wait is the run's own, like a step's: the bound of a start that waits for another
    // sender's line does not end it, nor does the page blame such a line.
    QFETCH(bool, stop);
    rowsAt(2);
    TeachPoint last;
    QVERIFY(page()->readRow(1, last));
    last.values[7] = 1; // a second on the arm; the page spaces its steps by 1 ms
    page()->writeRow(last, 1);
    const QByteArray pause = "G4 P1";
    page()->form()->lineEditRepeatValue->setText(QStringLiteral("3"));
    m_device->setReplies(pause, { SimReply::silence(), SimReply::lines({ "ok" }) });
    const ScopedMs bound(OwedAnswers::startBoundMs(), 20);
    int runningInWait = -1;
    QString shownInWait;
    // The first repetition's end sends its status query; the next one is waiting by then.
    QObject scope; // the look goes with this test, however it ends
    when("?", [&] {
        QTimer::singleShot(300, &scope, [&] {
            runningInWait = page()->isRunning();
            shownInWait = notice();
            if (stop)
                page()->form()->BtnStop->click();
            else
                m_device->write("ok\r\n");
        });
    });
    page()->form()->BtnRun->click();
    QVERIFY(stopped());
    QCOMPARE(runningInWait, 1);
    QCOMPARE(shownInWait, QString());
    QCOMPARE(notice(), QString());
    const Lines oneRun = { rowLine(1), rowLine(2), pause, "?" };
    if (stop) {
        // Nothing of the next repetition went out: the stop's query follows.
        QCOMPARE(linesBeforeMarker(), oneRun + Lines { "?" });
    } else {
        QCOMPARE(linesBeforeMarker(), oneRun + oneRun + oneRun);
    }
}

void TestTeachPlayer::runWithThePortClosedEndsAtOnceSayingWhy()
{
    // However long ago the port closed, a run and a step end before anything is sent, and
    // say why; the run that was under way when the device went away says why too.
    rowsAt(3);
    g_QSerial.close();
    m_device->clearReceived();
    for (QToolButton* button : { page()->form()->BtnRun, page()->form()->BtnStepRun }) {
        table()->setCurrentCell(0, 0);
        button->click();
        QVERIFY(!page()->isRunning());
        QCOMPARE(notice(), OwedAnswers::endedText(ConversationEnd::Closed));
        QCOMPARE(table()->currentRow(), 0);
    }
    // The virtual robot answers without a device: its run plays.
    g_QSerial.startModbus(QStringLiteral("127.0.0.1"), 0, 1, 1, 1, 1);
    QSignalSpy sent(&g_QSerial, &QSerial::sigMessage);
    page()->form()->BtnRun->click();
    QVERIFY(stopped());
    g_QSerial.startModbus(QString(), 0, 1, 0, 1, 1);
    QCOMPARE(notice(), QString());
    Lines lines;
    for (const QList<QVariant>& message : sent) {
        if (message.value(0).toInt() == SerialSent)
            lines << message.value(1).toString().toLatin1();
    }
    QCOMPARE(lines, (Lines { rowLine(1), rowLine(2), rowLine(3), "?" }));
    QVERIFY(openLink());
    QCOMPARE(linesBeforeMarker(), Lines());
    // With the port open again the next run plays and clears the notice.
    m_device->clearReceived();
    page()->form()->BtnRun->click();
    QVERIFY(stopped());
    QCOMPARE(notice(), QString());
    QCOMPARE(linesBeforeMarker(), (Lines { rowLine(1), rowLine(2), rowLine(3), "?" }));
}

void TestTeachPlayer::stepPlaysTheCurrentRowOnly()
{
    rowsAt(3);
    page()->writeRow(with(pose(0, 0, 3), "SuctionCup", "Blow"), 1);
    table()->setCurrentCell(1, 2);
    page()->form()->BtnStepRun->click();
    QVERIFY(stopped());
    QCOMPARE(linesBeforeMarker(), (Lines { moved("M21 G90 G00"), "M3S500", "G4 P3", "?" }));
    QCOMPARE(table()->currentRow(), 2); // the selection moves on to the next row

    m_device->clearReceived();
    table()->setCurrentCell(-1, -1);
    page()->form()->BtnStepRun->click();
    QVERIFY(stopped());
    QCOMPARE(linesBeforeMarker(), Lines { "?" });
}

void TestTeachPlayer::emptyTableStopsAtTheFirstTick()
{
    page()->form()->lineEditRepeatValue->setText(QStringLiteral("3"));
    page()->form()->BtnRun->click();
    QVERIFY(stopped());
    QCOMPARE(linesBeforeMarker(), (Lines { "?", "?", "?" }));
}

void TestTeachPlayer::messyRepliesStillPaceTheRun()
{
    // An "ok" split across writes and preceded by garbage, and one answered twice: the player
    // goes on, every line arrives once and in order.
    rowsAt(3);
    const QByteArray first = rowLine(1);
    const QByteArray second = rowLine(2);
    const QByteArray third = rowLine(3);
    m_device->setReply(first, SimReply::raw({ "\x01\xff garb", "age\r\no", "k\r\n" }, 20));
    m_device->setReply(second, SimReply::lines({ "ok", "ok" }));
    page()->form()->BtnRun->click();
    QVERIFY(stopped());
    QCOMPARE(linesBeforeMarker(), (Lines { first, second, third, "?" }));
}

void TestTeachPlayer::stopThenRunAtOnceWaitsForEachLinesOwnOk()
{
    // A device that answers every line a second late: Stop while the second line's "ok" is
    // owed, Run again at once. That late "ok" answers the stopped run's line, never the new
    // run's first one: the new run starts once it has come, and every line waits for its own
    // answer, and so does the end of the run.
    rowsAt(5);
    m_device->setDefaultReply(SimReply::lines({ "ok" }, 1000));
    HandshakeLog log;
    page()->form()->BtnRun->click();
    QVERIFY(received(*m_device, rowLine(2)));
    QVERIFY(page()->isRunning());
    page()->form()->BtnStop->click();
    QVERIFY(!page()->isRunning());
    page()->form()->BtnRun->click();
    const int firstOfNewRun = log.indexOf(QString::fromUtf8(rowLine(1)), 1);
    QVERIFY(firstOfNewRun > 0);
    QVERIFY(stopped(30000));

    const Lines oneRun = { rowLine(1), rowLine(2), rowLine(3), rowLine(4), rowLine(5), "?" };
    QVERIFY(arrived(9, 15000));
    QCOMPARE(m_device->receivedLines(), (Lines { rowLine(1), rowLine(2), "?" } + oneRun));
    // Every line of the new run, and the query that ends it, goes out only once the device
    // has answered everything sent before it.
    const QStringList early = log.early(firstOfNewRun);
    QVERIFY2(early.isEmpty(), qPrintable(early.join(QStringLiteral("; "))));
    QCOMPARE(page()->playState(), int(PlayStopped));
}

void TestTeachPlayer::newRunWaitsForEveryAnswerOwed_data()
{
    QTest::addColumn<QString>("owedBy");
    // The stopped run's line, its answer late while the device reports Idle at once.
    QTest::newRow("stopped run, idle reports") << "stopped";
    QTest::newRow("jog line") << "jog";
    QTest::newRow("homing, three lines") << "homing";
}

void TestTeachPlayer::newRunWaitsForEveryAnswerOwed()
{
    QFETCH(QString, owedBy);
    HandshakeLog log;
    if (owedBy == QLatin1String("stopped")) {
        runAndStopWhileOwed(log);
        if (QTest::currentTestFailed())
            return;
        m_device->removeReply(rowLine(2));
    } else {
        rowsAt(3);
        const QString line = owedBy == QLatin1String("jog") ? QStringLiteral("G0 X7") : "$h";
        m_device->setReply(line.toUtf8(), SimReply::silence());
        QVERIFY(g_QSerial.send(line));
    }
    const int owed = g_QSerial.owedAnswers().owed();
    QVERIFY(owed > 0);
    const int before = log.sent().size();
    // The kept answer comes late; a status query sent meanwhile is answered Idle at once.
    QTimer::singleShot(100, [] { g_QSerial.send(QStringLiteral("?")); });
    QTimer::singleShot(700, this, [this] { m_device->write("ok\r\n"); });
    // What the page says while it waits: the stopped program's line, or one that no program
    // sent (a console's or a jog's line, homing).
    QString shownWhileWaiting;
    QTimer::singleShot(400, this, [&] { shownWhileWaiting = notice(); });
    page()->form()->BtnRun->click();
    QVERIFY(stopped());
    QCOMPARE(shownWhileWaiting,
        owedBy == QLatin1String("stopped") ? OwedAnswers::stoppedWaitingText()
                                           : OwedAnswers::othersWaitingText());
    const int first = log.indexOf(QString::fromUtf8(rowLine(1)), owedBy == "stopped" ? 1 : 0);
    QVERIFY(first >= before);
    QVERIFY2(log.early(first).isEmpty(), qPrintable(log.early(first).join(QStringLiteral("; "))));
    const Lines all = linesBeforeMarker();
    QCOMPARE(all.mid(all.size() - 4), (Lines { rowLine(1), rowLine(2), rowLine(3), "?" }));
    QCOMPARE(notice(), QString());
}

void TestTeachPlayer::boundRunsOutAndTheRunDoesNotStart()
{
    HandshakeLog log;
    runAndStopWhileOwed(log);
    const int saved = OwedAnswers::startBoundMs();
    OwedAnswers::startBoundMs() = 300;
    page()->form()->BtnRun->click();
    OwedAnswers::startBoundMs() = saved;
    QVERIFY(stopped());
    QCOMPARE(notice(), OwedAnswers::stoppedTimedOutText());
    // Nothing of the new run went out: the stopped one's lines, its query and the query of
    // the run that did not start.
    QCOMPARE(linesBeforeMarker(), (Lines { rowLine(1), rowLine(2), "?", "?" }));
}

void TestTeachPlayer::stopEndsTheWaitForOwedAnswers()
{
    HandshakeLog log;
    runAndStopWhileOwed(log);
    QString shownWhileWaiting;
    QTimer::singleShot(100, this, [&] {
        shownWhileWaiting = notice();
        page()->form()->BtnStop->click();
    });
    QElapsedTimer clock;
    clock.start();
    page()->form()->BtnRun->click();
    QVERIFY(stopped());
    QVERIFY(clock.elapsed() < OwedAnswers::DefaultStartBoundMs);
    QCOMPARE(shownWhileWaiting, OwedAnswers::stoppedWaitingText());
    QCOMPARE(notice(), QString());
    QCOMPARE(linesBeforeMarker(), (Lines { rowLine(1), rowLine(2), "?", "?" }));
}

void TestTeachPlayer::arrivalAfterStopIsPolledOnceASecondUntilIdle_data()
{
    QTest::addColumn<QByteArray>("state");
    QTest::newRow("running") << QByteArray("Run");
    // PAUSE: the arm holds in the middle of its moves, which CONTINUE runs.
    QTest::newRow("held") << QByteArray("Hold");
}

void TestTeachPlayer::arrivalAfterStopIsPolledOnceASecondUntilIdle()
{
    QFETCH(QByteArray, state);
    SimStatus moving;
    moving.state = state;
    m_device->setStatus(moving);
    rowsAt(1);
    // The window keeps working during the second before the query is repeated: a timer due
    // 50 ms after the first report of the moving arm runs before the repeated query goes out.
    int queriesWhenTimerRan = -1;
    QElapsedTimer clock;
    QList<qint64> queriesAt;
    // Both go with this scope, whatever ends the test.
    QObject scope;
    QTimer probe;
    probe.setSingleShot(true);
    connect(&probe, &QTimer::timeout, &scope,
        [&] { queriesWhenTimerRan = m_device->receivedLines().count("?"); });
    connect(&g_QSerial, &QSerial::sigMessage, &scope, [&](int type, const QString& text) {
        if (type == SerialSent && text == QLatin1String("?"))
            queriesAt << clock.elapsed();
        if (type == SerialReceived && text.contains('<' + QString::fromLatin1(state) + ',')
            && !probe.isActive() && queriesWhenTimerRan == -1)
            probe.start(50);
    });
    clock.start();
    page()->form()->BtnRun->click();
    QVERIFY(stopped());
    QVERIFY(arrived(4)); // the motion line, the stop's query and two more
    QCOMPARE(queriesWhenTimerRan, 1);
    QVERIFY(queriesAt.size() >= 3);
    QVERIFY2(queriesAt.at(1) - queriesAt.at(0) >= 950 && queriesAt.at(2) - queriesAt.at(1) >= 950,
        "the query was repeated sooner than once a second");
    // An "ok" now leaves the stopped player stopped.
    m_device->write("ok\r\n");
    QVERIFY(arrived(5));
    QCOMPARE(page()->playState(), int(PlayStopped));

    m_device->setStatus(SimStatus());
    const int afterIdle = m_device->receivedLines().size() + 1; // one query may be on its way
    QTest::qWait(2300);
    QVERIFY(m_device->receivedLines().size() <= afterIdle);
    for (const QByteArray& line : m_device->receivedLines().mid(1))
        QCOMPARE(line, QByteArray("?"));
}

void TestTeachPlayer::reportsThatOthersAskedForStartNoPoll()
{
    // The run ends with the arm idle: its one query is answered and the poll is over.
    rowsAt(1);
    page()->form()->BtnRun->click();
    QVERIFY(stopped());
    QVERIFY(arrived(2));
    QCOMPARE(m_device->receivedLines(), (Lines { rowLine(1), "?" }));
    // Another page moves the arm and asks for its status: the player adds no query of its own,
    // neither at once nor a second later.
    SimStatus moving;
    moving.state = "Run";
    m_device->setStatus(moving);
    for (int i = 0; i < 3; ++i)
        QVERIFY(g_QSerial.send(QStringLiteral("?")));
    QVERIFY(received(*m_device, "?", 4));
    QVERIFY(!received(*m_device, "?", 5, 1500));
    QCOMPARE(page()->playState(), int(PlayStopped));
}

QTEST_MAIN(TestTeachPlayer)
#include "tst_teachplayer.moc"
