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
// counted write failed, "id" the device identified itself. As the link does, each "w:" step asks
// for the stop's marker and counts it written. A sequence runs at once: a stop's settle window
// stays open through it.
struct Outcome {
    QList<quint64> written; // the number each "w:" step answered
    QList<quint64> paid; // the number each "r:" step answered
    QStringList markers; // the marker each "w:" step was followed by ("" none)
    int owed = 0;
};

Outcome play(const QStringList& steps)
{
    OwedAnswers record;
    Outcome out;
    for (const QString& step : steps) {
        if (step.startsWith(QLatin1String("w:"))) {
            out.written << record.written(step.mid(2));
            out.markers << record.stopMarker();
        } else if (step == QLatin1String("id"))
            record.identified();
        else if (step.startsWith(QLatin1String("nw:")))
            record.notWritten(step.mid(3));
        else if (step.startsWith(QLatin1String("r:")))
            out.paid << record.received(step.mid(2)).line;
        else if (step == QLatin1String("forget"))
            record.forget(ConversationEnd::Reopened);
    }
    out.owed = record.owed();
    return out;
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
            << QStringList { "w:?", "w:!", "w:~", "w:%", "w: ?", "w:o162?", "w:O163=?", "w:o110",
                   "w:o114prog", "w:G0 X1", "r:ok" }
            << L { 0, 0, 0, 0, 0, 0, 0, 0, 0, 2 } << L { 2 } << 0;
        QTest::newRow("the box's writes each owe one")
            << QStringList { "w:o120prog", "w:O132=1", "w:o121", "r:ok", "r:error:busy", "r:ok" }
            << L { 1, 2, 3 } << L { 1, 2, 3 } << 0;
        // Answers on their way at a stop pay the lines it dropped, then the stop itself.
        QTest::newRow("a stop settles every line; answers on their way pay the dropped ones")
            << QStringList { "w:G0 X1", "w:G0 X2", "w:G0 X3", "w:%", "r:ok", "r:error:9", "w:G0 X4",
                   "r:ok" }
            << L { 1, 2, 3, 0, 5 } << L { 1, 2, 5 } << 0;
        QTest::newRow("a stray ok puts pairing one line ahead until a stop") << QStringList {
            "w:G0 X1", "w:G0 X2", "r:ok", "r:ok", "w:%", "r:ok", "w:G0 X3", "r:ok"
        } << L { 1, 2, 0, 4 } << L { 1, 2, 3, 4 } << 0;
        QTest::newRow("a missing ok is settled by a stop")
            << QStringList { "w:G0 X1", "w:G0 X2", "r:ok", "w:%", "w:G0 X3", "r:ok" }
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

    // After a stop, on a device that identified itself, the link writes a marker behind "%": every
    // answer before the marker's (its model-tag line, then "ok") is the stopped run's, however
    // late, and lines written meanwhile pair after it. The marker's answer is the stop's.
    void markerEndsTheStoppedConversation_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<quint64>>("paid");
        QTest::addColumn<QStringList>("markers");
        using L = QList<quint64>;
        QTest::newRow("late answers and a refusal of dropped lines pay nothing later")
            << QStringList { "id", "w:G0 X1", "w:G0 X2", "w:%", "w:G0 X4", "r:ok", "r:error:9",
                   "r:Kelvary,V1.2", "r:ok", "r:ok" }
            << L { 1, 2, 3, 3, 4 } << QStringList { "", "", "$v", "" };
        QTest::newRow("the stop's own late answer, then tag and ok on one line") << QStringList {
            "id", "w:G0 X1", "w:%", "w:G0 X3", "r:ok", "r:ok", "r:Kelvary,V1.2 ok", "r:ok"
        } << L { 1, 2, 2, 3 } << QStringList { "", "$v", "" };
        QTest::newRow("a second stop while the first marker is awaited")
            << QStringList { "id", "w:G0 X1", "w:%", "w:G0 X3", "w:%", "w:G0 X5", "r:Kelvary,V1.2",
                   "r:ok", "r:ok", "r:Kelvary,V1.2", "r:ok", "r:ok" }
            << L { 2, 2, 3, 4, 4, 5 } << QStringList { "", "$v", "", "$v", "" };
        QTest::newRow("the tag comes in this conversation") << QStringList {
            "w:$v", "r:Q6,V3.0", "r:ok", "w:%", "w:G0 X3", "r:Q6,V3.0", "r:ok", "r:ok"
        } << L { 0, 1, 2, 2, 3 } << QStringList { "", "$v", "" };
        QTest::newRow("no identification: no marker, the settle window") << QStringList { "w:G0 X1",
            "w:%", "r:ok", "w:G0 X3", "r:ok" } << L { 1, 3 } << QStringList { "", "", "" };
        QTest::newRow("a restart keeps the identification: the same device is on the port")
            << QStringList { "id", "r:ROVANA Robot V2", "w:%", "w:G0 X2", "r:Kelvary,V1", "r:ok",
                   "r:ok" }
            << L { 0, 1, 1, 2 } << QStringList { "$v", "" };
        QTest::newRow("a port opened again forgets the identification") << QStringList { "id",
            "forget", "w:%", "w:G0 X2", "r:ok" } << L { 2 } << QStringList { "", "" };
    }

    void markerEndsTheStoppedConversation()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<quint64>, paid);
        QFETCH(QStringList, markers);
        const Outcome out = play(steps);
        QCOMPARE(out.paid, paid);
        QCOMPARE(out.markers, markers);
    }

    // What the stopped run's answers tell: the dropped line they pay and its run, so that no
    // later run takes a refusal on its way at STOP for its own.
    void stoppedRunsAnswersCarryItsLines()
    {
        OwedAnswers record;
        record.identified();
        const OwedAnswers::Run stopped = record.beginRun();
        const quint64 first = record.written(QStringLiteral("G0 X1"), stopped.id);
        const quint64 second = record.written(QStringLiteral("G0 X2"), stopped.id);
        record.written(QStringLiteral("%"));
        QCOMPARE(record.stopMarker(), OwedAnswers::markerLine());
        QVERIFY(record.isClear()); // the marker holds no run back
        QCOMPARE(record.markersOwed(), 1);
        const OwedAnswers::Run next = record.beginRun();
        const quint64 own = record.written(QStringLiteral("G0 X3"), next.id);
        OwedAnswers::Answer a = record.received(QStringLiteral("ok"));
        QVERIFY(a.stopped);
        QCOMPARE(a.line, first);
        QCOMPARE(a.run, stopped.id);
        a = record.received(QStringLiteral("error:22"));
        QCOMPARE(a.line, second);
        QCOMPARE(a.run, stopped.id);
        QVERIFY(!record.isAnswered(own));
        QVERIFY(record.received(QStringLiteral("Kelvary,V1.2")).stopped);
        QVERIFY(record.received(QStringLiteral("ok")).stopped);
        QCOMPARE(record.markersOwed(), 0);
        a = record.received(QStringLiteral("ok"));
        QCOMPARE(a.line, own);
        QCOMPARE(a.run, next.id);
        QVERIFY(!a.stopped);
    }

    // A marker that is not answered within its bound is given up: what came since the lines
    // after it were written pays them in order, as though it had never gone out, and later
    // stops fall back to the settle window.
    void unansweredMarkerIsGivenUp()
    {
        const int saved = OwedAnswers::markerBoundMs();
        OwedAnswers::markerBoundMs() = 100;
        OwedAnswers record;
        record.identified();
        record.written(QStringLiteral("%"));
        QCOMPARE(record.stopMarker(), OwedAnswers::markerLine());
        const quint64 line = record.written(QStringLiteral("G0 X1"));
        QVERIFY(record.received(QStringLiteral("ok")).stopped);
        QVERIFY(!record.isAnswered(line));
        QVERIFY(QTest::qWaitFor([&] { return record.isAnswered(line); }, WaitBoundMs));
        QCOMPARE(record.markersOwed(), 0);
        QVERIFY(!record.isIdentified());
        const quint64 next = record.written(QStringLiteral("G0 X2"));
        QCOMPARE(record.received(QStringLiteral("ok")).line, next);
        record.written(QStringLiteral("%"));
        QVERIFY(record.stopMarker().isEmpty());
        QVERIFY(record.isSettling());
        OwedAnswers::markerBoundMs() = saved;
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
        const auto waiting = [&] { ++waitingCalls; };
        QCOMPARE(record.waitForStart({}, {}, waiting), OwedAnswers::StartWait::Clear);
        QCOMPARE(waitingCalls, 0);

        record.written(QStringLiteral("G0 X1"));
        const int saved = OwedAnswers::startBoundMs();
        OwedAnswers::startBoundMs() = WaitBoundMs;
        QTimer::singleShot(20, [&] { record.received(QStringLiteral("ok")); });
        QCOMPARE(record.waitForStart({}, {}, waiting), OwedAnswers::StartWait::Clear);
        QCOMPARE(waitingCalls, 1);

        record.written(QStringLiteral("G0 X2"));
        bool stop = false;
        QTimer::singleShot(20, [&] { stop = true; });
        QCOMPARE(
            record.waitForStart({}, [&] { return stop; }), OwedAnswers::StartWait::Stopped);

        OwedAnswers::startBoundMs() = 50;
        QCOMPARE(record.waitForStart({}, {}), OwedAnswers::StartWait::TimedOut);
        QCOMPARE(record.owed(), 1); // the bound forgets nothing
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
    // whether or not it answers "%"; a new line closes the window at once.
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
        // A device that does not answer "%": clear after the quiet window.
        QVERIFY(QTest::qWaitFor([&] { return record.isClear(); }, WaitBoundMs));

        // Answers keep the window open, but never past its bound.
        record.written(QStringLiteral("G0 X3"));
        record.written(QStringLiteral("%"));
        QElapsedTimer since;
        since.start();
        while (record.isSettling()) {
            // The stopped run's: the dropped line, then the stop itself.
            QVERIFY(record.received(QStringLiteral("ok")).stopped);
            QTest::qWait(20);
        }
        QVERIFY2(since.elapsed() >= 150, "the window closed while answers kept coming");
        QCOMPARE(record.owed(), 0);
        // Once closed, a new line pairs with the next answer.
        const quint64 next = record.written(QStringLiteral("G0 X4"));
        QCOMPARE(record.received(QStringLiteral("ok")).line, next);

        record.written(QStringLiteral("%"));
        QVERIFY(record.isSettling());
        const quint64 early = record.written(QStringLiteral("G0 X5"));
        QVERIFY(!record.isSettling());
        QCOMPARE(record.received(QStringLiteral("ok")).line, early);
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
        qputenv("ROVANA_EXTRA_PORTS", device.portPath().toUtf8());
        QSerial::timing().settleMs = 0;
        QSerial serial;
        serial.init();
        serial.portEnumerator()->blockSignals(true);
        QVERIFY(serial.open(device.portPath(), 115200));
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
};

QTEST_MAIN(TestOwedAnswers)
#include "tst_owedanswers.moc"
