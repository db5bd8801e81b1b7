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
// counted write failed. A sequence runs at once: a stop's settle window stays open through it.
struct Outcome {
    QList<quint64> written; // the number each "w:" step answered
    QList<quint64> paid; // the number each "r:" step answered
    int owed = 0;
};

Outcome play(const QStringList& steps)
{
    OwedAnswers record;
    Outcome out;
    for (const QString& step : steps) {
        if (step.startsWith(QLatin1String("w:")))
            out.written << record.written(step.mid(2));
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
        QTest::newRow("the controls ! ~ %, questions and the box's reads owe nothing")
            << QStringList { "w:?", "w:!", "w:~", "w:%", "w: ?", "w:o162?", "w:O163=?",
                   "w:o110", "w:o114prog", "w:G0 X1", "r:ok" }
            << L { 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 } << L { 1 } << 0;
        QTest::newRow("the box's writes each owe one")
            << QStringList { "w:o120prog", "w:O132=1", "w:o121", "r:ok", "r:error:busy", "r:ok" }
            << L { 1, 2, 3 } << L { 1, 2, 3 } << 0;
        QTest::newRow("a stop settles every line; answers on their way pay nothing")
            << QStringList { "w:G0 X1", "w:G0 X2", "w:G0 X3", "w:%", "r:ok", "r:error:9",
                   "w:G0 X4", "r:ok" }
            << L { 1, 2, 3, 0, 4 } << L { 0, 0, 4 } << 0;
        QTest::newRow("a stray ok puts pairing one line ahead until a stop")
            << QStringList { "w:G0 X1", "w:G0 X2", "r:ok", "r:ok", "w:%", "r:ok", "w:G0 X3",
                   "r:ok" }
            << L { 1, 2, 0, 3 } << L { 1, 2, 0, 3 } << 0;
        QTest::newRow("a missing ok is settled by a stop")
            << QStringList { "w:G0 X1", "w:G0 X2", "r:ok", "w:%", "w:G0 X3", "r:ok" }
            << L { 1, 2, 0, 3 } << L { 1, 3 } << 0;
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
            QCOMPARE(record.received(QStringLiteral("ok")).line, quint64(0));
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
