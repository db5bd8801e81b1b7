// The link's one record of the answers the device owes: the record alone over tables of what
// was written and read, then the link feeding it against the simulated device on a pty.
#include <QtTest>

#include "core/owedanswers.h"
#include "core/qserial.h"
#include "tests/support/simdevice.h"
#include "tests/support/testwaits.h"

namespace {

// One step of a sequence: "w:<text>" the link writes text (line feeds split it; "\\n" in the
// table), "r:<line>" it reads one line, "forget" the port was opened or closed, "nw:<text>" a
// counted write failed, "id" the device identified itself, "q" a quiet window passes without an
// answer (as the link's clock sees it). As the link does, after each step it writes the stop's
// marker when one is due (a burst is over at once here). A sequence runs at once otherwise: a
// window stays open through it. The link keeps back the lines written while the record holds;
// the record does not care whether they are out, but no answer of theirs comes meanwhile.
struct Outcome {
    QList<quint64> written; // the number each "w:" step answered
    QList<quint64> paid; // the number each "r:" step answered
    QList<int> markedAfter; // the steps after which a marker went out, from 0
    int owed = 0;
};

struct QuickClock {
    QuickClock()
        : delay(OwedAnswers::markerDelayMs())
        , quiet(OwedAnswers::settleQuietMs())
    {
        OwedAnswers::markerDelayMs() = 0;
        OwedAnswers::settleQuietMs() = 40;
    }
    ~QuickClock()
    {
        OwedAnswers::markerDelayMs() = delay;
        OwedAnswers::settleQuietMs() = quiet;
    }
    const int delay;
    const int quiet;
};

Outcome play(const QStringList& steps)
{
    const QuickClock clock;
    OwedAnswers record;
    Outcome out;
    for (int i = 0; i < steps.size(); ++i) {
        const QString& step = steps.at(i);
        if (step.startsWith(QLatin1String("w:")))
            out.written << record.written(step.mid(2));
        else if (step == QLatin1String("id"))
            record.identified();
        else if (step == QLatin1String("q")) {
            QTest::qWait(OwedAnswers::settleQuietMs() + 10);
            record.expire();
        } else if (step.startsWith(QLatin1String("nw:")))
            record.notWritten(step.mid(3));
        else if (step.startsWith(QLatin1String("r:")))
            out.paid << record.received(step.mid(2)).line;
        else if (step == QLatin1String("forget"))
            record.forget(ConversationEnd::Reopened);
        if (record.markerDue() && !record.takeMarker().isEmpty())
            out.markedAfter << i;
    }
    out.owed = record.owed();
    return out;
}

// An identified device stopped, and its marker given up: no answer came within the bound.
bool giveUpMarker(OwedAnswers& record)
{
    record.identified();
    record.written(QStringLiteral("%"));
    if (record.takeMarker() != OwedAnswers::markerLine())
        return false;
    return QTest::qWaitFor(
        [&] {
            record.expire();
            return !record.holding();
        },
        WaitBoundMs);
}

// A link of its own on the device's port, as the tests of the link below use it.
bool openLink(QSerial& serial, const SimDevice& device)
{
    qputenv("ROVANA_EXTRA_PORTS", device.portPath().toUtf8());
    QSerial::timing().settleMs = 0;
    serial.init();
    serial.portEnumerator()->blockSignals(true);
    return serial.open(device.portPath(), 115200);
}

} // namespace

class TestOwedAnswers : public QObject {
    Q_OBJECT

private slots:
    void pairsAnswersWithLines_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<quint64>>("written");
        QTest::addColumn<QList<quint64>>("paid");
        QTest::addColumn<int>("owed");
        using L = QList<quint64>;
        QTest::newRow("each answer pays the oldest line")
            << QStringList { "w:G0 X1", "w:G0 X2", "r:ok", "w:G0 X3", "r:ok", "r:ok" }
            << L { 1, 2, 3 } << L { 1, 2, 3 } << 0;
        QTest::newRow("an error reply stands in for an ok")
            << QStringList { "w:G0 X1", "w:G0 X2", "r:Error:E118 OUT OF WORKSPACE", "r:error:9" }
            << L { 1, 2 } << L { 1, 2 } << 0;
        QTest::newRow("a late answer pays the stopped line, not the next one")
            << QStringList { "w:G0 X1", "w:G0 X2", "r:ok" } << L { 1, 2 } << L { 1 } << 1;
        QTest::newRow("an answer nothing is owed for pays nothing")
            << QStringList { "r:ok", "w:G0 X1", "r:ok" } << L { 1 } << L { 0, 1 } << 0;
        QTest::newRow("status reports, echoes and other lines pay nothing")
            << QStringList { "w:G0 X1", "r:<Idle,J:0,0,0,0,0,0,0,P:0,0,0,0,0,0,I:0,O:0,M:0>",
                   "r:homing moving", "r:$101=5", "r:ok" }
            << L { 1 } << L { 0, 0, 0, 1 } << 0;
        QTest::newRow("lines of one write each owe one; empty lines none")
            << QStringList { "w:G0 X1\n \nG0 X2", "w:G4 P1\n\nG0 X3\r\n\r", "r:ok", "r:ok",
                   "r:ok", "r:ok" }
            << L { 3, 5 } << L { 1, 2, 3, 4 } << 1;
        // A stop takes a number of its own, settled at once: what answers beyond the lines it
        // dropped is its.
        QTest::newRow("the controls ! ~ %, questions and the box's reads owe nothing")
            << QStringList { "w:?", "w:!", "w:~", "w:%", "q", "w: ?", "w:o162?", "w:O163=?",
                   "w:o110", "w:o114prog", "w:G0 X1", "r:ok" }
            << L { 0, 0, 0, 0, 0, 0, 0, 0, 0, 2 } << L { 2 } << 0;
        QTest::newRow("the box's writes each owe one")
            << QStringList { "w:o120prog", "w:O132=1", "w:o121", "r:ok", "r:error:busy", "r:ok" }
            << L { 1, 2, 3 } << L { 1, 2, 3 } << 0;
        // Answers on their way at a stop pay the lines it dropped, then the stop itself.
        QTest::newRow("a stop settles every line; answers on their way pay the dropped ones")
            << QStringList { "w:G0 X1", "w:G0 X2", "w:G0 X3", "w:%", "r:ok", "r:error:9", "q",
                   "w:G0 X4", "r:ok" }
            << L { 1, 2, 3, 0, 5 } << L { 1, 2, 5 } << 0;
        QTest::newRow("a stray ok puts pairing one line ahead until a stop") << QStringList {
            "w:G0 X1", "w:G0 X2", "r:ok", "r:ok", "w:%", "r:ok", "q", "w:G0 X3", "r:ok"
        } << L { 1, 2, 0, 4 } << L { 1, 2, 3, 4 } << 0;
        QTest::newRow("a missing ok is settled by a stop")
            << QStringList { "w:G0 X1", "w:G0 X2", "r:ok", "w:%", "q", "w:G0 X3", "r:ok" }
            << L { 1, 2, 0, 4 } << L { 1, 4 } << 0;
        QTest::newRow("the banner forgets what was owed")
            << QStringList { "w:G0 X1", "w:G0 X2", "r:ROVANA Robot V2", "w:G0 X3", "r:ok" }
            << L { 1, 2, 3 } << L { 0, 3 } << 0;
        QTest::newRow("a reopened port forgets what was owed")
            << QStringList { "w:G0 X1", "forget", "w:G0 X2", "r:ok", "r:ok" } << L { 1, 2 }
            << L { 2, 0 } << 0;
        QTest::newRow("a failed write owes nothing")
            << QStringList { "w:G0 X1", "w:G0 X2\nG0 X3", "nw:G0 X2\nG0 X3", "r:ok", "r:ok" }
            << L { 1, 3 } << L { 1, 0 } << 0;
    }

    void pairsAnswersWithLines()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<quint64>, written);
        QFETCH(QList<quint64>, paid);
        QFETCH(int, owed);
        for (QString& s : steps)
            s.replace(QLatin1String("\\n"), QLatin1String("\n"));
        const Outcome out = play(steps);
        QCOMPARE(out.written, written);
        QCOMPARE(out.paid, paid);
        QCOMPARE(out.owed, owed);
    }

    // After a stop, on a device that identified itself, the link writes a marker once the burst
    // of stops is over: every answer before the marker's (its model tag and "ok", in either
    // order, or on one line) is the stopped run's, however late, and lines written meanwhile
    // pair after it. The marker's answer is the stop's.
    void markerEndsTheStoppedConversation_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<quint64>>("paid");
        QTest::addColumn<QList<int>>("markedAfter");
        using L = QList<quint64>;
        using M = QList<int>;
        QTest::newRow("late answers of dropped lines pay nothing later") << QStringList { "id",
            "w:G0 X1", "w:G0 X2", "w:%", "w:G0 X4", "r:ok", "r:ok", "r:Kelvary,V1.2", "r:ok",
            "r:ok" } << L { 1, 2, 3, 3, 4 } << M { 3 };
        // A refusal while the marker is awaited may be a dropped line's: the marker goes out
        // once more, and the first one's answer, right behind, pays nothing.
        QTest::newRow("a dropped line's refusal asks for the marker again") << QStringList { "id",
            "w:G0 X1", "w:G0 X2", "w:%", "w:G0 X4", "r:ok", "r:error:9", "r:Kelvary,V1.2", "r:ok",
            "r:Kelvary,V1.2", "r:ok", "r:ok" } << L { 1, 2, 3, 3, 3, 3, 4 } << M { 3, 6 };
        QTest::newRow("a marker refused twice is given up") << QStringList { "id", "w:G0 X1", "w:%",
            "w:G0 X3", "r:ok", "r:error:8", "r:error:8", "q", "r:ok" }
                                                            << L { 1, 2, 2, 3 } << M { 2, 5 };
        QTest::newRow("the stop's own late answer, then tag and ok on one line") << QStringList {
            "id", "w:G0 X1", "w:%", "w:G0 X3", "r:ok", "r:ok", "r:Kelvary,V1.2 ok", "r:ok"
        } << L { 1, 2, 2, 3 } << M { 2 };
        // The tag ends the wait whatever the order: its "ok" right behind it, or a quiet window
        // when it came first. The order the device answered an earlier "$v" in decides nothing.
        QTest::newRow("ok before the tag: a quiet window ends the wait") << QStringList {
            "id", "w:G0 X1", "w:%", "w:G0 X3", "r:ok", "r:ok", "r:Kelvary,V1.2", "q", "r:ok"
        } << L { 1, 2, 2, 3 } << M { 2 };
        QTest::newRow("tag first on identifying, ok first on the marker")
            << QStringList { "w:$v", "r:Q6,V3.0", "r:ok", "w:%", "w:G0 X3", "r:ok", "r:Q6,V3.0",
                   "q", "r:ok" }
            << L { 0, 1, 2, 2, 3 } << M { 3 };
        QTest::newRow("ok first on identifying, tag first on the marker")
            << QStringList { "w:$v", "r:ok", "r:Q6,V3.0", "w:%", "w:G0 X3", "r:Q6,V3.0", "r:ok",
                   "r:ok" }
            << L { 1, 0, 2, 2, 3 } << M { 3 };
        QTest::newRow("a repeated identification before the stop")
            << QStringList { "w:$v", "r:Kelvary,V1.2", "r:ok", "r:Kelvary,V1.2", "r:ok", "w:%",
                   "w:G0 X3", "r:Kelvary,V1.2", "r:ok", "r:ok" }
            << L { 0, 1, 0, 0, 2, 2, 3 } << M { 5 };
        // The window's own "$v", owed at the stop, answers before the marker: its tag ends the
        // wait, and the marker's answer right behind it pays nothing.
        QTest::newRow("an identification owed at the stop answers before the marker")
            << QStringList { "id", "w:$v", "w:%", "w:G0 X3", "r:Kelvary,V1.2", "r:ok",
                   "r:Kelvary,V1.2", "r:ok", "r:ok" }
            << L { 2, 2, 2, 2, 3 } << M { 2 };
        // Reports that hold an error word but answer no line give nothing up; the marker is
        // answered after them.
        QTest::newRow("alarm reports while the marker is awaited") << QStringList { "id",
            "w:G0 X1", "w:%", "w:G0 X3", "r:Soft limit triggered", "r:ALARM: Locked",
            "r:Kelvary,V1.2", "r:ok", "r:ok" } << L { 1, 2, 2, 2, 3 } << M { 2 };
        // The second stop dropped the first marker, still in the device's input behind a dwell:
        // one marker answer comes, and after a quiet window lines pair again.
        QTest::newRow("a second stop drops the marker awaited") << QStringList { "id", "w:G0 X1",
            "w:%", "w:G0 X3", "w:%", "w:G0 X5", "r:ok", "r:Kelvary,V1.2", "r:ok", "q", "r:ok" }
                                                                << L { 1, 4, 4, 5 } << M { 2, 4 };
        // The device had taken it: its answer, and then the second one's, which pays nothing.
        QTest::newRow("a second stop, both markers answered") << QStringList { "id", "w:G0 X1",
            "w:%", "w:G0 X3", "w:%", "w:G0 X5", "r:ok", "r:Kelvary,V1.2", "r:ok", "r:Kelvary,V1.2",
            "r:ok", "r:ok" } << L { 1, 4, 4, 4, 4, 5 } << M { 2, 4 };
        // An arm that answers "%" with "ok": the second stop's "ok" comes between the two
        // markers' answers and is no marker's. The window closes on the last marker's tag only
        // with an "ok" on its line or behind it, so that "ok" pays nothing; where the "ok"s came
        // before the tags, the quiet closes it.
        QTest::newRow("a second stop answered, both markers answered, tag first") << QStringList {
            "id", "w:G0 X1", "w:%", "w:%", "w:G0 X5", "r:ok", "r:ok", "r:Kelvary,V1.2", "r:ok",
            "r:ok", "r:Kelvary,V1.2", "r:ok", "r:ok" } << L { 1, 3, 3, 3, 3, 3, 3, 4 } << M { 2, 3 };
        QTest::newRow("a second stop answered, the first marker's answer in the window")
            << QStringList { "id", "w:G0 X1", "w:%", "w:%", "w:G0 X5", "r:Kelvary,V1.2", "r:ok",
                   "r:ok", "r:Kelvary,V1.2", "r:ok", "r:ok" }
            << L { 3, 3, 3, 3, 3, 4 } << M { 2, 3 };
        QTest::newRow("a second stop answered, both markers answered on one line each")
            << QStringList { "id", "w:G0 X1", "w:%", "w:%", "w:G0 X5", "r:ok", "r:ok",
                   "r:Kelvary,V1.2 ok", "r:ok", "r:Kelvary,V1.2 ok", "r:ok" }
            << L { 1, 3, 3, 3, 3, 4 } << M { 2, 3 };
        QTest::newRow("a second stop answered, both markers answered ok first")
            << QStringList { "id", "w:G0 X1", "w:%", "w:%", "w:G0 X5", "r:ok", "r:ok", "r:ok",
                   "r:Kelvary,V1.2", "r:ok", "r:ok", "r:Kelvary,V1.2", "q", "r:ok" }
            << L { 1, 3, 3, 3, 3, 3, 3, 4 } << M { 2, 3 };
        // Each window after a stop counts its markers' answers afresh: with what the last one
        // saw kept, the later window would close on the second stop's "ok" and the last
        // marker's own "ok" would pay the line kept back meanwhile.
        QTest::newRow("two stops answered twice over: the second window starts afresh")
            << QStringList { "id", "w:G0 X1", "w:%", "w:%", "w:G0 X5", "r:ok", "r:ok",
                   "r:Kelvary,V1.2", "r:ok", "r:ok", "r:Kelvary,V1.2", "r:ok", "r:ok", "w:%",
                   "w:%", "w:G0 X8", "r:ok", "r:ok", "r:Kelvary,V1.2", "r:ok", "r:ok",
                   "r:Kelvary,V1.2", "r:ok", "r:ok" }
            << L { 1, 3, 3, 3, 3, 3, 3, 4, 6, 6, 6, 6, 6, 6, 6, 7 } << M { 2, 3, 13, 14 };
        QTest::newRow("three stops answered, three markers answered, tag first")
            << QStringList { "id", "w:G0 X1", "w:%", "w:%", "w:%", "w:G0 X5", "r:ok", "r:ok",
                   "r:Kelvary,V1.2", "r:ok", "r:ok", "r:Kelvary,V1.2", "r:ok", "r:ok",
                   "r:Kelvary,V1.2", "r:ok", "r:ok" }
            << L { 1, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5 } << M { 2, 3, 4 };
        QTest::newRow("the tag comes in this conversation") << QStringList { "w:$v", "r:Q6,V3.0",
            "r:ok", "w:%", "w:G0 X3", "r:Q6,V3.0", "r:ok", "r:ok" }
                                                            << L { 0, 1, 2, 2, 3 } << M { 3 };
        QTest::newRow("an ok-first device's tag, then a quiet window") << QStringList {
            "w:$v", "r:ok", "r:Q6,V3.0", "w:%", "w:G0 X3", "r:ok", "r:Q6,V3.0", "q", "r:ok"
        } << L { 1, 0, 2, 2, 3 } << M { 3 };
        QTest::newRow("no identification: no marker, the settle window") << QStringList { "w:G0 X1",
            "w:%", "r:ok", "q", "w:G0 X3", "r:ok" } << L { 1, 3 } << M {};
        QTest::newRow("a restart keeps the identification: the same device is on the port")
            << QStringList { "id", "r:ROVANA Robot V2", "w:%", "w:G0 X2", "r:Kelvary,V1", "r:ok",
                   "r:ok" }
            << L { 0, 1, 1, 2 } << M { 2 };
        QTest::newRow("a port opened again forgets the identification")
            << QStringList { "id", "forget", "w:%", "q", "w:G0 X2", "r:ok" } << L { 2 } << M {};
    }

    void markerEndsTheStoppedConversation()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<quint64>, paid);
        QFETCH(QList<int>, markedAfter);
        const Outcome out = play(steps);
        QCOMPARE(out.paid, paid);
        QCOMPARE(out.markedAfter, markedAfter);
        QCOMPARE(out.owed, 0);
    }

    // A held STOP repeats "%": one marker goes out once the burst is over.
    void burstOfStopsHasOneMarker()
    {
        OwedAnswers record;
        record.identified();
        for (int i = 0; i < 5; ++i) {
            record.written(QStringLiteral("%"));
            QVERIFY(!record.markerDue());
            QVERIFY(record.holding());
            QVERIFY(record.msUntilDeadline() >= 0);
        }
        QVERIFY(QTest::qWaitFor([&] { return record.markerDue(); }, WaitBoundMs));
        QCOMPARE(record.takeMarker(), OwedAnswers::markerLine());
        QVERIFY(!record.markerDue());
        QVERIFY(record.takeMarker().isEmpty());
        QCOMPARE(record.markersOwed(), 1);
        QVERIFY(!record.isClear());
        QVERIFY(record.received(QStringLiteral("Kelvary,V1.2 ok")).stopped);
        QVERIFY(record.isClear());
        QCOMPARE(record.msUntilDeadline(), -1);
    }

    // What the stopped run's answers tell: the dropped line they pay and its run, so that no
    // later run takes a refusal on its way at STOP for its own.
    void stoppedRunsAnswersCarryItsLines()
    {
        const QuickClock clock;
        OwedAnswers record;
        record.identified();
        const OwedAnswers::Run stopped = record.beginRun();
        const quint64 first = record.written(QStringLiteral("G0 X1"), stopped.id);
        const quint64 second = record.written(QStringLiteral("G0 X2"), stopped.id);
        record.written(QStringLiteral("%"));
        QVERIFY(record.holding());
        QVERIFY(!record.isClear()); // a run waits for the stop's end
        // A dropped line's answer before the marker is out.
        OwedAnswers::Answer a = record.received(QStringLiteral("ok"));
        QVERIFY(a.stopped);
        QCOMPARE(a.line, first);
        QCOMPARE(a.run, stopped.id);
        QCOMPARE(record.takeMarker(), OwedAnswers::markerLine());
        QCOMPARE(record.markersOwed(), 1);
        const OwedAnswers::Run next = record.beginRun();
        const quint64 own = record.written(QStringLiteral("G0 X3"), next.id);
        a = record.received(QStringLiteral("ok"));
        QCOMPARE(a.line, second);
        QCOMPARE(a.run, stopped.id);
        QVERIFY(!record.isAnswered(own));
        QVERIFY(record.received(QStringLiteral("Kelvary,V1.2")).stopped);
        QVERIFY(record.received(QStringLiteral("ok")).stopped);
        QCOMPARE(record.markersOwed(), 0);
        QVERIFY(!record.holding());
        a = record.received(QStringLiteral("ok"));
        QCOMPARE(a.line, own);
        QCOMPARE(a.run, next.id);
        QVERIFY(!a.stopped);
    }

    // A marker that is not answered within its bound is given up by the clock: answers pay
    // lines in order again once a short window is over, and later stops fall back to the
    // settle window. No query gives it up.
    void unansweredMarkerIsGivenUp()
    {
        const QuickClock clock;
        const ScopedMs bound(OwedAnswers::markerBoundMs(), 100);
        OwedAnswers record;
        record.identified();
        record.written(QStringLiteral("%"));
        QCOMPARE(record.takeMarker(), OwedAnswers::markerLine());
        const quint64 line = record.written(QStringLiteral("G0 X1"));
        QVERIFY(record.received(QStringLiteral("ok")).stopped);
        QTest::qWait(150);
        QVERIFY(!record.isAnswered(line));
        QCOMPARE(record.markersOwed(), 1);
        QVERIFY(record.msUntilDeadline() == 0);
        QVERIFY(record.expire());
        QCOMPARE(record.markersOwed(), 0);
        QVERIFY(!record.isIdentified());
        // The link's clock closes the window that follows.
        QVERIFY(record.holding());
        QVERIFY(QTest::qWaitFor(
            [&] {
                record.expire();
                return !record.holding();
            },
            WaitBoundMs));
        QCOMPARE(record.received(QStringLiteral("ok")).line, line);
        record.written(QStringLiteral("%"));
        QVERIFY(!record.markerDue());
        QVERIFY(record.isSettling());
    }

    // The answer of a marker given up may come after the window that followed: its tag is the
    // stop's, and so is its "ok" when both stand on one line; neither pays the line written
    // since. Once it came, the tag is an identification's again.
    void givenUpMarkersLateAnswerPaysNothing_data()
    {
        QTest::addColumn<QStringList>("late");
        QTest::newRow("tag and ok on one line") << QStringList { "Kelvary,V1.2 ok" };
        QTest::newRow("the tag alone") << QStringList { "Kelvary,V1.2" };
    }
    void givenUpMarkersLateAnswerPaysNothing()
    {
        QFETCH(QStringList, late);
        const QuickClock clock;
        const ScopedMs bound(OwedAnswers::markerBoundMs(), 50);
        OwedAnswers record;
        QVERIFY(giveUpMarker(record));
        const quint64 line = record.written(QStringLiteral("o1051"));
        for (const QString& answer : late) {
            const OwedAnswers::Answer a = record.received(answer);
            QVERIFY2(a.stopped && a.line == 0, qPrintable(answer));
        }
        QVERIFY(!record.isAnswered(line));
        QVERIFY(record.isIdentified());
        QCOMPARE(record.received(QStringLiteral("error:3")).line, line);
        // The next tag on one line with its "ok" answers as any answer does.
        const quint64 next = record.written(QStringLiteral("o1052"));
        QCOMPARE(record.received(QStringLiteral("Kelvary,V1.2 ok")).line, next);
    }

    // An identification query written after a marker was given up takes the device's answer,
    // the tag before or after its "ok" or on one line with it: none of it is the stop's.
    void queryAfterAGivenUpMarkerTakesItsOwnAnswer_data()
    {
        QTest::addColumn<QStringList>("answer");
        QTest::newRow("tag first") << QStringList { "Kelvary,V1.2", "ok" };
        QTest::newRow("ok first") << QStringList { "ok", "Kelvary,V1.2" };
        QTest::newRow("one line") << QStringList { "Kelvary,V1.2 ok" };
    }
    void queryAfterAGivenUpMarkerTakesItsOwnAnswer()
    {
        QFETCH(QStringList, answer);
        const QuickClock clock;
        const ScopedMs bound(OwedAnswers::markerBoundMs(), 50);
        OwedAnswers record;
        QVERIFY(giveUpMarker(record));
        for (int query = 1; query <= 2; ++query) {
            const quint64 line = record.written(OwedAnswers::markerLine());
            for (const QString& part : answer) {
                const OwedAnswers::Answer a = record.received(part);
                QVERIFY2(!a.stopped, qPrintable(QStringLiteral("query %1: \"%2\" went to the stop")
                                                    .arg(query)
                                                    .arg(part)));
                QCOMPARE(a.line, OwedAnswers::isOk(part) ? line : quint64(0));
            }
            QVERIFY(record.isIdentified());
        }
    }

    // A run that waits for a stop's end says so once it waited a while, and is not timed out by
    // the start bound: the marker's clock bounds it.
    void startWaitAfterAStopHasTheMarkersClock()
    {
        const ScopedMs bound(OwedAnswers::startBoundMs(), 50);
        OwedAnswers record;
        record.identified();
        record.written(QStringLiteral("%"));
        QElapsedTimer since;
        since.start();
        qint64 toldAt = -1;
        QString told;
        QTimer::singleShot(OwedAnswers::WaitNoticeMs + 300, [&] {
            record.takeMarker();
            record.received(QStringLiteral("Kelvary,V1.2"));
            record.received(QStringLiteral("ok"));
        });
        QCOMPARE(record.waitForStart({}, {},
                     [&](const QString& text) {
                         toldAt = since.elapsed();
                         told = text;
                     }),
            OwedAnswers::StartWait::Clear);
        QVERIFY2(toldAt >= OwedAnswers::WaitNoticeMs, qPrintable(QString::number(toldAt)));
        QCOMPARE(told, OwedAnswers::stoppedWaitingText());
    }

    // Answers are known by their shape: a value, a report, the model tag or "ok" inside a word
    // pays and refuses nothing; the banner begins the line.
    void answersAreKnownByTheirShape_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("refusal");
        QTest::addColumn<bool>("banner");
        QTest::newRow("ok") << "ok" << true << false << false;
        QTest::newRow("ok with its carriage return") << "ok\r" << true << false << false;
        QTest::newRow("ok tagged") << "ok #12" << true << false << false;
        QTest::newRow("model tag and ok") << "Kelvary,V1.2 ok" << true << false << false;
        QTest::newRow("error reply") << "error:22" << true << true << false;
        QTest::newRow("workspace") << "Error:E118 OUT OF WORKSPACE" << true << true << false;
        QTest::newRow("player's word") << "Undefined feed rate" << true << true << false;
        QTest::newRow("ok inside a name") << "/Tokyo.gcode" << false << false << false;
        QTest::newRow("ok inside a word") << "booking" << false << false << false;
        QTest::newRow("file list value")
            << "o110=/smoke.gcode,/Tokyo.gcode" << false << false << false;
        QTest::newRow("name in a value") << "o161=Rovana Robot lab" << false << false << false;
        QTest::newRow("error word in a value") << "O162=error-net" << false << false << false;
        QTest::newRow("box value with a comma") << "O106,1" << false << false << false;
        QTest::newRow("setting value") << "$46=fail" << false << false << false;
        QTest::newRow("status report")
            << "<Idle,J:0,0,0,0,0,0,0,P:0,0,0,0,0,0,I:0,O:0,M:1>" << false << false << false;
        QTest::newRow("model tag") << "Kelvary,V1.2" << false << false << false;
        QTest::newRow("homing notice") << "homing moving" << false << false << false;
        QTest::newRow("banner") << "ROVANA Robot V1.2" << false << false << true;
        QTest::newRow("banner in any case") << " rovana robot v2\r" << false << false << true;
        QTest::newRow("name inside a line") << "Hello ROVANA Robot" << false << false << false;
        // A board may send a byte or two of noise as it resets, ahead of its banner.
        const QString banner = QStringLiteral("ROVANA Robot V1.2");
        QTest::newRow("banner behind NUL") << QString(QChar(0)) + banner << false << false << true;
        QTest::newRow("banner behind an invalid byte")
            << QString(QChar(0xFFFD)) + banner << false << false << true;
        QTest::newRow("banner behind 0xFF")
            << QString(QChar(0xFF)) + banner << false << false << true;
        QTest::newRow("banner behind control bytes and blanks")
            << QStringLiteral("\x01\x1b \t") + banner << false << false << true;
        QTest::newRow("noise, a letter, then the banner's words")
            << QString(QChar(0xFFFD)) + QStringLiteral("x") + banner << false << false << false;
    }

    void answersAreKnownByTheirShape()
    {
        QFETCH(QString, line);
        QFETCH(bool, answer);
        QFETCH(bool, refusal);
        QFETCH(bool, banner);
        line.replace(QLatin1String("\\r"), QLatin1String("\r"));
        QCOMPARE(OwedAnswers::isAnswer(line), answer);
        QCOMPARE(OwedAnswers::isRefusal(line), refusal);
        QCOMPARE(OwedAnswers::isBanner(line), banner);
        // What pays no line refuses nothing, and the record agrees.
        OwedAnswers record;
        const quint64 owed = record.written(QStringLiteral("G0 X1"));
        const OwedAnswers::Answer a = record.received(line);
        QCOMPARE(a.line, answer ? owed : quint64(0));
        QCOMPARE(a.restarted, banner);
    }

    // Only an error reply is a line's refusal in shape; reports holding an error word are not.
    void errorRepliesAreKnownByTheirStart_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("errorReply");
        QTest::newRow("grbl style") << "error:8" << true;
        QTest::newRow("capitalised, with a code") << "Error: E118 OUT OF WORKSPACE" << true;
        QTest::newRow("carriage return") << "error:22\r" << true;
        QTest::newRow("soft limit") << "Soft limit triggered" << false;
        QTest::newRow("locked alarm") << "ALARM: Locked" << false;
        QTest::newRow("homing failed") << "Homing fail" << false;
        QTest::newRow("a word that begins like it") << "errors cleared" << false;
        QTest::newRow("ok") << "ok" << false;
    }

    void errorRepliesAreKnownByTheirStart()
    {
        QFETCH(QString, line);
        QFETCH(bool, errorReply);
        line.replace(QLatin1String("\\r"), QLatin1String("\r"));
        QCOMPARE(OwedAnswers::isErrorReply(line), errorReply);
    }

    void isAnsweredFollowsPayment()
    {
        OwedAnswers record;
        QVERIFY(record.isAnswered(0));
        const quint64 first = record.written(QStringLiteral("G0 X1"));
        const quint64 second = record.written(QStringLiteral("G0 X2"));
        QVERIFY(!record.isAnswered(first));
        record.received(QStringLiteral("ok"));
        QVERIFY(record.isAnswered(first));
        QVERIFY(!record.isAnswered(second));
        QCOMPARE(record.newest(), second);
    }

    // The wait at a run's start: clear at once when nothing is owed, ended by the stop, and
    // ended by the bound with the run not started.
    void startWaitEndsOnAnswerStopOrBound()
    {
        OwedAnswers record;
        int waitingCalls = 0;
        QString told;
        const auto waiting = [&](const QString& text) {
            ++waitingCalls;
            told = text;
        };
        QCOMPARE(record.waitForStart({}, {}, waiting), OwedAnswers::StartWait::Clear);
        QCOMPARE(waitingCalls, 0);

        // A line that no program sent (the console's, a jog's), then a program's: the page
        // says which it waits for.
        record.written(QStringLiteral("G0 X1"));
        const int saved = OwedAnswers::startBoundMs();
        OwedAnswers::startBoundMs() = WaitBoundMs;
        QTimer::singleShot(20, [&] { record.received(QStringLiteral("ok")); });
        const OwedAnswers::Run newRun = record.beginRun();
        QCOMPARE(record.waitForStart(newRun, {}, waiting), OwedAnswers::StartWait::Clear);
        QCOMPARE(waitingCalls, 1);
        QCOMPARE(told, OwedAnswers::othersWaitingText());
        record.written(QStringLiteral("G0 X1"), record.beginRun().id);
        QTimer::singleShot(20, [&] { record.received(QStringLiteral("ok")); });
        QCOMPARE(record.waitForStart(newRun, {}, waiting), OwedAnswers::StartWait::Clear);
        QCOMPARE(told, OwedAnswers::stoppedWaitingText());

        record.written(QStringLiteral("G0 X2"));
        bool stop = false;
        QTimer::singleShot(20, [&] { stop = true; });
        QCOMPARE(
            record.waitForStart({}, [&] { return stop; }), OwedAnswers::StartWait::Stopped);

        OwedAnswers::startBoundMs() = 50;
        QCOMPARE(record.waitForStart({}, {}), OwedAnswers::StartWait::TimedOut);
        QCOMPARE(record.owed(), 1); // the bound forgets nothing
        QCOMPARE(record.timedOutText({}), OwedAnswers::othersTimedOutText());
        OwedAnswers::startBoundMs() = saved;

        // A run whose conversation ends while it waits does not start in the next one.
        const OwedAnswers::Run run = record.beginRun();
        QTimer::singleShot(20, [&] { record.forget(ConversationEnd::Lost); });
        QCOMPARE(record.waitForStart(run, {}), OwedAnswers::StartWait::Ended);
        QVERIFY(record.isClear());
        QCOMPARE(record.waitForStart(run, {}), OwedAnswers::StartWait::Ended);
    }

    // Each answer tells whose line it paid: a run takes only its own, whatever the order of
    // senders on the wire.
    void answersTellWhoseLineTheyPaid()
    {
        OwedAnswers record;
        const OwedAnswers::Run run = record.beginRun();
        const OwedAnswers::Run other = record.beginRun();
        QVERIFY(run.id != other.id);
        QCOMPARE(record.written(QStringLiteral("G0 X1"), run.id), quint64(1));
        QCOMPARE(record.written(QStringLiteral("G0 X9")), quint64(2)); // a jog
        QCOMPARE(record.written(QStringLiteral("G4 P1\nG0 X2"), run.id), quint64(4));
        QCOMPARE(record.written(QStringLiteral("o120p"), other.id), quint64(5));
        const QList<quint64> runs = { run.id, 0, run.id, run.id, other.id };
        for (int i = 0; i < runs.size(); ++i) {
            const OwedAnswers::Answer a = record.received(QStringLiteral("ok"));
            QCOMPARE(a.line, quint64(i + 1));
            QCOMPARE(a.run, runs.at(i));
        }
        QCOMPARE(record.received(QStringLiteral("ok")).run, quint64(0)); // nothing owed
    }

    // A waiter keeps its line's own answer, error replies included; a line forgotten or
    // settled before its answer came answers an empty text.
    void keptAnswersBelongToTheirLine()
    {
        OwedAnswers record;
        const quint64 jog = record.written(QStringLiteral("G0 X9"));
        const quint64 mine = record.written(QStringLiteral("G0 X1"), 0, true);
        QString answer;
        QVERIFY(!record.takeAnswer(mine, &answer));
        record.received(QStringLiteral("ok")); // the jog's
        QVERIFY(record.isAnswered(jog));
        QVERIFY(!record.takeAnswer(mine, &answer));
        record.received(QStringLiteral("error:22"));
        QVERIFY(record.takeAnswer(mine, &answer));
        QCOMPARE(answer, QStringLiteral("error:22"));
        QVERIFY(OwedAnswers::isRefusal(answer));
        QVERIFY(!record.takeAnswer(mine, &answer)); // taken once

        const quint64 lost = record.written(QStringLiteral("G0 X2"), 0, true);
        record.forget(ConversationEnd::Lost);
        QVERIFY(record.takeAnswer(lost, &answer));
        QVERIFY(answer.isEmpty());
        const quint64 stopped = record.written(QStringLiteral("G0 X3"), 0, true);
        record.written(QStringLiteral("%"));
        QVERIFY(record.takeAnswer(stopped, &answer));
        QVERIFY(answer.isEmpty());

        const quint64 dropped = record.written(QStringLiteral("G0 X4"), 0, true);
        record.dropKept(dropped);
        record.received(QStringLiteral("ok"));
        QVERIFY(!record.takeAnswer(dropped, &answer));
        QVERIFY(!OwedAnswers::isRefusal(QStringLiteral("ok")));
        QVERIFY(OwedAnswers::isRefusal(QStringLiteral("Undefined feed rate")));
    }

    // After a stop the record is clear once the device has been quiet for the settle window,
    // whether or not it answers "%".
    void stopSettlesWithinItsWindow()
    {
        const int quiet = OwedAnswers::settleQuietMs();
        const int bound = OwedAnswers::settleBoundMs();
        OwedAnswers::settleQuietMs() = 150;
        OwedAnswers::settleBoundMs() = 400;
        OwedAnswers record;
        record.written(QStringLiteral("G0 X1\nG0 X2"));
        record.written(QStringLiteral("%"));
        QCOMPARE(record.owed(), 0);
        QVERIFY(record.isSettling());
        QVERIFY(!record.isClear());
        // A device that does not answer "%": clear after the quiet window, once the link's clock
        // has looked.
        const auto clockSays = [&](const std::function<bool()>& done) {
            return QTest::qWaitFor(
                [&] {
                    record.expire();
                    return done();
                },
                WaitBoundMs);
        };
        QVERIFY(clockSays([&] { return record.isClear(); }));

        // Answers keep the window open, but never past its bound.
        record.written(QStringLiteral("G0 X3"));
        record.written(QStringLiteral("%"));
        QElapsedTimer since;
        since.start();
        while (record.isSettling()) {
            // The stopped run's: the dropped line, then the stop itself.
            QVERIFY(record.received(QStringLiteral("ok")).stopped);
            QTest::qWait(20);
            record.expire();
        }
        QVERIFY2(since.elapsed() >= 150, "the window closed while answers kept coming");
        QCOMPARE(record.owed(), 0);
        // Once closed, a new line pairs with the next answer.
        const quint64 next = record.written(QStringLiteral("G0 X4"));
        QCOMPARE(record.received(QStringLiteral("ok")).line, next);

        // A line written meanwhile (the link keeps it back) leaves the window open, and pairs
        // with its own answer once it is over.
        record.written(QStringLiteral("%"));
        QVERIFY(record.isSettling());
        const quint64 held = record.written(QStringLiteral("G0 X5"));
        QVERIFY(record.isSettling());
        QVERIFY(record.holding());
        QVERIFY(record.received(QStringLiteral("ok")).stopped);
        QVERIFY(clockSays([&] { return !record.holding(); }));
        QCOMPARE(record.received(QStringLiteral("ok")).line, held);
        OwedAnswers::settleQuietMs() = quiet;
        OwedAnswers::settleBoundMs() = bound;
    }

    // A run belongs to the conversation it began in; how that conversation ended is kept for
    // the page to say.
    void conversationsEndAndSayWhy_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("end");
        QTest::newRow("closed") << "Closed" << int(ConversationEnd::Closed);
        QTest::newRow("lost") << "Lost" << int(ConversationEnd::Lost);
        QTest::newRow("port changed") << "PortChanged" << int(ConversationEnd::PortChanged);
        QTest::newRow("reopened") << "Reopened" << int(ConversationEnd::Reopened);
        QTest::newRow("banner") << "ROVANA Robot V2.1" << int(ConversationEnd::Restarted);
    }

    void conversationsEndAndSayWhy()
    {
        QFETCH(QString, step);
        QFETCH(int, end);
        OwedAnswers record;
        const OwedAnswers::Run run = record.beginRun();
        QVERIFY(record.isCurrent(run));
        QCOMPARE(record.endOf(run.conversation), ConversationEnd::None);
        record.written(QStringLiteral("G0 X1"), run.id);
        if (step.startsWith(QLatin1String("ROVANA")))
            QVERIFY(record.received(step).restarted);
        else
            record.forget(step == QLatin1String("Closed") ? ConversationEnd::Closed
                    : step == QLatin1String("Lost")       ? ConversationEnd::Lost
                    : step == QLatin1String("Reopened")   ? ConversationEnd::Reopened
                                                          : ConversationEnd::PortChanged);
        QVERIFY(!record.isCurrent(run));
        QCOMPARE(int(record.endOf(run.conversation)), end);
        QCOMPARE(record.owed(), 0);
        QVERIFY(!OwedAnswers::endedText(ConversationEnd(end)).isEmpty());
        // A later end does not change why this one ended.
        record.forget(ConversationEnd::Opened);
        QCOMPARE(int(record.endOf(run.conversation)), end);
        QVERIFY(record.isCurrent(record.beginRun()));
    }

    // The link feeds the record from what goes on the wire: "$h" as the three lines it becomes,
    // a text with a blank line as the lines the device answers, the controls as nothing owed.
    void linkCountsWhatTheDeviceAnswers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("answers"); // what the device answers
        QTest::newRow("homing") << "$h" << 3;
        QTest::newRow("blank line between moves") << "G0 X1\n \nG0 X2" << 3;
        QTest::newRow("empty line between moves") << "G0 X1\n\nG0 X2" << 2;
        QTest::newRow("status query") << "?" << 0;
        QTest::newRow("hold") << "!" << 0;
        QTest::newRow("resume") << "~" << 0;
    }

    void linkCountsWhatTheDeviceAnswers()
    {
        QFETCH(QString, text);
        QFETCH(int, answers);
        SimDevice device;
        QVERIFY2(device.start(), qPrintable(device.errorString()));
        // The arm's firmware answers neither the hold nor the resume.
        device.setReply("!", SimReply::silence());
        device.setReply("~", SimReply::silence());
        // Every answer comes once the test has looked at what is owed.
        device.setDefaultReply(SimReply::lines({ "ok" }, 300));
        device.setReply("$h", SimReply::lines({ "ok" }, 300));
        QSerial serial;
        QVERIFY(openLink(serial, device));
        QSignalSpy received(&serial, &QSerial::sigMessage);

        quint64 line = 99;
        QVERIFY(serial.send(text, &line));
        QCOMPARE(serial.owedAnswers().owed(), answers);
        QCOMPARE(line, answers == 0 ? quint64(0) : serial.owedAnswers().newest());
        // A marker line answered at once after the rest: once its answer came, every answer of
        // the text has come, so nothing is owed but what the device never answers.
        device.setReply("G4 P0", SimReply::lines({ "ok" }));
        quint64 marker = 0;
        QVERIFY(serial.send(QStringLiteral("G4 P0"), &marker));
        QVERIFY(QTest::qWaitFor([&] { return serial.owedAnswers().isAnswered(marker); },
            WaitBoundMs));
        QVERIFY(serial.owedAnswers().isAnswered(line));
        QCOMPARE(serial.owedAnswers().owed(), 0);
        serial.close();
        QSerial::timing() = QSerial::Timing();
    }

    // The link's own clock ends a stop's wait: a device that ignores the marker, or refuses it
    // twice, gets the line kept back after the stop once the marker is given up, with nobody
    // asking the record anything meanwhile.
    void linksClockEndsAStopsWait_data()
    {
        QTest::addColumn<QByteArray>("markerReply");
        QTest::addColumn<QList<QByteArray>>("received");
        QTest::newRow("marker ignored") << QByteArray() << QList<QByteArray> { "%", "$v", "G0 X1" };
        QTest::newRow("marker refused")
            << QByteArray("error:8") << QList<QByteArray> { "%", "$v", "$v", "G0 X1" };
    }
    void linksClockEndsAStopsWait()
    {
        QFETCH(QByteArray, markerReply);
        QFETCH(QList<QByteArray>, received);
        const ScopedMs bound(OwedAnswers::markerBoundMs(), 400);
        SimDevice device;
        QVERIFY2(device.start(), qPrintable(device.errorString()));
        QSerial serial;
        QVERIFY(openLink(serial, device));
        QByteArray identity;
        QVERIFY(serial.probe(device.portPath(), identity));
        device.setReply(
            "$v", markerReply.isEmpty() ? SimReply::silence() : SimReply::lines({ markerReply }));
        device.clearReceived();
        QVERIFY(serial.send(QStringLiteral("%")));
        quint64 line = 0;
        QVERIFY(serial.send(QStringLiteral("G0 X1"), &line));
        QVERIFY(line != 0);
        // Only the device is looked at until the kept-back line reached it.
        QVERIFY(device.waitForLines(received.size(), WaitBoundMs));
        QCOMPARE(device.receivedLines(), received);
        QVERIFY(
            QTest::qWaitFor([&] { return serial.owedAnswers().isAnswered(line); }, WaitBoundMs));
        QVERIFY(serial.owedAnswers().isClear());
        serial.close();
        QSerial::timing() = QSerial::Timing();
    }
};

QTEST_MAIN(TestOwedAnswers)
#include "tst_owedanswers.moc"
