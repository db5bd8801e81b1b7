// The status follow that pages run after the arm: one query of its own in flight, paced by its
// clock, ended by the first answer in another state, by the link's events, Stop or a lost
// answer; reports that others asked for neither start nor feed it. The clock stands still but
// for the test, so the pace is checked however loaded the machine is; the timer that wakes the
// follow is real. The end-to-end runs against the simulated arm are in the scripting tests.
#include <QtTest>

#include <atomic>

#include "core/qserial.h"
#include "core/statusfollower.h"
#include "tests/support/testwaits.h"

namespace {

const QString kRun = QStringLiteral("<Run,J:1,2,3,4,5,6,0,P:1,2,3,4,5,6,I:0,O:0,M:0>");
const QString kIdle = QStringLiteral("<Idle,J:1,2,3,4,5,6,0,P:1,2,3,4,5,6,I:0,O:0,M:0>");

} // namespace

class TestStatusFollower : public QObject {
    Q_OBJECT

    qint64 m_now = 0;
    int m_sent = 0;
    bool m_sendWorks = true;
    std::unique_ptr<StatusFollower> m_follow;
    std::unique_ptr<QSignalSpy> m_ended;

    void report(const QString& line) { m_follow->onSerialMessage(SerialReceived, line); }
    // Several times the interval in real time: a query the clock does not allow yet would
    // have gone out by then.
    void idle() { QTest::qWait(3 * StatusFollower::DefaultIntervalMs); }

private slots:
    void init()
    {
        m_now = 1000;
        m_sent = 0;
        m_sendWorks = true;
        m_follow.reset(new StatusFollower());
        m_follow->setListensToLink(false);
        m_follow->setClock([this] { return m_now; });
        m_follow->setSend([this] {
            ++m_sent;
            return m_sendWorks;
        });
        m_ended.reset(new QSignalSpy(m_follow.get(), &StatusFollower::ended));
    }

    void cleanup()
    {
        m_ended.reset();
        m_follow.reset();
    }

    void followsRunReportsPacedAndEndsAtTheFirstOther()
    {
        m_follow->start();
        QCOMPARE(m_sent, 1);
        QVERIFY(m_follow->isActive());
        // Lines that are not reports answer nothing.
        report(QStringLiteral("ok"));
        report(QStringLiteral("<Run,J:1"));
        m_now += 100;
        QCOMPARE(m_sent, 1);
        report(kRun);
        QCOMPARE(m_sent, 2); // due already: at once
        // Answered 30 ms after it went out: the next waits for the clock to reach the interval.
        m_now += 30;
        report(kRun);
        idle();
        QCOMPARE(m_sent, 2);
        m_now += 70;
        QTRY_COMPARE_WITH_TIMEOUT(m_sent, 3, WaitBoundMs);
        report(kIdle);
        QVERIFY(!m_follow->isActive());
        QCOMPARE(m_ended->count(), 1);
        m_now += 1000;
        report(kRun);
        idle();
        QCOMPARE(m_sent, 3);
        QCOMPARE(m_follow->queriesSent(), 3);
    }

    // A moving arm runs or holds (PAUSE) in the middle of its moves: both are followed at the
    // same pace; any other state ends the follow.
    void followsRunAndHoldEndsAtAnyOtherState_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("follows");
        QTest::newRow("run") << kRun << true;
        QTest::newRow("hold") << QStringLiteral("<Hold,J:1,2,3,4,5,6,0,P:1,2,3,4,5,6,I:0,O:0,M:0>")
                              << true;
        QTest::newRow("hold with a code") << QStringLiteral("<Hold:0|MPos:1,2,3>") << true;
        QTest::newRow("idle") << kIdle << false;
        QTest::newRow("alarm") << QStringLiteral("<Alarm,J:1,2,3,4,5,6,0,P:1,2,3,4,5,6>") << false;
        QTest::newRow("homing") << QStringLiteral("<Home,J:0,0,0,0,0,0,0>") << false;
        QTest::newRow("another word beginning alike") << QStringLiteral("<Holder,J:0>") << false;
    }
    void followsRunAndHoldEndsAtAnyOtherState()
    {
        QFETCH(QString, line);
        QFETCH(bool, follows);
        m_follow->start();
        for (int i = 0; i < 3 && m_follow->isActive(); ++i) {
            m_now += 100;
            report(line);
        }
        QCOMPARE(m_follow->isActive(), follows);
        QCOMPARE(m_sent, follows ? 4 : 1);
        QCOMPARE(m_ended->count(), follows ? 0 : 1);
        if (follows) {
            report(kIdle);
            QVERIFY(!m_follow->isActive());
        }
    }

    void reportsNoQueryOfItsOwnAskedForStartOrFeedNothing()
    {
        // Not started: another page's answers send nothing.
        for (int i = 0; i < 5; ++i)
            report(kRun);
        idle();
        QCOMPARE(m_sent, 0);

        m_follow->start();
        m_now += 10;
        report(kRun); // its own answer: the next query is due at +100
        // Meanwhile other pages' queries are answered, over and over, and after the time the
        // next query is due too: one query goes out, no more.
        for (int i = 0; i < 20; ++i)
            report(kRun);
        m_now += 200;
        for (int i = 0; i < 20; ++i)
            report(kRun);
        QTRY_COMPARE_WITH_TIMEOUT(m_sent, 2, WaitBoundMs);
        idle();
        QCOMPARE(m_sent, 2);
        // The first report after its query answers it, whoever asked for that report.
        report(kIdle);
        QVERIFY(!m_follow->isActive());
    }

    void endsOnLinkEventsAndStop_data()
    {
        QTest::addColumn<int>("type"); // -1: stop()
        QTest::newRow("port closed") << int(SerialClosed);
        QTest::newRow("write error") << int(SerialWriteError);
        QTest::newRow("port opened") << int(SerialOpened);
        QTest::newRow("scan or open starts") << int(SerialReset);
        QTest::newRow("stop") << -1;
    }
    void endsOnLinkEventsAndStop()
    {
        QFETCH(int, type);
        m_follow->start();
        m_now += 10;
        report(kRun); // waiting for the clock, nothing in flight
        if (type < 0)
            m_follow->stop();
        else
            m_follow->onSerialMessage(type, QString());
        QVERIFY(!m_follow->isActive());
        QCOMPARE(m_ended->count(), 1);
        m_now += 1000;
        report(kRun);
        idle();
        QCOMPARE(m_sent, 1);
        // The echo of a sent line is no event that ends it.
        m_follow->start();
        m_follow->onSerialMessage(SerialSent, QStringLiteral("?"));
        QVERIFY(m_follow->isActive());
    }

    void aLostAnswerOrAFailedSendEndsIt()
    {
        m_follow->start();
        m_now += StatusFollower::AnswerTimeoutMs;
        QTRY_VERIFY_WITH_TIMEOUT(!m_follow->isActive(), WaitBoundMs);
        QCOMPARE(m_sent, 1);

        m_sendWorks = false;
        m_follow->start();
        QVERIFY(!m_follow->isActive());
        QCOMPARE(m_sent, 2);
        QCOMPARE(m_ended->count(), 2);
    }

    void aStartWhileFollowingBeginsAfresh()
    {
        m_follow->setInterval(1000);
        m_follow->setFollows([](const QString& r) { return r.startsWith(QLatin1String("<Run")); });
        m_follow->start();
        m_now += 10;
        report(kRun);
        m_follow->start();
        QCOMPARE(m_sent, 2);
        QCOMPARE(m_follow->queriesSent(), 1);
        // The answer to the new query; the next one keeps the longer interval.
        report(kRun);
        m_now += 999;
        idle();
        QCOMPARE(m_sent, 2);
        m_now += 1;
        QTRY_COMPARE_WITH_TIMEOUT(m_sent, 3, WaitBoundMs);
    }

    void startFromAnotherThreadRunsOnTheFollowersThread()
    {
        QThread thread;
        QObject worker;
        worker.moveToThread(&thread);
        QThread* sentOn = nullptr;
        m_follow->setSend([&] {
            sentOn = QThread::currentThread();
            return true;
        });
        // The thread's end is ordered inside Qt, where ThreadSanitizer does not see it: the
        // flag hands what the thread read over to the deletes that follow its end.
        std::atomic<bool> started { false };
        connect(&thread, &QThread::started, &worker, [&] {
            m_follow->start();
            started.store(true, std::memory_order_release);
        });
        thread.start();
        QTRY_VERIFY_WITH_TIMEOUT(sentOn != nullptr, WaitBoundMs);
        QCOMPARE(sentOn, QThread::currentThread());
        QTRY_VERIFY_WITH_TIMEOUT(started.load(std::memory_order_acquire), WaitBoundMs);
        thread.quit();
        thread.wait();
    }
};

QTEST_MAIN(TestStatusFollower)
#include "tst_statusfollower.moc"
