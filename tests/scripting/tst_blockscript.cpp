#include "core/machineregistry.h"
#include "core/qarm6.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "geometry/armkinematics.h"
#include "scripting/c2pythoninterface.h"
#include "scripting/pythoncallback.h"
#include "scripting/qscriptthread.h"
#include "scripting/scriptreplies.h"
#include "scripting/scriptrunguard.h"
#include "scripting/scriptwaits.h"
#include "scripting/scriptwnd.h"
#include "tests/support/pipeopens.h"
#include "tests/support/handshakelog.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simcontrolbox.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"
#include "tests/support/testwaits.h"

#include <QFile>
#include <QScopeGuard>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// The last line of a run that was refused, stopped, could not send or lost its link.
const QString EndedEarly
    = QScriptThread::endedEarlyText(QStringLiteral("tmpkzq")) + QStringLiteral("\r\n");

// Every script starts a few milliseconds into its run: a device call in the run's first
// millisecond is refused as too fast.
const QString kHead = QStringLiteral("from BlocklyCallBack import *\nimport time\ntime.sleep(0.005)\n");

QStringList texts(const QList<QByteArray>& raw)
{
    QStringList out;
    for (const QByteArray& line : raw)
        out << QString::fromUtf8(line);
    return out;
}

} // namespace

// The block-script bridge and the block script thread: scripts in the embedded interpreter,
// their device calls against the simulated arm or controller box over a pseudo-terminal.
class TestBlockScript : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppDir> m_app;
    std::unique_ptr<SimDevice> m_dev;
    std::unique_ptr<QScriptThread> m_thread;
    QStringList m_log;
    bool m_running = false;

    QString scriptPath() const { return m_app->path() + QStringLiteral("/tmpkzq.py"); }

    void makeThread()
    {
        m_thread.reset(new QScriptThread());
        connect(m_thread.get(), &QScriptThread::sigScriptResult, this,
            [this](const QString& text) { m_log << text; });
        connect(m_thread.get(), &QScriptThread::scriptRunStatus, this,
            [this](bool running) { m_running = running; });
    }
    bool start(const QString& body, const QString& exportArg = QString())
    {
        if (!m_app->writeFile(QStringLiteral("tmpkzq.py"), (kHead + body + "\n").toUtf8()))
            return false;
        m_log.clear();
        return m_thread->start(scriptPath(), exportArg);
    }
    // The run is over once its last line arrived: done, or ended early.
    bool ended() const
    {
        return m_log.contains(QStringLiteral("tmpkzq done!\r\n")) || m_log.contains(EndedEarly);
    }
    bool waitForEnd(int ms = 15000)
    {
        QDeadlineTimer deadline(ms);
        while (!ended() && !deadline.hasExpired())
            QTest::qWait(10);
        return ended() && !m_thread->isRunning();
    }
    bool receivedAtLeast(SimDevice& dev, int count, int ms = 5000)
    {
        QDeadlineTimer deadline(ms);
        while (dev.receivedLines().size() < count && !deadline.hasExpired())
            QTest::qWait(10);
        return dev.receivedLines().size() >= count;
    }
    static bool openLink(const QString& path)
    {
        qputenv("ROVANA_EXTRA_PORTS", path.toUtf8());
        return g_QSerial.open(path, 115200);
    }
    QString query() const { return g_SysConfig.getGcodeQuery(); }

    // Runs the program on the block page's script pane, as the page's Run does.
    static void startOnPane(ScriptWnd& pane, const QString& body)
    {
        const QString code = kHead + body;
        pane.showCode(code);
        pane.runCode(code, QString());
    }
    // The run is over once the pane's log holds its last line and the thread has ended.
    static bool waitForPaneEnd(ScriptWnd& pane)
    {
        const auto over = [&pane] {
            const QString log = pane.logPane()->toPlainText();
            return !pane.scriptThread().isRunning()
                && (log.contains(QStringLiteral("tmpkzq done!"))
                    || log.contains(QScriptThread::endedEarlyText(QStringLiteral("tmpkzq"))));
        };
        QDeadlineTimer deadline(WaitBoundMs);
        while (!over() && !deadline.hasExpired())
            QTest::qWait(10);
        return over();
    }
    // The pane's log as the user reads it: one line per message.
    static QString paneLog(const QStringList& lines)
    {
        return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }

private slots:
    void initTestCase()
    {
        g_QSerial.init();
        connect(&g_C2PythonInterface, &C2PythonInterface::sigLogInfo, this,
            [this](const QString& text) { m_log << text; });
    }

    void init()
    {
        m_thread.reset();
        m_app.reset();
        m_app.reset(new TempAppDir(TempAppDir::ShippedResources));
        QVERIFY(g_SysConfig.load());
        m_dev.reset(new SimDevice());
        QVERIFY2(m_dev->start(), qPrintable(m_dev->errorString()));
        QVERIFY(openLink(m_dev->portPath()));
        QTest::qWait(50);
        m_dev->clearReceived();
        makeThread();
        m_log.clear();
    }

    void cleanup()
    {
        m_thread.reset();
        QCOMPARE(ScriptRunGuard::holder(), QString());
        g_C2PythonInterface.setClock({});
        g_QSerial.close();
        m_dev.reset();
        m_app.reset();
    }

    void rateGuard_data()
    {
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<int>("calls");
        QTest::addColumn<int>("passed");
        QTest::newRow("first millisecond") << qint64(0) << 3 << 0;
        QTest::newRow("ten in one ms") << qint64(1) << 10 << 10;
        QTest::newRow("eleventh in one ms") << qint64(1) << 15 << 10;
        QTest::newRow("hundred in ten ms") << qint64(10) << 101 << 100;
        QTest::newRow("slow") << qint64(1000) << 50 << 50;
    }
    void rateGuard()
    {
        QFETCH(qint64, elapsed);
        QFETCH(int, calls);
        QFETCH(int, passed);
        qint64 now = 5000;
        g_C2PythonInterface.setClock([&now] { return now; });
        g_C2PythonInterface.resetRun();
        now += elapsed;
        m_log.clear();
        int ok = 0;
        for (int i = 0; i < calls; ++i)
            ok += g_C2PythonInterface.checkRate() ? 1 : 0;
        QCOMPARE(ok, passed);
        QCoreApplication::processEvents();
        QCOMPARE(m_log.count(C2PythonInterface::rateWarning()), passed < calls ? 1 : 0);
    }

    void rateGuardRefusesTooFastScriptOnce()
    {
        // The clock stands still: every guarded call of the run is in its first millisecond.
        g_C2PythonInterface.setClock([] { return qint64(42); });
        QVERIFY(start(QStringLiteral("for i in range(50):\n    Log('x')\nsendMessage('G0 X1')")));
        QVERIFY(waitForEnd());
        QVERIFY(!texts(m_dev->receivedLines()).contains(QStringLiteral("G0 X1")));
        // One warning, the refused call named as too fast, and the script stopped at it.
        QCOMPARE(m_log,
            (QStringList {
                C2PythonInterface::rateWarning(), C2PythonInterface::tooFastText(), EndedEarly }));
    }

    // The bridge's slot ends a run on an error reply or a closed link; an "ok" handed to it
    // releases nothing: only the record's pairing of the run's own line does (below).
    void replyHandling_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("to");
        QTest::newRow("error") << int(LinkAwaitingOk) << 4 << "error:22" << int(LinkAborted);
        QTest::newRow("Error") << int(LinkAwaitingOk) << 4 << "Error:22" << int(LinkAwaitingOk);
        QTest::newRow("soft limit") << int(LinkFinishing) << 4 << "Soft limit" << int(LinkAborted);
        QTest::newRow("Locked") << int(LinkOkReceived) << 4 << "Locked" << int(LinkAborted);
        QTest::newRow("ok") << int(LinkAwaitingOk) << 4 << "ok" << int(LinkAwaitingOk);
        QTest::newRow("ok when idle") << int(LinkIdle) << 4 << "ok" << int(LinkIdle);
        QTest::newRow("ok finishing") << int(LinkFinishing) << 4 << "ok" << int(LinkFinishing);
        QTest::newRow("ok aborted") << int(LinkAborted) << 4 << "ok" << int(LinkAborted);
        QTest::newRow("port closed") << int(LinkAwaitingOk) << 1 << "" << int(LinkAborted);
        QTest::newRow("write error") << int(LinkIdle) << 2 << "" << int(LinkAborted);
        QTest::newRow("sent echo") << int(LinkAwaitingOk) << 3 << "ok" << int(LinkAwaitingOk);
    }
    void replyHandling()
    {
        QFETCH(int, from);
        QFETCH(int, type);
        QFETCH(QString, line);
        QFETCH(int, to);
        g_C2PythonInterface.resetRun();
        if (from == LinkAborted)
            g_C2PythonInterface.abort();
        else if (from == LinkFinishing)
            g_C2PythonInterface.setFinishing();
        if (from == LinkAwaitingOk || from == LinkOkReceived) {
            // A paced send puts the bridge into the awaiting state; the line's own answer,
            // paired by the link's record, into the answered one.
            m_dev->setReply("M400", SimReply::silence());
            g_C2PythonInterface.setClock([] { return qint64(1); });
            g_C2PythonInterface.resetRun();
            g_C2PythonInterface.setClock([] { return qint64(1000); });
            QVERIFY(g_C2PythonInterface.sendLine("M400"));
            if (from == LinkOkReceived) {
                m_dev->write("ok\r\n");
                g_C2PythonInterface.waitForLastLine(10);
            }
        }
        QCOMPARE(g_C2PythonInterface.linkState(), from);
        g_C2PythonInterface.OnSerialMessage(type, line);
        QCOMPARE(g_C2PythonInterface.linkState(), to);
        m_dev->removeReply("M400");
    }

    // The device restarting (its banner) ends the run's conversation: the run is aborted and
    // the script's error says why.
    void bannerEndsTheRunAndSaysWhy()
    {
        g_C2PythonInterface.resetRun();
        m_dev->write("ROVANA Robot V1.2\r\n");
        QTRY_VERIFY(g_C2PythonInterface.linkEnded());
        QCOMPARE(g_C2PythonInterface.linkState(), int(LinkAborted));
        QCOMPARE(g_C2PythonInterface.refusalText(),
            OwedAnswers::endedText(ConversationEnd::Restarted));
        QVERIFY(!g_C2PythonInterface.sendLine("G0 X1"));
    }

    // A paced send reads the run's state, then claims the line. A stop that lands between the
    // two must win: the line stays unsent and the call fails, however the instants fall.
    void stopBetweenReadingTheStateAndClaimingTheLineWins()
    {
        g_C2PythonInterface.setClock([] { return qint64(1); });
        g_C2PythonInterface.resetRun();
        g_C2PythonInterface.setClock([] { return qint64(1000); });
        QVERIFY(g_C2PythonInterface.sendLine("G0 X1"));
        QVERIFY(received(*m_dev, "G0 X1"));
        // What the Stop button does, at that instant of the next call.
        g_C2PythonInterface.setBeforeClaim([] { g_C2PythonInterface.abort(); });
        const bool sent = g_C2PythonInterface.sendLine("G0 X2");
        g_C2PythonInterface.setBeforeClaim({});
        QVERIFY2(!sent, "the stop was overwritten: the call went on as if nothing had stopped it");
        QCOMPARE(g_C2PythonInterface.linkState(), int(LinkAborted));
        g_QSerial.send(QStringLiteral("M400"));
        QVERIFY(received(*m_dev, "M400"));
        QCOMPARE(texts(m_dev->receivedLines()),
            (QStringList { QStringLiteral("G0 X1"), QStringLiteral("M400") }));
    }

    // A line that waits out a stop's settle window before it goes out, and whose run is
    // stopped meanwhile, is dropped by the link unsent: the script's call fails and the run
    // ends as stopped, never as if the line had gone out.
    void lineDroppedByStopFailsTheCall()
    {
        const int quiet = OwedAnswers::settleQuietMs();
        const int bound = OwedAnswers::settleBoundMs();
        // Long enough for the device's note to come within it on a loaded machine.
        OwedAnswers::settleQuietMs() = 3000;
        OwedAnswers::settleBoundMs() = 3000;
        g_C2PythonInterface.setClock([] { return qint64(1); });
        g_C2PythonInterface.resetRun();
        g_C2PythonInterface.setClock([] { return qint64(1000); });
        QVERIFY(g_C2PythonInterface.sendLine("G0 X1"));
        g_C2PythonInterface.waitForLastLine(10);
        QCOMPARE(g_C2PythonInterface.linkState(), int(LinkOkReceived));
        // STOP opens the settle window; the next line waits it out on the link's thread, and
        // the Stop button is pressed while it waits (the device's note arrives then).
        QVERIFY(g_QSerial.send(QStringLiteral("%")));
        QObject watch;
        connect(&g_QSerial, &QSerial::sigMessage, &watch, [](int type, const QString& line) {
            if (type == SerialReceived && line.contains(QLatin1String("[note]")))
                g_C2PythonInterface.abort();
        });
        m_dev->write("[note]\r\n");
        const bool sent = g_C2PythonInterface.sendLine("G0 X2");
        OwedAnswers::settleQuietMs() = quiet;
        OwedAnswers::settleBoundMs() = bound;
        QVERIFY2(!sent, "the call of a line the stop dropped succeeded");
        QCOMPARE(g_C2PythonInterface.linkState(), int(LinkAborted));
        QVERIFY2(g_C2PythonInterface.refusalText().contains(QLatin1String("stopped")),
            qPrintable(g_C2PythonInterface.refusalText()));
        g_QSerial.send(QStringLiteral("M400"));
        QVERIFY(received(*m_dev, "M400"));
        QVERIFY(!texts(m_dev->receivedLines()).contains(QStringLiteral("G0 X2")));
    }

    // A run started with no port open (the device unplugged) sends nothing: its first device
    // call fails, the script goes no further, and the log says why before the run's end.
    void runWithoutAnOpenPortFailsItsFirstCallAndSaysWhy()
    {
        g_QSerial.close();
        QVERIFY(start(QStringLiteral("Log('before')\nsendMessage('G0 X1')\nLog('after')")));
        QVERIFY(waitForEnd());
        QCOMPARE(m_log,
            (QStringList { QStringLiteral("before"),
                C2PythonInterface::sendFailureText(C2PythonInterface::SendFailure::NotOpen),
                EndedEarly }));
        QVERIFY(m_dev->receivedLines().isEmpty());
    }

    void finishingFollowsOnlyTheAnswersToItsOwnQueries()
    {
        // The device answers nothing: the reports below are handed in as another page's.
        m_dev->setReply("?", SimReply::silence());
        g_C2PythonInterface.resetRun();
        for (int i = 0; i < 5; ++i)
            g_C2PythonInterface.OnSerialMessage(SerialReceived, QStringLiteral("<Run,1,2>"));
        QTest::qWait(300);
        QCOMPARE(m_dev->receivedLines().size(), 0);
        g_C2PythonInterface.setFinishing();
        QVERIFY(receivedAtLeast(*m_dev, 1));
        QVERIFY(g_C2PythonInterface.statusPoll().isActive());
        // An "ok" in the finishing state leaves it there.
        g_C2PythonInterface.OnSerialMessage(SerialReceived, QStringLiteral("ok"));
        QCOMPARE(g_C2PythonInterface.linkState(), int(LinkFinishing));
        // The bridge's own reply handling sends nothing for a report: the poll does, once
        // per answer to its own query.
        for (int i = 0; i < 5; ++i)
            g_C2PythonInterface.OnSerialMessage(SerialReceived, QStringLiteral("<Run,1,2>"));
        QTest::qWait(300);
        QCOMPARE(texts(m_dev->receivedLines()), QStringList { query() });
    }

    // A block script of three joint moves that the simulated arm runs for about 2.7 s after
    // the script has ended; the status poll follows it until it stops.
    void statusPollFollowsTheArmUntilItStops()
    {
        QVERIFY2(m_dev->setMotion(true), qPrintable(m_dev->errorString()));
        QStringList reports;
        QObject watch; // the connection ends with the test, also when a check fails
        connect(
            &g_QSerial, &QSerial::sigMessage, &watch, [&reports](int type, const QString& line) {
                if (type == SerialReceived && OwedAnswers::isStatusReport(line))
                    reports << line.trimmed();
            });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(start(QStringLiteral("sendMessage('M21 G90 G00 X30 Y0 Z0 A0 B0 C0 F2000')\n"
                                     "sendMessage('M21 G90 G00 X0 Y0 Z0 A0 B0 C0 F2000')\n"
                                     "sendMessage('M21 G90 G00 X30 Y0 Z0 A0 B0 C0 F2000')\n")));
        QVERIFY(waitForEnd());
        QTRY_VERIFY_WITH_TIMEOUT(!g_C2PythonInterface.statusPoll().isActive(), WaitBoundMs);
        const qint64 span = clock.elapsed();
        // Every query has had its answer: one report each, nothing else asked for them.
        QTRY_COMPARE_WITH_TIMEOUT(reports.size(), m_dev->receivedLines().count("?"), WaitBoundMs);
        const int queries = reports.size();
        QVERIFY2(queries >= 2, qPrintable(reports.join(QLatin1Char('|'))));
        // At most one each 100 ms: a poll that fed on every report would send hundreds.
        QVERIFY2(queries <= span / StatusFollower::DefaultIntervalMs + 1,
            qPrintable(QStringLiteral("%1 queries in %2 ms").arg(queries).arg(span)));
        // It went on while the arm ran, and its first other report ended it.
        for (int i = 0; i + 1 < queries; ++i)
            QVERIFY2(reports.at(i).startsWith(QLatin1String("<Run,")), qPrintable(reports.at(i)));
        QVERIFY2(reports.last().startsWith(QLatin1String("<Idle,")), qPrintable(reports.last()));
        QTest::qWait(5 * StatusFollower::DefaultIntervalMs);
        QCOMPARE(m_dev->receivedLines().count("?"), queries);
        QCOMPARE(reports.size(), queries);
    }

    // PAUSE while the arm still runs the script's move, CONTINUE a while later: the poll
    // follows the held arm at the same pace, one query in flight, and goes on after CONTINUE
    // until the arm has run the rest of the move and is idle.
    void statusPollFollowsThroughAPause()
    {
        QVERIFY2(m_dev->setMotion(true), qPrintable(m_dev->errorString()));
        QStringList states; // of the reports, in order
        QObject watch;
        connect(&g_QSerial, &QSerial::sigMessage, &watch, [&states](int type, const QString& line) {
            if (type == SerialReceived && OwedAnswers::isStatusReport(line))
                states << line.trimmed().mid(1).section(QLatin1Char(','), 0, 0);
        });
        QElapsedTimer clock;
        clock.start();
        // About 2.7 s of motion.
        QVERIFY(start(QStringLiteral("sendMessage('M21 G90 G00 X90 Y0 Z0 A0 B0 C0 F2000')\n")));
        QVERIFY(waitForEnd());
        QTRY_VERIFY_WITH_TIMEOUT(states.contains(QStringLiteral("Run")), WaitBoundMs);
        // What the main window's PAUSE and CONTINUE send.
        QVERIFY(g_QSerial.send(QStringLiteral("!")));
        const QString held = QStringLiteral("Hold");
        QTRY_VERIFY2_WITH_TIMEOUT(states.count(held) >= 5,
            qPrintable("the poll stopped after: " + states.join(QLatin1Char(' '))), WaitBoundMs);
        QVERIFY(g_C2PythonInterface.statusPoll().isActive());
        const int queriesBeforeContinue = m_dev->receivedLines().count("?");
        QVERIFY(g_QSerial.send(QStringLiteral("~")));
        QTRY_VERIFY_WITH_TIMEOUT(!g_C2PythonInterface.statusPoll().isActive(), WaitBoundMs);
        const qint64 span = clock.elapsed();
        QTRY_COMPARE_WITH_TIMEOUT(states.size(), m_dev->receivedLines().count("?"), WaitBoundMs);
        const int queries = states.size();
        QVERIFY2(queries > queriesBeforeContinue, "no query after CONTINUE");
        QVERIFY2(queries <= span / StatusFollower::DefaultIntervalMs + 1,
            qPrintable(QStringLiteral("%1 queries in %2 ms").arg(queries).arg(span)));
        // Run, held, on again (unless the rest of the move went by between two queries), idle.
        QStringList phases;
        for (const QString& state : qAsConst(states)) {
            if (phases.isEmpty() || phases.last() != state)
                phases << state;
        }
        const QStringList paused = { "Run", "Hold", "Idle" };
        const QStringList resumed = { "Run", "Hold", "Run", "Idle" };
        QVERIFY2(phases == resumed || phases == paused, qPrintable(states.join(QLatin1Char(' '))));
        QTest::qWait(5 * StatusFollower::DefaultIntervalMs);
        QCOMPARE(m_dev->receivedLines().count("?"), queries);
    }

    void anotherPagesQueriesWhileTheArmMovesStartNoPoll()
    {
        QVERIFY2(m_dev->setMotion(true), qPrintable(m_dev->errorString()));
        QVERIFY(start(QStringLiteral("Log('nothing moves')")));
        QVERIFY(waitForEnd());
        // The idle arm's answer ends the poll at once.
        QTRY_VERIFY_WITH_TIMEOUT(!g_C2PythonInterface.statusPoll().isActive(), WaitBoundMs);
        QCOMPARE(m_dev->receivedLines().count("?"), 1);
        m_dev->clearReceived();
        // Another page moves the arm and asks for its status six times while it runs.
        QVERIFY(g_QSerial.send(QStringLiteral("M21 G90 G00 X60 Y0 Z0 A0 B0 C0 F2000")));
        int runReports = 0;
        QObject watch;
        connect(&g_QSerial, &QSerial::sigMessage, &watch,
            [&runReports](int type, const QString& line) {
                if (type == SerialReceived && line.contains(QLatin1String("<Run,")))
                    ++runReports;
            });
        for (int i = 0; i < 6; ++i) {
            QVERIFY(g_QSerial.send(query()));
            QTest::qWait(50);
        }
        QVERIFY(received(*m_dev, "?", 6));
        QTest::qWait(5 * StatusFollower::DefaultIntervalMs);
        QVERIFY(runReports > 0);
        QVERIFY(!g_C2PythonInterface.statusPoll().isActive());
        QCOMPARE(m_dev->receivedLines().count("?"), 6);
    }

    void stopOrAClosedPortEndsThePoll_data()
    {
        QTest::addColumn<bool>("closePort");
        QTest::newRow("stop") << false;
        QTest::newRow("closed port") << true;
    }
    void stopOrAClosedPortEndsThePoll()
    {
        QFETCH(bool, closePort);
        QVERIFY2(m_dev->setMotion(true), qPrintable(m_dev->errorString()));
        int sent = 0;
        QObject watch;
        connect(&g_QSerial, &QSerial::sigMessage, &watch,
            [this, &sent](int type, const QString& line) {
                if (type == SerialSent && line == query())
                    ++sent;
            });
        // About 5 s of motion: the poll is still following when it is ended.
        QVERIFY(start(QStringLiteral("sendMessage('M21 G90 G00 X90 Y0 Z0 A0 B0 C0 F2000')\n"
                                     "sendMessage('M21 G90 G00 X0 Y0 Z0 A0 B0 C0 F2000')\n")));
        QVERIFY(waitForEnd());
        QVERIFY(received(*m_dev, "?", 2));
        QVERIFY(g_C2PythonInterface.statusPoll().isActive());
        if (closePort) {
            g_QSerial.close();
            QVERIFY(openLink(m_dev->portPath()));
        } else {
            m_thread->abortRun();
        }
        QVERIFY(!g_C2PythonInterface.statusPoll().isActive());
        const int atEnd = sent;
        QTest::qWait(5 * StatusFollower::DefaultIntervalMs);
        QCOMPARE(sent, atEnd);
        QVERIFY(m_dev->currentStatus().state == "Run");
        QTRY_COMPARE_WITH_TIMEOUT(m_dev->receivedLines().count("?"), atEnd, WaitBoundMs);
    }

    void pacedSendingWaitsForOk()
    {
        m_dev->setReply("G0 X1", SimReply::silence());
        QVERIFY(start(QStringLiteral("sendMessage('G0 X1')\nsendMessage('G0 X2')\n"
                                     "sendMessage('')\nLog('end')")));
        QVERIFY(receivedAtLeast(*m_dev, 1));
        QTest::qWait(200);
        QCOMPARE(texts(m_dev->receivedLines()), QStringList { QStringLiteral("G0 X1") });
        m_dev->write("ok\r\n");
        QVERIFY(waitForEnd());
        QVERIFY(receivedAtLeast(*m_dev, 3));
        QCOMPARE(texts(m_dev->receivedLines()),
            (QStringList { QStringLiteral("G0 X1"), QStringLiteral("G0 X2"), query() }));
        QCOMPARE(m_log, (QStringList { QStringLiteral("end"), QStringLiteral("tmpkzq done!\r\n") }));
        QCOMPARE(g_C2PythonInterface.linkState(), int(LinkFinishing));
        QCOMPARE(ScriptRunGuard::holder(), QString());
    }

    // In virtual-robot mode the made-up "ok" is in the link's record before the send returns;
    // the bridge still paces each line by its reply slot, so a plain loop of moves runs to its
    // end instead of outrunning the rate guard.
    void virtualRobotLoopKeepsUnderTheRateGuard()
    {
        g_QSerial.startModbus(QStringLiteral("127.0.0.1"), 0, 1, 1, 1, 1);
        int sent = 0;
        QObject watch; // the connection ends with the test, also when a check fails
        connect(&g_QSerial, &QSerial::sigMessage, &watch, [&sent](int type, const QString& line) {
            if (type == SerialSent && line == QLatin1String("G0 X1"))
                ++sent;
        });
        const bool started
            = start(QStringLiteral("for i in range(1000):\n    sendMessage('G0 X1')"));
        const bool ended = started && waitForEnd(60000);
        g_QSerial.startModbus(QString(), 0, 1, 0, 1, 1);
        QVERIFY(ended);
        QCOMPARE(m_log.count(C2PythonInterface::rateWarning()), 0);
        QCOMPARE(m_log.last(), QStringLiteral("tmpkzq done!\r\n"));
        QCOMPARE(sent, 1000);
        QVERIFY(!m_dev->receivedLines().contains("G0 X1"));
    }

    void stopThenRunAtOnceWaitsForEachLinesOwnOk()
    {
        // A device that answers every line a second late. Stop while the first line's "ok" is
        // owed and run again at once: that late "ok" answers the stopped run's line, never the
        // new run's first one, and every line of the new run waits for its own answer.
        m_dev->setDefaultReply(SimReply::lines({ "ok" }, 1000));
        HandshakeLog log;
        const QString body = QStringLiteral("sendMessage('G0 X1')\nsendMessage('G0 X2')\n"
                                            "sendMessage('G0 X3')\n");
        QVERIFY(start(body));
        QVERIFY(receivedAtLeast(*m_dev, 1));
        m_thread->abortRun();
        QVERIFY(waitForEnd());
        QVERIFY(start(body));
        QVERIFY(waitForEnd(30000));
        const int first = log.indexOf(QStringLiteral("G0 X1"), 1);
        QVERIFY(first > 0);
        QVERIFY(receivedAtLeast(*m_dev, 6, 15000));
        QCOMPARE(texts(m_dev->receivedLines()),
            (QStringList { QStringLiteral("G0 X1"), query(), QStringLiteral("G0 X1"),
                QStringLiteral("G0 X2"), QStringLiteral("G0 X3"), query() }));
        const QStringList early = log.early(first);
        QVERIFY2(early.isEmpty(), qPrintable(early.join(QStringLiteral("; "))));
    }

    void newRunWaitsForEveryAnswerOwed_data()
    {
        QTest::addColumn<QString>("owedBy");
        QTest::addColumn<int>("lateMs");
        // Later than any fixed wait of a few seconds; the device reports Idle meanwhile.
        QTest::newRow("stopped run's line") << "stopped" << 3500;
        QTest::newRow("another page's line") << "jog" << 400;
        QTest::newRow("homing, three lines") << "homing" << 400;
    }

    void newRunWaitsForEveryAnswerOwed()
    {
        QFETCH(QString, owedBy);
        QFETCH(int, lateMs);
        HandshakeLog log;
        const QString body = QStringLiteral("sendMessage('G0 X1')\nsendMessage('G0 X2')\n"
                                            "sendMessage('G0 X3')\n");
        if (owedBy == QLatin1String("stopped")) {
            m_dev->setReply("G0 X1", SimReply::silence());
            QVERIFY(start(body));
            QVERIFY(receivedAtLeast(*m_dev, 1));
            m_thread->abortRun();
            QVERIFY(waitForEnd());
            m_dev->removeReply("G0 X1");
        } else {
            const QString line = owedBy == QLatin1String("jog") ? "G0 X7" : "$h";
            m_dev->setReply(line.toUtf8(), SimReply::silence());
            QVERIFY(g_QSerial.send(line));
        }
        QVERIFY(g_QSerial.owedAnswers().owed() > 0);
        const int before = log.sent().size();
        QTimer::singleShot(lateMs, this, [this] { m_dev->write("ok\r\n"); });
        QVERIFY(start(body));
        QVERIFY(waitForEnd(30000));
        const int first = log.indexOf(QStringLiteral("G0 X1"), owedBy == "stopped" ? 1 : 0);
        QVERIFY(first >= before);
        QVERIFY2(log.early(first).isEmpty(), qPrintable(log.early(first).join("; ")));
        QCOMPARE(log.sent().size() - first, 4); // three lines and the end's query
        // A program's line, or one that no program sent: the page says which.
        QVERIFY(m_log.contains(owedBy == QLatin1String("stopped")
                ? OwedAnswers::stoppedWaitingText()
                : OwedAnswers::othersWaitingText()));
    }

    void boundRunsOutAndTheRunDoesNotStart()
    {
        m_dev->setReply("G0 X1", SimReply::silence());
        const QString body = QStringLiteral("sendMessage('G0 X1')\nsendMessage('G0 X2')\n");
        QVERIFY(start(body));
        QVERIFY(receivedAtLeast(*m_dev, 1));
        m_thread->abortRun();
        QVERIFY(waitForEnd());
        const int saved = OwedAnswers::startBoundMs();
        OwedAnswers::startBoundMs() = 300;
        QVERIFY(start(body));
        const bool ended = waitForEnd();
        OwedAnswers::startBoundMs() = saved;
        QVERIFY(ended);
        QVERIFY(m_log.contains(OwedAnswers::stoppedTimedOutText()));
        // Nothing of the new run went out: a marker through the link comes right after the
        // stopped run's line and the two end queries.
        g_QSerial.send(QStringLiteral("M400"));
        QVERIFY(received(*m_dev, "M400"));
        QCOMPARE(texts(m_dev->receivedLines()),
            (QStringList { QStringLiteral("G0 X1"), query(), query(), QStringLiteral("M400") }));
    }

    void pauseHoldsThenStopEnds()
    {
        // G0 X2 may already wait for the held "ok" of G0 X1, past its pause check; G0 X3 surely
        // meets the pause.
        m_dev->setReply("G0 X1", SimReply::silence());
        QVERIFY(start(QStringLiteral("sendMessage('G0 X1')\nsendMessage('G0 X2')\nLog('paused')\n"
                                     "sendMessage('G0 X3')\nLog('not reached')")));
        QVERIFY(receivedAtLeast(*m_dev, 1));
        g_C2PythonInterface.pause();
        m_dev->write("ok\r\n");
        QTest::qWait(300);
        const QStringList held = texts(m_dev->receivedLines());
        QVERIFY2(held == QStringList { QStringLiteral("G0 X1") }
                || held == (QStringList { QStringLiteral("G0 X1"), QStringLiteral("G0 X2") }),
            qPrintable(held.join(QLatin1Char('|'))));
        QVERIFY(m_thread->isRunning());
        m_thread->abortRun();
        QVERIFY(waitForEnd());
        QVERIFY(!m_log.contains(QStringLiteral("not reached")));
        QVERIFY(!texts(m_dev->receivedLines()).contains(QStringLiteral("G0 X3")));
        // The failed call says the run was stopped, then the run's last line.
        QCOMPARE(m_log.size(), held.size() + 1);
        QCOMPARE(m_log.at(m_log.size() - 2), C2PythonInterface::stoppedText());
        QCOMPARE(m_log.last(), EndedEarly);
    }

    void errorReplyAbortsAndLaterLinesStillRecorded()
    {
        const QString record = m_app->dataPath(QStringLiteral("rec.gcode"));
        m_dev->setReply("G0 X1", SimReply::lines({ "error:9" }));
        QVERIFY(start(QStringLiteral("sendMessage('G0 X1')\nsendMessage('G0 X2')"),
            QStringLiteral("prog|") + record));
        // A download: the arm answers "o120prog" and "o121" with its default "ok".
        QVERIFY(waitForEnd());
        QVERIFY(receivedAtLeast(*m_dev, 4));
        // The bracket is closed and the status query still goes out after an abort.
        QCOMPARE(texts(m_dev->receivedLines()),
            (QStringList { QStringLiteral("o120prog"), QStringLiteral("G0 X1"),
                QStringLiteral("o121"), query() }));
        QFile file(record);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("G0 X1\nG0 X2\n"));
        // Refused: the download stored no whole program, and the run did not run to its end.
        QVERIFY(!m_log.contains(QStringLiteral("save GCode complete!")));
        QCOMPARE(m_log.last(), EndedEarly);
        QCOMPARE(g_C2PythonInterface.linkState(), int(LinkFinishing));
    }

    // The bridge's handler of an answer runs after other receivers of the link's message,
    // while the script thread sees the line answered at once: the script thread judges the
    // line's own answer, so a refused line ends the run however late the page hears of it.
    void errorReplyEndsTheRunThoughThePageHearsItLate()
    {
        QObject slowReceiver;
        disconnect(&g_QSerial, &QSerial::sigMessage, &g_C2PythonInterface, nullptr);
        connect(&g_QSerial, &QSerial::sigMessage, &slowReceiver, [](int type, const QString& m) {
            if (type == SerialReceived && m.contains(QLatin1String("Undefined")))
                QThread::msleep(300);
        });
        connect(&g_QSerial, SIGNAL(sigMessage(int, QString)), &g_C2PythonInterface,
            SLOT(OnSerialMessage(int, QString)), Qt::UniqueConnection);
        m_dev->setReply("G0 X1", SimReply::lines({ "Undefined 22" }));
        QVERIFY(start(QStringLiteral("sendMessage('G0 X1')\nsendMessage('G0 X2')")));
        QVERIFY(waitForEnd());
        QVERIFY(receivedAtLeast(*m_dev, 2));
        QCOMPARE(texts(m_dev->receivedLines()), (QStringList { QStringLiteral("G0 X1"), query() }));
    }

    void exportRecordsWithoutDevice()
    {
        const QString record = m_app->dataPath(QStringLiteral("export.gcode"));
        QVERIFY(m_app->writeFile(QStringLiteral("data/export.gcode"), "old contents\n"));
        QVERIFY(start(QStringLiteral("sendMessage('G0 X1 ; \u00e9')\nsendMessage('')\n"
                                     "sendMessage('M3')\nLog('done')"),
            record));
        QVERIFY(waitForEnd());
        QFile file(record);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("G0 X1 ; \u00e9\nM3\n"));
        // Only the status query that ends the run reaches the device, whenever it reads it.
        QTRY_COMPARE_WITH_TIMEOUT(
            texts(m_dev->receivedLines()), QStringList { query() }, WaitBoundMs);
        QTest::qWait(50);
        QCOMPARE(texts(m_dev->receivedLines()), QStringList { query() });
        QCOMPARE(m_log,
            (QStringList { QStringLiteral("done"), QStringLiteral("save GCode complete!"),
                QStringLiteral("tmpkzq done!\r\n") }));
    }

    // An export or download records into a file the user named or typed: a pipe there would
    // hold the script thread (and with it STOP and the window's close) until something read it,
    // a device would swallow the program. Neither is opened, and nothing goes out.
    void recordFileThatIsNoRegularFileEndsTheRunUnopened_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("kind");
        for (const char* road : { "export", "download" }) {
            for (const char* kind : { "pipe", "link to /dev/null" }) {
                QTest::addRow("%s, %s", road, kind)
                    << QString(QByteArray(road) == "download" ? "prog|" : "") << QString(kind);
            }
        }
    }
    void recordFileThatIsNoRegularFileEndsTheRunUnopened()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, kind);
        const QString record = m_app->dataPath(QStringLiteral("rec.gcode"));
        std::unique_ptr<PipeOpens> pipe;
        QVERIFY(placeNotRegular(kind, record, pipe));
        QVERIFY(
            start(QStringLiteral("sendMessage('G0 X1')\nsendMessage('G0 X2')"), prefix + record));
        QVERIFY(waitForEnd());
        QCOMPARE(m_log,
            (QStringList { QStringLiteral("rec.gcode is not a regular file (a pipe, a device or a "
                                          "socket); it was not opened."),
                EndedEarly }));
        QVERIFY(QString::fromUtf8(m_app->readFile(QStringLiteral("data/error.log")))
                    .contains(record + QStringLiteral(" is not a regular file")));
        QCOMPARE(texts(m_dev->receivedLines()), QStringList());
        const QString touched = notRegularFault(record, pipe.get());
        QVERIFY2(touched.isEmpty(), qPrintable(touched));
        QVERIFY(!m_running);
    }

    void downloadStoresProgramOnBox()
    {
        g_QSerial.close();
        m_dev.reset();
        SimControlBox box;
        QVERIFY2(box.start(), qPrintable(box.errorString()));
        QVERIFY(openLink(box.portPath()));
        QTest::qWait(50);
        box.device().clearReceived();
        const QString record = m_app->dataPath(QStringLiteral("dl.gcode"));
        QVERIFY(start(QStringLiteral("sendMessage('G0 X1')\nsendMessage('G0 X2')\n"
                                     "raise ValueError('boom')\nsendMessage('G0 X3')"),
            QStringLiteral("box1|") + record + QStringLiteral("|ignored")));
        QVERIFY(waitForEnd());
        QVERIFY(receivedAtLeast(box.device(), 5));
        QCOMPARE(texts(box.device().receivedLines()),
            (QStringList { QStringLiteral("o120box1"), QStringLiteral("G0 X1"),
                QStringLiteral("G0 X2"), QStringLiteral("o121"), query() }));
        QCOMPARE(box.programs().value("box1"), (QList<QByteArray> { "G0 X1", "G0 X2" }));
        QFile file(record);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("G0 X1\nG0 X2\n"));
        QCOMPARE(m_log.size(), 3);
        QVERIFY2(m_log.at(0).contains(QStringLiteral("boom")), qPrintable(m_log.at(0)));
        QCOMPARE(m_log.at(1), QStringLiteral("save GCode complete!"));

        // A box that refuses the closing "o121" holds no whole program: no completion, and the
        // run did not run to its end.
        box.setOverride("o121", SimReply::lines({ "error: storage" }));
        QVERIFY(start(QStringLiteral("sendMessage('G0 X1')"), QStringLiteral("box1|") + record));
        QVERIFY(waitForEnd());
        QCOMPARE(m_log, (QStringList { downloadNotClosedText(), EndedEarly }));
        g_QSerial.close();
    }

    void downloadWithoutAnswerRunsNothing()
    {
        m_dev->setReply("o120prog", SimReply::silence());
        const QString record = m_app->dataPath(QStringLiteral("none.gcode"));
        QVERIFY(start(QStringLiteral("sendMessage('G0 X1')"), QStringLiteral("prog|") + record));
        QVERIFY(waitForEnd(10000));
        QTest::qWait(100);
        QCOMPARE(texts(m_dev->receivedLines()), QStringList { QStringLiteral("o120prog") });
        QCOMPARE(m_log,
            (QStringList { QStringLiteral("Error, unable to connect device!"), EndedEarly }));
    }

    void secondStartChangesNothing()
    {
        m_dev->setReply("G0 X1", SimReply::silence());
        QVERIFY(start(QStringLiteral("sendMessage('G0 X1')")));
        QVERIFY(receivedAtLeast(*m_dev, 1));
        QVERIFY(m_thread->start(m_app->path() + QStringLiteral("/other.py"),
            m_app->dataPath(QStringLiteral("x.gcode"))));
        m_thread->abortRun();
        QVERIFY(waitForEnd());
        QVERIFY(!m_log.contains(QStringLiteral("other done!\r\n")));
        QVERIFY(!m_log.contains(QStringLiteral("save GCode complete!")));
    }

    void pythonPageRunRefusesBlockRun()
    {
        QVERIFY(ScriptRunGuard::tryAcquire(QStringLiteral("Python")));
        QVERIFY(start(QStringLiteral("sendMessage('G0 X1')")));
        QTest::qWait(100);
        ScriptRunGuard::release(QStringLiteral("Python"));
        QVERIFY(!m_thread->isRunning());
        QCOMPARE(m_log, QStringList { ScriptRunGuard::refusalMessage() });
        QVERIFY(m_dev->receivedLines().isEmpty());
    }

    void stopReachesLoopWithoutDeviceCalls()
    {
        QVERIFY(start(QStringLiteral("Log('looping')\nwhile True:\n    pass")));
        QDeadlineTimer deadline(5000);
        while (!m_log.contains(QStringLiteral("looping")) && !deadline.hasExpired())
            QTest::qWait(10);
        m_thread->abortRun();
        QVERIFY(waitForEnd(QScriptThread::AbortGraceMs + 5000));
    }

    void stopReachesALoopThatCaughtTheFirstInterrupt()
    {
        // Interrupted again until the run is over: a script may catch one interrupt, or still
        // be starting when the first comes.
        QVERIFY(start(QStringLiteral("try:\n    Log('looping')\n    while True:\n        pass\n"
                                     "except KeyboardInterrupt:\n    pass\n"
                                     "while True:\n    pass")));
        QVERIFY(QTest::qWaitFor([&] { return m_log.contains(QStringLiteral("looping")); }, 15000));
        m_thread->abortRun();
        QVERIFY2(waitForEnd(QScriptThread::AbortGraceMs + 15000),
            "the script still runs after its first interrupt was caught");
        QCOMPARE(m_log.last(), EndedEarly);
    }

    void closingEndsARunningLoop()
    {
        QVERIFY(start(QStringLiteral("while True:\n    try:\n        time.sleep(1)\n"
                                     "    except Exception:\n        pass")));
        QTest::qWait(200);
        QVERIFY(m_thread->isRunning());
        m_thread.reset();
        QCOMPARE(ScriptRunGuard::holder(), QString());
    }

    void paneRunWritesTempFileAndRuns()
    {
        ScriptWnd pane;
        QSignalSpy status(&pane, &ScriptWnd::pythonScriptRunStatus);
        const QString code = kHead + QStringLiteral("Log('caf\u00e9')");
        pane.showCode(code);
        QCOMPARE(pane.logPane()->toPlainText(), QStringLiteral("Open file complete"));
        pane.runCode(code, QString());
        QCOMPARE(pane.logPane()->toPlainText(), QString());
        QFile file(ScriptWnd::tempScriptPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), code + QLatin1Char('\n'));
        QDeadlineTimer deadline(15000);
        while (!pane.logPane()->toPlainText().contains(QStringLiteral("tmpkzq done!"))
            && !deadline.hasExpired())
            QTest::qWait(10);
        QCOMPARE(pane.logPane()->toPlainText(), QStringLiteral("caf\u00e9\ntmpkzq done!\n"));
        QVERIFY(status.size() >= 2);
        QCOMPARE(status.first().first().toBool(), true);
        QCOMPARE(status.last().first().toBool(), false);
    }

    void paneConfirmStopDuringRun()
    {
        m_dev->setReply("G0 X1", SimReply::silence());
        ScriptWnd pane;
        const QString code = kHead + QStringLiteral("sendMessage('G0 X1')\nsendMessage('G0 X2')");
        pane.showCode(code);
        pane.runCode(code, QString());
        QVERIFY(receivedAtLeast(*m_dev, 1));
        {
            ModalAnswerer answerer;
            answerer.clickButton(QStringLiteral("btnClose"));
            pane.showCode(code);
            pane.runCode(code, QString());
            QCOMPARE(answerer.last().text, QStringLiteral("A script is running, force end?"));
        }
        QTest::qWait(100);
        QVERIFY(pane.scriptThread().isRunning());
        // A step during the run overwrites the file and starts nothing.
        pane.stepRun(kHead + QStringLiteral("Log('step')"));
        QFile file(ScriptWnd::tempScriptPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().endsWith("Log('step')\n"));
        {
            ModalAnswerer answerer;
            answerer.clickButton(QStringLiteral("btnYes"));
            pane.showCode(code);
            pane.runCode(code, QString());
            QVERIFY(answerer.errors().isEmpty());
        }
        QDeadlineTimer deadline(10000);
        while (pane.scriptThread().isRunning() && !deadline.hasExpired())
            QTest::qWait(10);
        QVERIFY(!pane.scriptThread().isRunning());
        QTest::qWait(100);
        // No new run started after the forced end.
        QVERIFY(!pane.scriptThread().isRunning());
        QVERIFY(!pane.logPane()->toPlainText().contains(QStringLiteral("step")));
        QVERIFY(!texts(m_dev->receivedLines()).contains(QStringLiteral("G0 X2")));
    }

    // The question about a running script is one sentence in every language: the script's name
    // where it has one (a loaded file), none at all where it has none, never a gap or a word
    // left hanging where the name would stand.
    void runningQuestionIsOneSentenceInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language"); // empty: the English source
        QTest::addColumn<QString>("name"); // empty: the generated code, which has none
        for (const char* language : { "", "ja", "ko", "zh_cn" }) {
            QTest::addRow("%s unnamed", *language ? language : "en") << language << QString();
            QTest::addRow("%s named", *language ? language : "en") << language << "demo";
        }
        // A file's name is shown as it stands, never laid out.
        QTest::newRow("en named with a tag") << QString() << "<i>odd";
    }
    void runningQuestionIsOneSentenceInEveryLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, name);
        QTranslator translator;
        if (!language.isEmpty()) {
            QVERIFY(translator.load(":/res/translator/tool_" + language + ".qm"));
            QVERIFY(QCoreApplication::installTranslator(&translator));
        }
        m_dev->setReply("G0 X1", SimReply::silence());
        ScriptWnd pane;
        const auto stop = qScopeGuard([&pane] { pane.stopScript(); });
        const QString body = kHead + QStringLiteral("sendMessage('G0 X1')\n");
        if (name.isEmpty()) {
            pane.showCode(body);
            pane.runCode(body, QString());
        } else {
            QVERIFY(m_app->writeFile(name + ".py", body.toUtf8()));
            ModalAnswerer answerer;
            answerer.chooseFile(m_app->path() + "/" + name + ".py");
            pane.OnBtnLoadScript();
            QVERIFY(answerer.allAnswered());
            pane.OnBtnRunScript();
        }
        QVERIFY(receivedAtLeast(*m_dev, 1));
        QString shown;
        {
            ModalAnswerer answerer;
            answerer.clickButton(QStringLiteral("btnClose"));
            pane.OnBtnRunScript();
            QVERIFY(answerer.allAnswered());
            shown = answerer.last().text;
        }
        // As the box's label reads it.
        if (Qt::mightBeRichText(shown)) {
            QTextDocument document;
            document.setHtml(shown);
            shown = document.toPlainText();
        }
        QVERIFY(pane.scriptThread().isRunning());

        const char* source = name.isEmpty() ? "A script is running, force end?"
                                            : "The script %1 is running, force end?";
        const QString sentence = QCoreApplication::translate("ScriptWnd", source);
        if (!language.isEmpty())
            QVERIFY2(sentence != QLatin1String(source), "the catalogue does not translate it");
        QCOMPARE(shown, name.isEmpty() ? sentence : sentence.arg(name));
        if (!name.isEmpty())
            QCOMPARE(shown.count(name), 1);
        QVERIFY2(shown == shown.trimmed() && !shown.contains("  ") && !shown.contains("%1"),
            qPrintable(shown));
        // Korean particles written for either ending of a word that is not there.
        for (const char* particle : { "(가)", "(는)", "(를)" })
            QVERIFY2(!shown.contains(QString::fromUtf8(particle)), qPrintable(shown));
        // The pieces the question was once joined from are gone from the catalogue.
        if (!language.isEmpty()) {
            for (const char* fragment : { "Script", "is running, force end?" })
                QCOMPARE(translator.translate("ScriptWnd", fragment), QString());
        }
    }

    // The block page against a device that refuses the program's line: the log names the
    // device's answer and the line, and the run ends as not run to its end, never "done!",
    // also when the refused line is the program's last and its answer comes after the script
    // has ended.
    void paneNamesTheRefusalAndTheRunDoesNotEndAsDone_data()
    {
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("lateMs");
        QTest::addColumn<QByteArray>("answer");
        for (int moves : { 1, 3 }) {
            for (int late : { 0, 10, 100 })
                QTest::addRow("%d move(s), answered %d ms late", moves, late)
                    << moves << late << QByteArray("error:22");
        }
        // The answer is shown as the device sent it, never laid out.
        QTest::newRow("answer holding a tag") << 1 << 0 << QByteArray("error:22 <b>x</b>");
    }
    void paneNamesTheRefusalAndTheRunDoesNotEndAsDone()
    {
        QFETCH(int, moves);
        QFETCH(int, lateMs);
        QFETCH(QByteArray, answer);
        m_dev->setDefaultReply(SimReply::lines({ answer }, lateMs));
        QString body;
        for (int i = 1; i <= moves; ++i)
            body += QStringLiteral("sendMessage('G0 X%1')\n").arg(i);
        ScriptWnd pane;
        startOnPane(pane, body);
        QVERIFY(waitForPaneEnd(pane));
        QCOMPARE(pane.logPane()->toPlainText(),
            paneLog({ C2PythonInterface::refusedText(
                          QStringLiteral("G0 X1"), QString::fromUtf8(answer)),
                QScriptThread::endedEarlyText(QStringLiteral("tmpkzq")) }));
        // Nothing after the refused line went out; the run's end still asks for the status.
        QVERIFY(receivedAtLeast(*m_dev, 2));
        QCOMPARE(texts(m_dev->receivedLines()), (QStringList { QStringLiteral("G0 X1"), query() }));
    }

    // Stop on the block page during a healthy run: the log says the run was stopped, not that
    // anything was refused.
    void paneStopOfAHealthyRunSaysStopped()
    {
        m_dev->setDefaultReply(SimReply::lines({ "ok" }, 50));
        ScriptWnd pane;
        startOnPane(pane, QStringLiteral("for i in range(200):\n    sendMessage('G0 X%d' % i)\n"));
        QVERIFY(receivedAtLeast(*m_dev, 2));
        pane.stopScript();
        QVERIFY(waitForPaneEnd(pane));
        QCOMPARE(pane.logPane()->toPlainText(),
            paneLog({ C2PythonInterface::stoppedText(),
                QScriptThread::endedEarlyText(QStringLiteral("tmpkzq")) }));
    }

    // A last line that the device never answers: the run's end waits for it, says after a
    // while what it waits for, and past its bound ends as not run to its end.
    void paneUnansweredLastLineEndsTheRunAtTheBound()
    {
        m_dev->setReply("G0 X1", SimReply::silence());
        const int saved = ScriptWaits::lastAnswerBoundMs();
        ScriptWaits::lastAnswerBoundMs() = ScriptWaits::LastAnswerNoticeMs + 500;
        ScriptWnd pane;
        startOnPane(pane, QStringLiteral("sendMessage('G0 X1')\n"));
        const bool ended = waitForPaneEnd(pane);
        ScriptWaits::lastAnswerBoundMs() = saved;
        QVERIFY2(ended, qPrintable(pane.logPane()->toPlainText()));
        const QString line = QStringLiteral("G0 X1");
        QCOMPARE(pane.logPane()->toPlainText(),
            paneLog({ ScriptWaits::lastAnswerWaitingText(),
                C2PythonInterface::lastAnswerMissingText(line, 2),
                QScriptThread::endedEarlyText(QStringLiteral("tmpkzq")) }));
    }

    // The run's end is judged by its own last line's answer alone: a line that another sender
    // put on the link after it (a jog, homing, a long pause typed on the console), still owed
    // past the bound, is none of the run's business once it has no next line to send.
    void theRunsEndIsJudgedByItsOwnLastLine_data()
    {
        QTest::addColumn<QByteArray>("other");
        QTest::newRow("a jog") << QByteArray("G0 X7");
        QTest::newRow("homing") << QByteArray("$h");
        QTest::newRow("a long pause from the console") << QByteArray("G4 P60");
    }
    void theRunsEndIsJudgedByItsOwnLastLine()
    {
        QFETCH(QByteArray, other);
        m_dev->setReply("G0 X1", SimReply::lines({ "ok" }, 300));
        m_dev->setReply(other, SimReply::silence());
        // Sent as soon as the run's last line is on the wire: owed behind it.
        QObject watch;
        connect(&g_QSerial, &QSerial::sigMessage, &watch, [&](int type, const QString& line) {
            if (type == SerialSent && line == QLatin1String("G0 X1"))
                QTimer::singleShot(0, &watch, [&] { g_QSerial.send(QString::fromUtf8(other)); });
        });
        const int saved = ScriptWaits::lastAnswerBoundMs();
        ScriptWaits::lastAnswerBoundMs() = ScriptWaits::LastAnswerNoticeMs + 500;
        const bool started = start(QStringLiteral("sendMessage('G0 X1')"));
        const bool ended = started && waitForEnd();
        ScriptWaits::lastAnswerBoundMs() = saved;
        QVERIFY(ended);
        QVERIFY(g_QSerial.owedAnswers().owed() > 0);
        QCOMPARE(m_log, QStringList { QStringLiteral("tmpkzq done!\r\n") });
        QCOMPARE(texts(m_dev->receivedLines()).value(0), QStringLiteral("G0 X1"));
    }

    // A colour sensor call that gets no reading (no port open, the query refused, no answer)
    // fails the call and ends the run as not run to its end, saying why; it never answers a
    // made-up 0 ("no match").
    void aColourReadingThatCannotBeMadeEndsTheRun_data()
    {
        QTest::addColumn<QString>("fault"); // "closed", "refused" or "silent"
        QTest::addColumn<bool>("caught");
        QTest::addColumn<QString>("why");
        QTest::newRow("no port open")
            << "closed" << false << PythonCallBack::colourNotReadText({}, false, false);
        QTest::newRow("refused")
            << "refused" << false
            << C2PythonInterface::refusedText(QStringLiteral("M60"), QStringLiteral("error:22"));
        const QString silent = PythonCallBack::colourNotReadText("timeout", true, false);
        QTest::newRow("silent device") << "silent" << false << silent;
        QTest::newRow("silent device, caught") << "silent" << true << silent;
    }
    void aColourReadingThatCannotBeMadeEndsTheRun()
    {
        QFETCH(QString, fault);
        QFETCH(bool, caught);
        QFETCH(QString, why);
        if (fault == QLatin1String("closed"))
            g_QSerial.close();
        else if (fault == QLatin1String("refused"))
            // A moment late, as a device answers.
            m_dev->setReply("M60", SimReply::lines({ "error:22" }, 100));
        else
            m_dev->setReply("M60", SimReply::silence());
        QString body = QStringLiteral("Log('before')\n");
        if (caught)
            body += "try:\n    v = getColorSensor(1)\n    Log('value %s' % v)\n"
                    "except RuntimeError as e:\n    Log('caught: %s' % e)\nLog('went on')\n";
        else
            body += "v = getColorSensor(1)\nLog('value %s' % v)\n";
        QVERIFY(start(body));
        QVERIFY(waitForEnd());
        const QStringList expected = caught
            ? QStringList { "before", "caught: " + why, "went on", why, EndedEarly }
            : QStringList { "before", why, EndedEarly };
        QCOMPARE(m_log, expected);
        // The query went once; only the end's status query follows it.
        if (fault != QLatin1String("closed")) {
            QVERIFY(receivedAtLeast(*m_dev, 2));
            QCOMPARE(texts(m_dev->receivedLines()), (QStringList { "M60", query() }));
        }
    }

    void paneUnwritableScriptStartsNothing()
    {
        ScriptWnd pane;
        // A folder in the temporary file's place: it cannot be written.
        QVERIFY(QDir().mkpath(ScriptWnd::tempScriptPath()));
        pane.showCode(kHead + QStringLiteral("sendMessage('G0 X1')"));
        pane.runCode(QString(), QString());
        QTest::qWait(100);
        QVERIFY(!pane.scriptThread().isRunning());
        QVERIFY(pane.logPane()->toPlainText().contains(QStringLiteral("Unable to write")));
        pane.stepRun(QStringLiteral("sendMessage('G0 X1')"));
        QTest::qWait(100);
        QVERIFY(!pane.scriptThread().isRunning());
        QVERIFY(m_dev->receivedLines().isEmpty());
    }

    void saveNameGetsPyExtension_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("used");
        QTest::newRow("plain") << "/a/prog" << "/a/prog.py";
        QTest::newRow("py") << "/a/prog.py" << "/a/prog.py";
        QTest::newRow("py in the middle") << "/a/my.pyramid" << "/a/my.pyramid";
        QTest::newRow("upper case") << "/a/prog.PY" << "/a/prog.PY.py";
    }
    void saveNameGetsPyExtension()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, used);
        QCOMPARE(ScriptWnd::withPyExtension(chosen), used);
    }

    void dof6FollowsTheKinematics()
    {
        g_MachineRegistry.setCurrentName(QString());
        const QVector<double> none = BlocklyCallBack::dof6(200, 0, 100, 180, 0, 0);
        QCOMPARE(none, QVector<double>(6, 1000.0));

        g_MachineRegistry.load(m_app->resPath(QStringLiteral("config_m.xml")));
        QVERIFY(!g_MachineRegistry.machines().isEmpty());
        // A machine with a three-row table is not a six-axis arm: out of reach everywhere.
        QArm6* arm = nullptr;
        for (auto it = g_MachineRegistry.machines().cbegin();
             it != g_MachineRegistry.machines().cend(); ++it) {
            auto* candidate = qobject_cast<QArm6*>(it.value());
            g_MachineRegistry.setCurrentName(it.key());
            if (candidate && candidate->dhParams().size() == 6) {
                arm = candidate;
                break;
            }
            QCOMPARE(BlocklyCallBack::dof6(200, 10, 150, 180, 0, 30), QVector<double>(6, 1000.0));
        }
        QVERIFY(arm);
        ArmKinematics solver;
        solver.setup(arm);
        const QVector<double> expected = solver.inverse(200, 10, 150, 180, 0, 30);
        QCOMPARE(BlocklyCallBack::dof6(200, 10, 150, 180, 0, 30), expected);

        // Through the module, NaN and huge values answer a tuple without ending the script.
        QVERIFY(start(QStringLiteral(
            "r = DOF6(200, 10, 150, 180, 0, 30)\nLog(' '.join('%.6f' % v for v in r))\n"
            "DOF6(float('nan'), 0, 0, 0, 0, 0)\nDOF6(1e308, -1e308, 0, 0, 0, 0)\nLog('alive')\n"
            "DOF6('x', 0, 0, 0, 0, 0)")));
        QVERIFY(waitForEnd());
        QStringList joints;
        for (double v : expected)
            joints << QString::number(v, 'f', 6);
        QCOMPARE(m_log.value(0), joints.join(QLatin1Char(' ')));
        QCOMPARE(m_log.value(1), QStringLiteral("alive"));
        QVERIFY2(m_log.value(2).contains(QStringLiteral("real number")), qPrintable(m_log.value(2)));
        g_MachineRegistry.setCurrentName(QString());
    }
};

QTEST_MAIN(TestBlockScript)
#include "tst_blockscript.moc"
