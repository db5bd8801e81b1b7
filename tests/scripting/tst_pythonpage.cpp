#include "core/qserial.h"
#include "core/secretmask.h"
#include "core/xsysconfig.h"
#include "scripting/codeeditor.h"
#include "scripting/pythoncallback.h"
#include "scripting/pythonprogram.h"
#include "scripting/scriptreplies.h"
#include "scripting/scriptrunguard.h"
#include "scripting/scriptwaits.h"
#include "scripting/xpythonmessage.h"
#include "scripting/xpythonthread.h"
#include "tests/modbus/mbtestclient.h"
#include "tests/scripting/referencerun.h"
#include "tests/support/pipeopens.h"
#include "tests/support/handshakelog.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simcontrolbox.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"
#include "tests/support/testwaits.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextBrowser>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

const QString kHead = QStringLiteral("from PythonCallBack import *\nfrom time import sleep\n");

QStringList lines(const QList<QByteArray>& raw)
{
    QStringList out;
    for (const QByteArray& line : raw)
        out << QString::fromUtf8(line);
    return out;
}

} // namespace

// The Python page end to end: the page offscreen, scripts in the embedded interpreter, the
// device module against the simulated arm (or controller box) over a pseudo-terminal.
class TestPythonPage : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppDir> m_app;
    std::unique_ptr<SimDevice> m_dev;
    std::unique_ptr<Pythonprogram> m_page;
    QString m_heldAtStart; // who held the interpreter as the row began (empty: nobody)

    void makePage() { m_page.reset(new Pythonprogram()); }

    void run(const QString& source)
    {
        m_page->editor()->setPlainText(source);
        QToolButton* runButton = m_page->findChild<QToolButton*>(QStringLiteral("BtnRun"));
        runButton->click();
    }
    bool waitForEnd(int ms = WaitBoundMs)
    {
        QDeadlineTimer deadline(ms);
        while (m_page->isRunning() && !deadline.hasExpired())
            QTest::qWait(10);
        return !m_page->isRunning();
    }
    // The script's writes are carried out on this thread: wait with events flowing.
    bool receivedAtLeast(int count)
    {
        QDeadlineTimer deadline(WaitBoundMs);
        while (m_dev->receivedLines().size() < count && !deadline.hasExpired())
            QTest::qWait(10);
        return m_dev->receivedLines().size() >= count;
    }
    QStringList output() const
    {
        const QString text = m_page->output()->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    QToolButton* button(const char* name) const
    {
        return m_page->findChild<QToolButton*>(QLatin1String(name));
    }
    bool useFamily(int family, const QString& language = QStringLiteral("1"))
    {
        QString xml = QString::fromUtf8(m_app->readFile(QStringLiteral("res/config.xml")));
        xml.replace(QRegularExpression(QStringLiteral("<kelvraarc>[^<]*</kelvraarc>")),
            QStringLiteral("<kelvraarc>%1</kelvraarc>").arg(family));
        xml.replace(QRegularExpression(QStringLiteral("<language>[^<]*</language>")),
            QStringLiteral("<language>%1</language>").arg(language));
        return m_app->writeFile(QStringLiteral("res/config.xml"), xml.toUtf8())
            && g_SysConfig.load();
    }
    static bool openLink(const QString& path)
    {
        qputenv("ROVANA_EXTRA_PORTS", path.toUtf8());
        return g_QSerial.open(path, 115200);
    }
    void virtualRobot(bool on)
    {
        g_QSerial.startModbus(
            QStringLiteral("127.0.0.1"), on ? freeLoopbackPort() : 0, 1, on ? 1 : 0, 50, 1);
    }

private slots:
    void initTestCase() { g_QSerial.init(); }

    void init()
    {
        // The old folder goes first: its end resets the program's paths.
        m_page.reset();
        m_app.reset();
        // A script that an earlier row could not end holds the process's one interpreter: the
        // rows after it fail at once, saying so, instead of each waiting out its bounds.
        m_heldAtStart = ScriptRunGuard::holder();
        if (!m_heldAtStart.isEmpty())
            QFAIL(qPrintable(QStringLiteral("an earlier row left the interpreter held by %1")
                                 .arg(m_heldAtStart)));
        m_app.reset(new TempAppDir(TempAppDir::ShippedResources));
        QVERIFY(g_SysConfig.load());
        m_dev.reset(new SimDevice());
        QVERIFY2(m_dev->start(), qPrintable(m_dev->errorString()));
        QVERIFY(openLink(m_dev->portPath()));
        QTest::qWait(50);
        m_dev->clearReceived();
        makePage();
    }

    void cleanup()
    {
        m_page.reset();
        const QString holder = ScriptRunGuard::holder();
        // The link is closed before its device goes, also when the row failed: a device that
        // hung up under an open link would fail the next row's open.
        g_QSerial.close();
        m_dev.reset();
        m_app.reset();
        if (m_heldAtStart.isEmpty())
            QCOMPARE(holder, QString());
    }

    void newPutsTheTemplateIntoTheEditor()
    {
        const QString expected = QStringLiteral(
            "#version python 3.8\n#coding=utf-8\nfrom kelvary import *\nfrom time import sleep\n"
            "api=Kelvary()\n#Please do not delete the above code\napi.home_simultaneous()\n"
            "sleep(15)");
        QCOMPARE(m_page->editor()->toPlainText(), expected);
        QVERIFY(!m_page->editor()->isReadOnly());
        m_page->editor()->setPlainText(QStringLiteral("x = 1"));
        m_page->saveFile(m_app->dataPath(QStringLiteral("kept.py")));
        button("BtnNew")->click();
        QCOMPARE(m_page->editor()->toPlainText(), expected);
        QCOMPARE(m_page->currentFile(), QString());
        QCOMPARE(output().last(), QStringLiteral("New file complete"));
    }

    void runShowsEchoesRepliesMessagesThenCompletion()
    {
        run(kHead
            + "sendMessage('G0 X1')\nreceiveMessage('half way \\u00e4')\nsendMessage('')\n"
              "sendMessage('G0 X2')\nsleep(0.3)\n"); // the last "ok" comes while it runs
        QVERIFY(waitForEnd());
        // A quick "ok" may be shown before the echo of its line; the rest keeps its order.
        const QStringList shown = output();
        QVERIFY2(shown.size() == 6, qPrintable(shown.join('|')));
        QCOMPARE(shown.count(QStringLiteral("ok")), 2);
        QCOMPARE(shown.filter(QRegularExpression(QStringLiteral("^(G0|half)"))),
            QStringList({ "G0 X1", "half way \u00e4", "G0 X2" }));
        QCOMPARE(shown.last(), QStringLiteral("python script execution complete."));
        QCOMPARE(lines(m_dev->receivedLines()), QStringList({ "G0 X1", "G0 X2" }));
        QCOMPARE(QString::fromUtf8(m_app->readFile(QStringLiteral("temprun.py"))),
            m_page->editor()->toPlainText());
        // The echo of a last line is shown even when the script ends right after it.
        for (int i = 0; i < 3; ++i) {
            run(kHead + "sendMessage('G0 X5')\n");
            QVERIFY(waitForEnd());
            QVERIFY2(output().contains(QStringLiteral("G0 X5")), qPrintable(output().join('|')));
        }
        QCOMPARE(output().last(), QStringLiteral("python script execution complete."));
        // Once the run is over, neither script texts nor serial lines reach the pane.
        emit g_pythonMessage.pythonMessage(QStringLiteral("late"));
        QVERIFY(g_QSerial.send(QStringLiteral("G0 X3")));
        const int shownAtEnd = output().size();
        QTest::qWait(100);
        QCOMPARE(output().size(), shownAtEnd);
    }

    void heldBackOkKeepsTheNextLineIn()
    {
        m_dev->setReply("G0 X1", SimReply::silence());
        run(kHead + "sendMessage('G0 X1')\nsendMessage('G0 X2')\n");
        QVERIFY(receivedAtLeast(1));
        QTest::qWait(300);
        QCOMPARE(lines(m_dev->receivedLines()), QStringList({ "G0 X1" }));
        m_dev->write("ok\r\n");
        QVERIFY(receivedAtLeast(2));
        QCOMPARE(lines(m_dev->receivedLines()), QStringList({ "G0 X1", "G0 X2" }));
        QVERIFY(waitForEnd());
    }

    void stopDuringTheWaitEndsTheScriptAtOnce()
    {
        m_dev->setReply("G0 X1", SimReply::silence());
        run(kHead + "sendMessage('G0 X1')\nsendMessage('G0 X2')\n");
        QVERIFY(receivedAtLeast(1));
        QTRY_VERIFY(output().contains(QStringLiteral("G0 X1")));
        QVERIFY(!button("BtnStop")->isHidden());
        // While running: every tool button and the tree are disabled, Stop takes Run's place.
        for (const char* name :
            { "BtnNew", "BtnOpen", "BtnSave", "BtnSaveAs", "BtnExportGCode", "BtnDownload" })
            QVERIFY2(!button(name)->isEnabled(), name);
        QVERIFY(!m_page->apiTree()->isEnabled());
        QVERIFY(button("BtnRun")->isHidden());
        QVERIFY(button("BtnStop")->isEnabled());

        button("BtnStop")->click();
        QVERIFY(waitForEnd());
        // A stopped script did not complete.
        QVERIFY2(output().size() == 3, qPrintable(output().join('|')));
        QCOMPARE(output(),
            QStringList({ "G0 X1", "Stop execution of Python.", "The script was stopped." }));
        QCOMPARE(lines(m_dev->receivedLines()), QStringList({ "G0 X1" }));
        QVERIFY(m_page->stopRequested());
        QVERIFY(!button("BtnRun")->isHidden());
        QVERIFY(button("BtnStop")->isHidden());
        QVERIFY(button("BtnDownload")->isEnabled());
        QVERIFY(m_page->apiTree()->isEnabled());
    }

    void errorReplyReleasesTheWaitAndTheNextLineIsNotWaitedFor()
    {
        m_dev->setReply("G0 X1", SimReply::lines({ "error: 3" }));
        m_dev->setReply("G0 X2", SimReply::silence());
        run(kHead + "sendMessage('G0 X1')\nsendMessage('G0 X2')\nsendMessage('G0 X3')\n");
        QVERIFY(receivedAtLeast(2));
        QTest::qWait(300);
        QCOMPARE(lines(m_dev->receivedLines()), QStringList({ "G0 X1", "G0 X2" }));
        m_page->stopScript();
        QVERIFY(waitForEnd());
    }

    // A device that refuses moves: each refusal of the script's line is shown with the line,
    // the script goes on, and the end says how many lines were refused. A refusal of another
    // sender's line (a jog owed when the run began) is none of the script's.
    void refusedLinesAreShownCountedAndTheScriptGoesOn()
    {
        m_dev->setReply("G0 X9", SimReply::lines({ "error:22" }, 300));
        for (const char* move : { "G0 X1", "G0 X3" })
            m_dev->setReply(move, SimReply::lines({ "error:22" }));
        QVERIFY(g_QSerial.send(QStringLiteral("G0 X9")));
        // The last line waits for the refused one's answer: the script does not end first.
        run(kHead
            + "sendMessage('G0 X1')\nsendMessage('G0 X2')\nsendMessage('G0 X3')\n"
              "receiveMessage('went on')\nsendMessage('M400')\n");
        QVERIFY(waitForEnd());
        const QStringList shown = output();
        QCOMPARE(shown.filter(QStringLiteral("refused")),
            QStringList({ "The device refused \"G0 X1\": error:22",
                "The device refused \"G0 X3\": error:22", "Lines the device refused: 2" }));
        QVERIFY2(shown.contains(QStringLiteral("went on")), qPrintable(shown.join('|')));
        QCOMPARE(shown.at(shown.size() - 2), QStringLiteral("python script execution complete."));
        QCOMPARE(lines(m_dev->receivedLines()),
            QStringList({ "G0 X9", "G0 X1", "G0 X2", "G0 X3", "M400" }));

        // A run without refusals ends as before; the count starts again.
        run(kHead + "sendMessage('G0 X2')\nsendMessage('M400')\n");
        QVERIFY(waitForEnd());
        QCOMPARE(output().last(), QStringLiteral("python script execution complete."));
        QVERIFY2(
            output().filter(QStringLiteral("refused")).isEmpty(), qPrintable(output().join('|')));

        // The box's WIFI password, refused: shown masked, as the line and in the refusal.
        m_dev->setReply("O163=hunter2", SimReply::lines({ "error:22" }));
        run(kHead + "sendMessage('O163=hunter2')\nsendMessage('M400')\n");
        QVERIFY(waitForEnd());
        QVERIFY2(
            !output().join('|').contains(QLatin1String("hunter2")), qPrintable(output().join('|')));
        QCOMPARE(output().filter(QStringLiteral("refused")),
            QStringList(
                { QStringLiteral("The device refused \"O163=%1\": error:22").arg(SecretMask),
                    "Lines the device refused: 1" }));
    }

    // STOP while the script's last line waits to go out (the link holds it while the stop
    // settles): the line is dropped, and the script ends as stopped, not as if it had sent it.
    void aLineStopDroppedEndsTheScriptAsStopped()
    {
        const int quiet = OwedAnswers::settleQuietMs();
        const int bound = OwedAnswers::settleBoundMs();
        OwedAnswers::settleQuietMs() = 1500;
        OwedAnswers::settleBoundMs() = 5000;
        m_dev->setReply("G0 X1", SimReply::silence());
        // Read while the link holds the script's next line, the stop's window still open.
        m_dev->setReply("%", SimReply::lines({ "ok" }, 600));
        bool stopped = false;
        const QMetaObject::Connection stopOnAnswer = connect(
            &g_QSerial, &QSerial::sigMessage, this,
            [&](int type, const QString&) {
                if (type == SerialReceived && !stopped) {
                    stopped = true;
                    m_page->stopScript();
                }
            },
            Qt::DirectConnection);
        run(kHead + "sendMessage('G0 X1')\nreceiveMessage('next')\nsendMessage('G0 X2')\n");
        QTRY_VERIFY_WITH_TIMEOUT(output().contains(QStringLiteral("next")), WaitBoundMs);
        // "%" settles the owed line at once: the script's last line goes to the link, which
        // holds it until the stop has settled; the stop comes meanwhile.
        QVERIFY(g_QSerial.send(QStringLiteral("%")));
        const bool ended = waitForEnd();
        disconnect(stopOnAnswer);
        OwedAnswers::settleQuietMs() = quiet;
        OwedAnswers::settleBoundMs() = bound;
        QVERIFY(ended);
        QVERIFY(stopped);
        const QStringList shown = output();
        // Stopped, never "complete", though its dropped line was its last.
        QVERIFY2(shown.last() == QStringLiteral("The script was stopped.")
                && !shown.contains(QStringLiteral("python script execution complete.")),
            qPrintable(shown.join('|')));
        QVERIFY(shown.contains(QStringLiteral("Stop execution of Python.")));
        QCOMPARE(lines(m_dev->receivedLines()), QStringList({ "G0 X1", "%" }));
    }

    // STOP, as the main window sends it, ends the run by itself wherever the script is: no
    // timer of the window stands between the stop and the script's end, so a Run right after
    // it starts the next run.
    void runRightAfterStopStartsTheNextRun_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("waiting for its line's answer") << QString(
            kHead + "receiveMessage('busy')\nsendMessage('G0 X1')\nsendMessage('G0 X2')\n");
        QTest::newRow("in a long sleep") << QString(kHead + "receiveMessage('busy')\nsleep(600)\n");
        QTest::newRow("computing")
            << QString(kHead + "receiveMessage('busy')\nwhile True:\n    pass\n");
    }
    void runRightAfterStopStartsTheNextRun()
    {
        QFETCH(QString, source);
        m_dev->setReply("G0 X1", SimReply::silence());
        run(source);
        QTRY_VERIFY_WITH_TIMEOUT(output().contains(QStringLiteral("busy")), WaitBoundMs);
        // A line on its way is written on this thread: STOP comes once it is out.
        if (source.contains(QLatin1String("sendMessage")))
            QVERIFY(receivedAtLeast(1));
        m_page->stopScript();
        QVERIFY(g_QSerial.send(QStringLiteral("%")));
        // Without events: nothing the window would do later helps the script end.
        QVERIFY2(m_page->scriptThread()->wait(WaitBoundMs), "the script ran on after STOP");
        QVERIFY(waitForEnd());
        QVERIFY(!button("BtnRun")->isHidden());
        QCOMPARE(output().last(), QStringLiteral("The script was stopped."));
        m_dev->clearReceived();
        run(kHead + "sendMessage('G0 X5')\n");
        QVERIFY(m_page->isRunning());
        QVERIFY(received(*m_dev, "G0 X5"));
        QVERIFY(waitForEnd());
        QCOMPARE(output().last(), QStringLiteral("python script execution complete."));
    }

    void stopThenRunAtOnceWaitsForEachLinesOwnOk()
    {
        // A device that answers every line a second late. Stop while the first line's "ok" is
        // owed and run again at once: that late "ok" answers the stopped run's line, never the
        // new run's first one, and every line of the new run waits for its own answer.
        m_dev->setDefaultReply(SimReply::lines({ "ok" }, 1000));
        HandshakeLog log;
        const QString script = kHead
            + "sendMessage('G0 X1')\nsendMessage('G0 X2')\nsendMessage('G0 X3')\nsleep(0.1)\n";
        run(script);
        QVERIFY(receivedAtLeast(1));
        m_page->stopScript();
        QVERIFY(waitForEnd(5000));
        run(script);
        QVERIFY(waitForEnd(30000));
        const int first = log.indexOf(QStringLiteral("G0 X1"), 1);
        QVERIFY(first > 0);
        QCOMPARE(
            lines(m_dev->receivedLines()), QStringList({ "G0 X1", "G0 X1", "G0 X2", "G0 X3" }));
        const QStringList early = log.early(first);
        QVERIFY2(early.isEmpty(), qPrintable(early.join(QStringLiteral("; "))));
    }

    void newRunWaitsForEveryAnswerOwed_data()
    {
        QTest::addColumn<QString>("owedBy");
        QTest::addColumn<int>("lateMs");
        // Later than any fixed wait of a few seconds.
        QTest::newRow("stopped run's line") << "stopped" << 3500;
        QTest::newRow("another page's line") << "jog" << 400;
        QTest::newRow("homing, three lines") << "homing" << 400;
    }

    void newRunWaitsForEveryAnswerOwed()
    {
        QFETCH(QString, owedBy);
        QFETCH(int, lateMs);
        HandshakeLog log;
        const QString script = kHead
            + "sendMessage('G0 X1')\nsendMessage('G0 X2')\nsendMessage('G0 X3')\nsleep(0.1)\n";
        if (owedBy == QLatin1String("stopped")) {
            m_dev->setReply("G0 X1", SimReply::silence());
            run(script);
            QVERIFY(receivedAtLeast(1));
            m_page->stopScript();
            QVERIFY(waitForEnd(5000));
            m_dev->removeReply("G0 X1");
        } else {
            const QString line = owedBy == QLatin1String("jog") ? "G0 X7" : "$h";
            m_dev->setReply(line.toUtf8(), SimReply::silence());
            QVERIFY(g_QSerial.send(line));
        }
        QVERIFY(g_QSerial.owedAnswers().owed() > 0);
        const int before = log.sent().size();
        QTimer::singleShot(lateMs, this, [this] { m_dev->write("ok\r\n"); });
        run(script);
        QVERIFY(waitForEnd(30000));
        const int first = log.indexOf(QStringLiteral("G0 X1"), owedBy == "stopped" ? 1 : 0);
        QVERIFY(first >= before);
        QVERIFY2(log.early(first).isEmpty(), qPrintable(log.early(first).join("; ")));
        QCOMPARE(log.sent().size() - first, 3);
        // A program's line, or one that no program sent: the page says which.
        QVERIFY(output().contains(owedBy == QLatin1String("stopped")
                ? OwedAnswers::stoppedWaitingText()
                : OwedAnswers::othersWaitingText()));
    }

    void boundRunsOutAndTheRunDoesNotStart()
    {
        m_dev->setReply("G0 X1", SimReply::silence());
        const QString script = kHead + "sendMessage('G0 X1')\nsendMessage('G0 X2')\n";
        run(script);
        QVERIFY(receivedAtLeast(1));
        m_page->stopScript();
        QVERIFY(waitForEnd(5000));
        const int saved = OwedAnswers::startBoundMs();
        OwedAnswers::startBoundMs() = 300;
        run(script);
        const bool ended = waitForEnd(WaitBoundMs);
        OwedAnswers::startBoundMs() = saved;
        QVERIFY(ended);
        QVERIFY(output().contains(OwedAnswers::stoppedTimedOutText()));
        g_QSerial.send(QStringLiteral("M400"));
        QVERIFY(received(*m_dev, "M400"));
        QCOMPARE(lines(m_dev->receivedLines()), QStringList({ "G0 X1", "M400" }));
    }

    // An error reply answers its line (the script goes on), and an "ok" after it pays nothing:
    // the next line still waits for its own answer, however late, and the script's output
    // shows the error.
    void anErrorAnswersItsLineAndTheOkAfterItPaysNothing()
    {
        HandshakeLog log;
        m_dev->setReply("G0 X1", SimReply::lines({ "error: 9", "ok" }));
        m_dev->setReply("G0 X2", SimReply::lines({ "ok" }, 400));
        run(kHead + "sendMessage('G0 X1')\nsendMessage('G0 X2')\nsendMessage('G0 X3')\n");
        QVERIFY(waitForEnd());
        const int first = log.indexOf(QStringLiteral("G0 X1"));
        QVERIFY(first >= 0);
        const QStringList early = log.early(first);
        QVERIFY2(early.isEmpty(), qPrintable(early.join(QStringLiteral("; "))));
        QCOMPARE(log.sent().size() - first, 3);
        QCOMPARE(output().filter(QStringLiteral("refused")),
            QStringList(
                { "The device refused \"G0 X1\": error: 9", "Lines the device refused: 1" }));
        QCOMPARE(
            output().at(output().size() - 2), QStringLiteral("python script execution complete."));
    }

    // The run ends once the device has answered its lines, the last one included, however
    // late that answer comes after the script returned: every refusal is shown with its line
    // and counted, every "ok" is shown, and only a run without refusals ends without a count.
    void theRunEndsWithTheAnswersOfItsLines_data()
    {
        QTest::addColumn<int>("moves");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("lateMs");
        const QByteArray refused = "error:22";
        QTest::newRow("one move, refused at once") << 1 << refused << 0;
        QTest::newRow("one move, refused 11 ms late") << 1 << refused << 11;
        QTest::newRow("one move, refused 110 ms late") << 1 << refused << 110;
        QTest::newRow("five moves, refused at once") << 5 << refused << 0;
        QTest::newRow("five moves, refused 110 ms late") << 5 << refused << 110;
        QTest::newRow("one move, answered 110 ms late") << 1 << QByteArray("ok") << 110;
        QTest::newRow("five moves, answered at once") << 5 << QByteArray("ok") << 0;
    }
    void theRunEndsWithTheAnswersOfItsLines()
    {
        QFETCH(int, moves);
        QFETCH(QByteArray, answer);
        QFETCH(int, lateMs);
        m_dev->setDefaultReply(SimReply::lines({ answer }, lateMs));
        QString script = kHead;
        QStringList sent;
        QStringList refusals;
        for (int i = 1; i <= moves; ++i) {
            sent << QStringLiteral("G0 X%1").arg(i);
            script += QStringLiteral("sendMessage('G0 X%1')\n").arg(i);
            refusals << QStringLiteral("The device refused \"G0 X%1\": error:22").arg(i);
        }
        run(script); // no pause after the last move
        QVERIFY(waitForEnd());
        const QStringList shown = output();
        QCOMPARE(lines(m_dev->receivedLines()), sent);
        if (answer == "ok") {
            QVERIFY2(shown.count(QStringLiteral("ok")) == moves, qPrintable(shown.join('|')));
            QCOMPARE(shown.last(), QStringLiteral("python script execution complete."));
            QVERIFY2(
                shown.filter(QStringLiteral("refused")).isEmpty(), qPrintable(shown.join('|')));
        } else {
            QCOMPARE(shown.filter(QStringLiteral("refused")),
                refusals
                    + QStringList { QStringLiteral("Lines the device refused: %1").arg(moves) });
            QCOMPARE(
                shown.at(shown.size() - 2), QStringLiteral("python script execution complete."));
        }
    }

    // A line that cannot go out fails the call that sent it, and the run ends saying why and
    // that it did not run to its end: never as complete, also when the script caught the
    // failure and went on.
    void aLineThatCannotGoOutFailsTheRun_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("strike"); // "closed before", "close", "hang up"
        QTest::addColumn<QStringList>("tail");
        const QString ended = XPythonThread::endedEarlyText();
        const QString notOpen = PythonCallBack::sendFailureText(
            PythonCallBack::SendFailure::NotOpen, QStringLiteral("G0 X1"));
        // G0 lines: the link hands every line to the virtual robot's mirror, which would keep
        // an M20 pose queued for the next test's Modbus server.
        const QString moves = QStringLiteral("from kelvary import *\n"
                                             "from PythonCallBack import receiveMessage\n"
                                             "api=Kelvary()\n"
                                             "for i in range(20):\n"
                                             "    api.send('G0 X%d' % (200 + i))\n"
                                             "receiveMessage('went on')\n");
        QTest::newRow("no port open, twenty moves")
            << moves << "closed before"
            << QStringList { PythonCallBack::sendFailureText(
                                 PythonCallBack::SendFailure::NotOpen, QStringLiteral("G0 X200")),
                   ended };
        QTest::newRow("no port open, the failure caught")
            << QString(kHead
                   + "try:\n    sendMessage('G0 X1')\nexcept RuntimeError as e:\n"
                     "    receiveMessage('caught: %s' % e)\nreceiveMessage('went on')\n")
            << "closed before" << QStringList { "caught: " + notOpen, "went on", notOpen, ended };
        const QString waiting
            = kHead + "sendMessage('G0 X1')\nsendMessage('G0 X2')\nreceiveMessage('went on')\n";
        QTest::newRow("the port closed during the run")
            << waiting << "close"
            << QStringList { OwedAnswers::endedText(ConversationEnd::Closed), ended };
        QTest::newRow("the port lost during the run")
            << waiting << "hang up"
            << QStringList { OwedAnswers::endedText(ConversationEnd::Lost), ended };
    }
    void aLineThatCannotGoOutFailsTheRun()
    {
        QFETCH(QString, source);
        QFETCH(QString, strike);
        QFETCH(QStringList, tail);
        m_dev->setReply("G0 X1", SimReply::silence());
        if (strike == QLatin1String("closed before"))
            g_QSerial.close();
        run(source);
        if (strike != QLatin1String("closed before")) {
            QVERIFY(receivedAtLeast(1));
            if (strike == QLatin1String("close"))
                g_QSerial.close();
            else
                m_dev->hangUp();
        }
        QVERIFY(waitForEnd());
        const QStringList shown = output();
        QVERIFY2(shown.size() >= tail.size() && shown.mid(shown.size() - tail.size()) == tail,
            qPrintable(shown.join('|')));
        QVERIFY2(!shown.contains(QStringLiteral("python script execution complete.")),
            qPrintable(shown.join('|')));
        QCOMPARE(
            shown.contains(QStringLiteral("went on")), tail.contains(QStringLiteral("went on")));
        QVERIFY(!button("BtnRun")->isHidden());
        if (strike == QLatin1String("closed before"))
            QVERIFY(m_dev->receivedLines().isEmpty());
    }

    // Only the run's own answers stand under its lines: a stopped run's late answer, the
    // answers to STOP and to the marker behind it (the model tag and its "ok"), and the answer
    // to another page's line sent mid-run belong to other senders.
    void answersToOtherSendersLinesAreNotShown()
    {
        m_dev->setAnswerTags(true);
        // Once the device has named itself, the link writes the marker behind STOP.
        QVERIFY(g_QSerial.send(QStringLiteral("$v")));
        QTRY_COMPARE_WITH_TIMEOUT(g_QSerial.owedAnswers().owed(), 0, WaitBoundMs);
        QVERIFY(g_QSerial.owedAnswers().isIdentified());
        // Late enough to come while the next run goes on.
        m_dev->setReply("G0 X1", SimReply::lines({ "ok" }, 1500));
        run(kHead + "sendMessage('G0 X1')\nsendMessage('G0 X2')\n");
        QVERIFY(received(*m_dev, "G0 X1"));
        m_page->stopScript();
        QVERIFY(g_QSerial.send(QStringLiteral("%")));
        QVERIFY(waitForEnd());
        run(kHead + "sendMessage('G0 X5')\nsendMessage('G0 X6')\n");
        QVERIFY(waitForEnd());
        const QList<QByteArray> wire = m_dev->receivedLines();
        QCOMPARE(lines(wire), QStringList({ "$v", "G0 X1", "%", "$v", "G0 X5", "G0 X6" }));
        const auto answerTo = [&](const QByteArray& line) {
            return QStringLiteral("ok #%1").arg(wire.lastIndexOf(line) + 1);
        };
        QStringList shown = output();
        QCOMPARE(shown.filter(QRegularExpression(QStringLiteral("^ok"))),
            QStringList({ answerTo("G0 X5"), answerTo("G0 X6") }));
        QVERIFY2(!shown.join('|').contains(QLatin1String("Kelvary,")), qPrintable(shown.join('|')));
        QCOMPARE(shown.last(), QStringLiteral("python script execution complete."));

        // Another page's line between two of the run's: its answer is the other page's.
        m_dev->setAnswerTags(false);
        // Both answered below, in the order of their lines.
        m_dev->setReply("G0 X7", SimReply::silence());
        m_dev->setReply("G0 X9", SimReply::silence());
        run(kHead + "sendMessage('G0 X7')\nsendMessage('G0 X8')\n");
        QVERIFY(received(*m_dev, "G0 X7"));
        QVERIFY(g_QSerial.send(QStringLiteral("G0 X9")));
        QVERIFY(received(*m_dev, "G0 X9"));
        m_dev->write("ok for X7\r\nok for X9\r\n");
        QVERIFY(waitForEnd());
        shown = output();
        QVERIFY2(shown.filter(QRegularExpression(QStringLiteral("^ok")))
                == QStringList({ "ok for X7", "ok" }),
            qPrintable(shown.join('|')));
        QCOMPARE(lines(m_dev->receivedLines()).mid(wire.size()),
            QStringList({ "G0 X7", "G0 X9", "G0 X8" }));
        QCOMPARE(shown.last(), QStringLiteral("python script execution complete."));
    }

    // A last line whose answer does not come ends the run at the bound, saying so (and, a
    // second in, that it waits); STOP ends that wait as stopped. Neither is complete.
    void aLastLineWithoutAnAnswerEndsTheRunAtTheBound()
    {
        m_dev->setReply("G0 X2", SimReply::silence());
        const QString script = kHead + "sendMessage('G0 X1')\nsendMessage('G0 X2')\n";
        const int saved = ScriptWaits::lastAnswerBoundMs();
        ScriptWaits::lastAnswerBoundMs() = ScriptWaits::LastAnswerNoticeMs + 500;
        const QString timedOut = PythonCallBack::lastAnswerTimedOutText();
        run(script);
        const bool ended = waitForEnd();
        ScriptWaits::lastAnswerBoundMs() = saved;
        QVERIFY(ended);
        QCOMPARE(output().mid(output().size() - 2),
            QStringList({ ScriptWaits::lastAnswerWaitingText(), timedOut }));
        QVERIFY(timedOut.contains(QLatin1String("1.5 s")));
        QVERIFY(!output().contains(QStringLiteral("python script execution complete.")));

        // The answer owed comes; the next run's last line waits again, until STOP.
        m_dev->write("ok\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(g_QSerial.owedAnswers().owed(), 0, WaitBoundMs);
        run(script);
        QTRY_VERIFY_WITH_TIMEOUT(
            output().contains(ScriptWaits::lastAnswerWaitingText()), WaitBoundMs);
        QVERIFY(m_page->isRunning());
        m_page->stopScript();
        QVERIFY(waitForEnd());
        QCOMPARE(output().mid(output().size() - 2),
            QStringList({ "Stop execution of Python.", "The script was stopped." }));
    }

    // A colour sensor call that gets no reading (no port open, the query refused, no answer)
    // fails: the script gets the error instead of a made-up 0 ("no match"), and the run ends
    // saying why and that it did not run to its end, also when the script caught the error.
    void aColourReadingThatCannotBeMadeFailsTheCall_data()
    {
        QTest::addColumn<QString>("fault"); // "closed", "refused" or "silent"
        QTest::addColumn<bool>("caught");
        QTest::addColumn<QString>("why");
        QTest::newRow("no port open")
            << "closed" << false << PythonCallBack::colourNotReadText({}, false, false);
        const QString refused = PythonCallBack::colourNotReadText("error:22\r\n", true, true);
        QTest::newRow("refused") << "refused" << false << refused;
        QTest::newRow("refused, caught") << "refused" << true << refused;
        QTest::newRow("silent device")
            << "silent" << false << PythonCallBack::colourNotReadText("timeout", true, false);
    }
    void aColourReadingThatCannotBeMadeFailsTheCall()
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
        QString script = kHead + "receiveMessage('before')\n";
        if (caught)
            script += "try:\n    v = getColorSensor(1)\n    receiveMessage('value %s' % v)\n"
                      "except RuntimeError as e:\n    receiveMessage('caught: %s' % e)\n"
                      "receiveMessage('went on')\n";
        else
            script += "v = getColorSensor(1)\nreceiveMessage('value %s' % v)\n";
        run(script);
        QVERIFY(waitForEnd());
        // After the script's own lines (a refusal's count comes last): the reason once, whether
        // the script caught it or not, then the run's early end.
        const QStringList shown = output();
        const int end = shown.indexOf(XPythonThread::endedEarlyText());
        QVERIFY2(end > 0 && shown.at(end - 1) == why && shown.count(why) == 1
                && shown.filter(QStringLiteral("value")).isEmpty()
                && !shown.contains(QStringLiteral("python script execution complete.")),
            qPrintable(shown.join('|')));
        QCOMPARE(shown.contains("caught: " + why), caught);
        QCOMPARE(shown.contains(QStringLiteral("went on")), caught);
        QCOMPARE(lines(m_dev->receivedLines()),
            fault == QLatin1String("closed") ? QStringList() : QStringList({ "M60" }));
    }

    // After STOP the link writes its own marker ("$v") behind the stop; the next run, started
    // at once, waits for its answer. Under the run's lines the page shows neither the marker
    // nor its answer: the script sent none of them.
    void theLinksMarkerIsNotShownUnderTheScriptsLines()
    {
        QVERIFY(g_QSerial.send(QStringLiteral("$v")));
        QTRY_COMPARE_WITH_TIMEOUT(g_QSerial.owedAnswers().owed(), 0, WaitBoundMs);
        QVERIFY(g_QSerial.owedAnswers().isIdentified());
        // The marker goes once the next run asks for it, not at the end of the burst.
        const int delay = OwedAnswers::markerDelayMs();
        OwedAnswers::markerDelayMs() = 5000;
        m_dev->setReply("G0 X1", SimReply::silence());
        run(kHead + "sendMessage('G0 X1')\n");
        const bool sent = received(*m_dev, "G0 X1");
        m_page->stopScript();
        g_QSerial.send(QStringLiteral("%"));
        const bool stopped = m_page->scriptThread()->wait(WaitBoundMs) && waitForEnd();
        m_dev->clearReceived();
        run(kHead + "sendMessage('G0 X5')\n");
        const bool ended = waitForEnd();
        OwedAnswers::markerDelayMs() = delay;
        QVERIFY(sent && stopped && ended);
        QCOMPARE(lines(m_dev->receivedLines()), QStringList({ "$v", "G0 X5" }));
        const QStringList shown = output();
        QVERIFY2(!shown.contains(QStringLiteral("$v"))
                && !shown.join('|').contains(QLatin1String("Kelvary,")),
            qPrintable(shown.join('|')));
        QCOMPARE(shown.filter(QRegularExpression(QStringLiteral("^(G0|ok)"))),
            QStringList({ "G0 X5", "ok" }));
        QCOMPARE(shown.last(), QStringLiteral("python script execution complete."));
    }

    // The stop's own words are in the user's language, whether the stop ends the script at its
    // device call or interrupts it.
    void theStopIsSaidInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("waiting for its line's answer")
            << QString(kHead + "sendMessage('G0 X1')\nsendMessage('G0 X2')\n");
        QTest::newRow("in a long sleep") << QString(kHead + "receiveMessage('busy')\nsleep(600)\n");
    }
    void theStopIsSaidInTheUsersLanguage()
    {
        QFETCH(QString, source);
        QTranslator japanese;
        QVERIFY(japanese.load(QStringLiteral(":/res/translator/tool_ja.qm")));
        QCoreApplication::installTranslator(&japanese);
        m_dev->setReply("G0 X1", SimReply::silence());
        run(source);
        QTRY_VERIFY_WITH_TIMEOUT(!output().isEmpty(), WaitBoundMs);
        m_page->stopScript();
        QVERIFY(waitForEnd());
        const QString stopped = japanese.translate("PythonCallBack", "The script was stopped.");
        QVERIFY2(!stopped.isEmpty() && stopped != QLatin1String("The script was stopped."),
            "the catalogue has no translation of the stop text");
        QCOMPARE(output().mid(1),
            QStringList(
                { japanese.translate("Pythonprogram", "Stop execution of Python."), stopped }));
    }

    void exportRecordsEveryLineWithoutADevice()
    {
        g_QSerial.close();
        ModalAnswerer answerer;
        const QString target = m_app->dataPath(QStringLiteral("picked.gcode"));
        answerer.chooseFile(target);
        m_page->editor()->setPlainText(kHead
            + "for i in range(3):\n    sendMessage('G0 X%d' % i)\nsendMessage('M3S1000 "
              "\\u00b0')\n");
        button("BtnExportGCode")->click();
        QVERIFY(answerer.allAnswered());
        QVERIFY(waitForEnd());
        // No line was meant to reach a device: the export is whole.
        QCOMPARE(output().last(), QStringLiteral("python script execution complete."));
        QCOMPARE(m_app->readFile(QStringLiteral("data/picked.gcode")),
            QByteArray("G0 X0\nG0 X1\nG0 X2\nM3S1000 \xa1\xe3\n")); // the local 8-bit encoding

        // A saved script exports beside its name in data/ without asking, over an old export.
        m_page->saveFile(m_app->dataPath(QStringLiteral("mine.py")));
        m_app->writeFile(QStringLiteral("data/mine.gcode"), "old\nold\nold\nold\nold\n");
        m_page->editor()->setPlainText(kHead + "sendMessage('G0 X9')\n");
        button("BtnExportGCode")->click();
        QVERIFY(waitForEnd());
        QCOMPARE(m_app->readFile(QStringLiteral("data/mine.gcode")), QByteArray("G0 X9\n"));
        QCOMPARE(answerer.seen().size(), 1);
        // Run clears the record files: nothing more is appended.
        run(kHead + "sendMessage('G0 X10')\n");
        QVERIFY(waitForEnd());
        QCOMPARE(m_app->readFile(QStringLiteral("data/mine.gcode")), QByteArray("G0 X9\n"));
    }

    // Export, Download and Run write a file by a chosen, typed or fixed name in the window's
    // thread: a pipe there would hold the window until something read it, a device would take
    // the lines. Neither is opened: the page says why at once, and nothing runs.
    void fileThatIsNoRegularFileRunsNothing_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("kind");
        for (const char* road : { "Export", "Download", "Run" }) {
            for (const char* kind : { "pipe", "link to /dev/null" })
                QTest::addRow("%s, %s", road, kind) << QString(road) << QString(kind);
        }
    }
    void fileThatIsNoRegularFileRunsNothing()
    {
        QFETCH(QString, road);
        QFETCH(QString, kind);
        ModalAnswerer answerer;
        QString file = m_app->path() + QStringLiteral("/temprun.py");
        if (road == QLatin1String("Export")) {
            file = m_app->dataPath(QStringLiteral("picked.gcode"));
            // Something stands there: the dialog asks whether to replace it.
            answerer.chooseFile(file).clickStandardButton(QMessageBox::Yes);
        } else if (road == QLatin1String("Download")) {
            file = m_app->dataPath(QStringLiteral("piped.gcode"));
            answerer.enterText(QStringLiteral("piped"));
        }
        QFile::remove(file);
        std::unique_ptr<PipeOpens> pipe;
        QVERIFY(placeNotRegular(kind, file, pipe));
        m_page->editor()->setPlainText(kHead + "sendMessage('G0 X1')\n");
        button(road == QLatin1String("Export")      ? "BtnExportGCode"
                : road == QLatin1String("Download") ? "BtnDownload"
                                                    : "BtnRun")
            ->click();
        QVERIFY(answerer.allAnswered());
        QVERIFY2(answerer.unexpected().isEmpty(), qPrintable(answerer.unexpected().value(0).text));
        QVERIFY(!m_page->isRunning());
        QCOMPARE(output().value(output().size() - 1),
            QFileInfo(file).fileName()
                + QStringLiteral(" is not a regular file (a pipe, a device or a socket); it was "
                                 "not opened."));
        QVERIFY(QString::fromUtf8(m_app->readFile(QStringLiteral("data/error.log")))
                    .contains(file + QStringLiteral(" is not a regular file")));
        QVERIFY(g_pythonExportFile.isEmpty() && g_pythonDownloadFile.isEmpty());
        QCOMPARE(m_dev->receivedLines(), QList<QByteArray>());
        const QString touched = notRegularFault(file, pipe.get());
        QVERIFY2(touched.isEmpty(), qPrintable(touched));
    }

    void colourSensorFollowsTheHueRanges()
    {
        // Against the hue that the interpreter's colorsys gives, away from the range bounds.
        QList<QVector<int>> colours
            = { { 255, 0, 0 }, { 0, 0, 255 }, { 0, 255, 0 }, { 7, 7, 7 }, { 255, 255, 255 } };
        QRandomGenerator rng(17);
        for (int i = 0; i < 300; ++i)
            colours.append({ int(rng.bounded(256)), int(rng.bounded(256)), int(rng.bounded(256)) });
        QString program = QStringLiteral("import colorsys\nfor r, g, b in [");
        for (const QVector<int>& c : colours)
            program += QStringLiteral("(%1,%2,%3),").arg(c[0]).arg(c[1]).arg(c[2]);
        program
            += QStringLiteral("]:\n    h, s, v = colorsys.rgb_to_hsv(r / 255, g / 255, b / 255)\n"
                              "    print(-1 if s == 0 else h * 360)\n");
        QProcess python;
        python.start(QStringLiteral("python3"), { QStringLiteral("-c"), program });
        const QString ran = ReferenceRun::wait(python);
        QVERIFY2(ran.isEmpty(), qPrintable(ran));
        const QStringList hues = QString::fromUtf8(python.readAllStandardOutput()).split('\n');
        QVERIFY(hues.size() > colours.size());
        auto inRange
            = [](double hue, double low, double high) { return hue >= low && hue <= high; };
        int checked = 0;
        for (int i = 0; i < colours.size(); ++i) {
            const double hue = hues[i].toDouble();
            const QByteArray reply = QStringLiteral("Color:%1,%2,%3\r\nok\r\n")
                                         .arg(colours[i][0])
                                         .arg(colours[i][1])
                                         .arg(colours[i][2])
                                         .toUtf8();
            bool nearBound = false;
            for (double bound : { 0.0, 60.0, 80.0, 180.0, 200.0, 300.0, 320.0, 360.0 })
                nearBound = nearBound || (hue >= 0 && qAbs(hue - bound) < 1.5);
            if (nearBound)
                continue;
            ++checked;
            const bool red = hue >= 0 && (inRange(hue, 320, 360) || inRange(hue, 0, 60));
            QCOMPARE(PythonCallBack::colorMatches(1, reply), int(red));
            QCOMPARE(
                PythonCallBack::colorMatches(2, reply), int(hue >= 0 && inRange(hue, 80, 180)));
            QVERIFY2(
                PythonCallBack::colorMatches(3, reply) == int(hue >= 0 && inRange(hue, 200, 300)),
                qPrintable(QString::fromUtf8(reply) + QString::number(hue)));
            QCOMPARE(PythonCallBack::colorMatches(4, reply), 0);
        }
        QVERIFY(checked > 250);
        QCOMPARE(PythonCallBack::colorMatches(1, "Color:255,0"), 0);
        QCOMPARE(PythonCallBack::colorMatches(1, "no colour"), 0);
        QCOMPARE(
            PythonCallBack::colorMatches(1, "Color: 250 ,x,3"), 1); // a part that is no number is 0

        // End to end: "M60" answered by the device.
        m_dev->setReply("M60", SimReply::lines({ "Color:0,0,255", "ok" }));
        run(kHead
            + "receiveMessage('%d%d%d' % (getColorSensor(1), getColorSensor(3), "
              "getColorSensor(2)))\n");
        QVERIFY(waitForEnd());
        QVERIFY2(output().contains(QStringLiteral("010")), qPrintable(output().join('|')));
    }

    void ioCallsReachTheModbusRegisters()
    {
        const quint16 port = freeLoopbackPort();
        g_QSerial.startModbus(QStringLiteral("127.0.0.1"), port, 1, 2, 50, 1);
        QTRY_VERIFY(g_QSerial.modbusServer().isRunning());
        MbClient client(port);
        QVERIFY(offThread([&] { return client.connect(); }));
        QVERIFY(offThread([&] { return client.writeCoil(20003, 1); }));
        QVERIFY(offThread([&] { return client.writeCoil(1024 + 4, 1); }));
        QVERIFY(offThread([&] { return client.writeFloat(1024 + 2 * 2, 7.25f); }));

        run(kHead
            + "setIOADOValue(3)\nsetIOAFOValue(1, 2.5)\n"
              "receiveMessage('in %d %.2f' % (getIOADIValue(4), getIOAFIValue(2)))\n");
        QVERIFY(waitForEnd());
        QVERIFY2(output().contains(QStringLiteral("in 1 7.25")), qPrintable(output().join('|')));
        QTRY_COMPARE(offThread([&] { return client.coil(20003); }), 0);
        QTRY_COMPARE(offThread([&] {
            const QVector<quint16> r = client.holding(1040 + 2 * 1, 2);
            return r.size() == 2 ? floatFromWords(r[0], r[1]) : -1.0f;
        }),
            2.5f);
        g_QSerial.startModbus(QStringLiteral("127.0.0.1"), 0, 1, 0, 50, 1);
    }

    void scriptFaultsGiveClearMessages_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("message");
        QTest::newRow("raises at import") << QStringLiteral("import nosuchmodule_here\n")
                                          << QStringLiteral("No module named 'nosuchmodule_here'");
        QTest::newRow("wrong argument type") << QString(kHead + "sendMessage(5)\n")
                                             << QStringLiteral("argument 1 must be str, not int");
        QTest::newRow("too many arguments")
            << QString(kHead + "setIOADOValue(1, 2, 3)\n")
            << QStringLiteral("function takes at most 2 arguments (3 given)");
        QTest::newRow("syntax error") << QStringLiteral(
            "api = (\n") << QStringLiteral("'(' was never closed (temprun.py, line 1)");
    }
    void scriptFaultsGiveClearMessages()
    {
        QFETCH(QString, source);
        QFETCH(QString, message);
        run(source);
        QVERIFY(waitForEnd());
        QCOMPARE(output(), QStringList({ message, "python script execution complete." }));
        QVERIFY(m_dev->receivedLines().isEmpty());
    }

    void stopEndsScriptsThatNeverCallTheDevice_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("busy loop") << QStringLiteral("while True:\n    pass\n");
        QTest::newRow("long sleep") << QStringLiteral("from time import sleep\nsleep(600)\n");
        QTest::newRow("thread and sleep") << QStringLiteral(
            "import threading, time\n"
            "threading.Thread(target=lambda: time.sleep(0.2), daemon=True).start()\n"
            "time.sleep(600)\n");
    }
    void stopEndsScriptsThatNeverCallTheDevice()
    {
        QFETCH(QString, source);
        run(source);
        QTRY_VERIFY(m_page->scriptThread()->isRunning());
        QTest::qWait(100);
        m_page->stopScript();
        QVERIFY(waitForEnd());
        QCOMPARE(output(), QStringList({ "Stop execution of Python.", "The script was stopped." }));
    }

    void stopEndsABusyScriptThatCaughtItsFirstInterrupt()
    {
        // The stop is asked again until the run ended: the second ask must reach a loop that
        // makes no call and starts no thread as surely as the first did.
        run(kHead
            + "try:\n    receiveMessage('looping')\n    while True:\n        pass\n"
              "except KeyboardInterrupt:\n    pass\nwhile True:\n    pass\n");
        QTRY_VERIFY_WITH_TIMEOUT(output().contains(QStringLiteral("looping")), WaitBoundMs);
        m_page->stopScript();
        QVERIFY2(waitForEnd(), "the script still runs after the page asked it to stop again");
        QCOMPARE(output(),
            QStringList({ "looping", "Stop execution of Python.", "The script was stopped." }));
    }

    void closingEndsAScriptThatIgnoresTheStopWithinABound()
    {
        // The end of the event loop: the stop request and the interrupt, within a bound.
        run(kHead + "receiveMessage('busy')\nwhile True:\n    pass\n");
        QTRY_VERIFY_WITH_TIMEOUT(output().contains(QStringLiteral("busy")), WaitBoundMs);
        m_page->endRunForExit();
        QVERIFY(!m_page->scriptThread()->isRunning());
        QVERIFY(waitForEnd()); // the run's last signals

        // A page destroyed while its script sleeps for minutes does not wait for it.
        run(kHead + "receiveMessage('asleep')\nsleep(600)\n");
        QTRY_VERIFY_WITH_TIMEOUT(output().contains(QStringLiteral("asleep")), WaitBoundMs);
        QElapsedTimer clock;
        clock.start();
        m_page.reset();
        QVERIFY(clock.elapsed() < Pythonprogram::CloseWaitMs);
        QCOMPARE(ScriptRunGuard::holder(), QString());
        makePage();
    }

    void aNonAsciiApplicationFolderRunsScripts()
    {
        m_page.reset();
        m_app.reset();
        m_app.reset(
            new TempAppDir(TempAppDir::ShippedResources, QStringLiteral("Arm \u00e4 \u673a")));
        QVERIFY(g_SysConfig.load());
        makePage();
        run(kHead + "import kelvary\nreceiveMessage(kelvary.__file__)\nsendMessage('G0 X1')\n");
        QVERIFY(waitForEnd());
        QVERIFY2(output().contains(m_app->path() + QStringLiteral("/res/pythonapi/kelvary.py")),
            qPrintable(output().join('|')));
        QTRY_COMPARE_WITH_TIMEOUT(
            lines(m_dev->receivedLines()), QStringList({ "G0 X1" }), WaitBoundMs);
    }

    void emptyEditorRunsNothing()
    {
        run(QString());
        QCOMPARE(output(), QStringList({ "Python Code is empty." }));
        QVERIFY(!m_page->isRunning());
        // Blank text still runs.
        run(QStringLiteral("  \n"));
        QVERIFY(waitForEnd());
        QCOMPARE(output(), QStringList({ "python script execution complete." }));
    }

    void aSecondRunIsRefusedWhileAnotherScriptHoldsTheInterpreter()
    {
        QVERIFY(ScriptRunGuard::tryAcquire(QStringLiteral("Blocks")));
        run(kHead + "sendMessage('G0 X1')\n");
        QCOMPARE(output().last(), ScriptRunGuard::refusalMessage());
        QVERIFY(!m_page->isRunning());
        QVERIFY(!m_page->scriptThread()->isRunning());
        QVERIFY(!ScriptRunGuard::tryAcquire(QStringLiteral("Python")));
        ScriptRunGuard::release(QStringLiteral("Blocks"));
        run(kHead + "sendMessage('G0 X1')\n");
        QVERIFY(waitForEnd());
        QTRY_COMPARE_WITH_TIMEOUT(
            lines(m_dev->receivedLines()), QStringList({ "G0 X1" }), WaitBoundMs);
    }

    void saveAndSaveAsNameTheFile_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "plain"
                                      << "plain.py";
        QTest::newRow(".py at the end") << "script.py"
                                        << "script.py";
        QTest::newRow(".py inside") << "my.pyramid"
                                    << "my.pyramid";
    }
    void saveAndSaveAsNameTheFile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        m_page->editor()->setPlainText(QStringLiteral("x = '\u00e4'\n"));
        ModalAnswerer answerer;
        answerer.chooseFile(m_app->dataPath(typed));
        button("BtnSave")->click(); // no current file: Save acts as Save As
        QVERIFY(answerer.allAnswered());
        QCOMPARE(m_page->currentFile(), m_app->dataPath(written));
        QCOMPARE(m_app->readFile("data/" + written), QByteArray("x = '\xc3\xa4'\n"));
        QCOMPARE(output().last(), "Save file complete " + QFileInfo(written).baseName());

        m_page->editor()->clear();
        answerer.clickButton(QStringLiteral("OK"));
        button("BtnSave")->click();
        QVERIFY(answerer.waitUntilAnswered());
        QCOMPARE(answerer.last().text, QStringLiteral("Save content is empty"));
    }

    void openShowsTheFile()
    {
        m_app->writeFile(QStringLiteral("data/opened.py"), "print('\xc3\xa4')\n");
        QVERIFY(m_page->loadFile(m_app->dataPath(QStringLiteral("opened.py"))));
        QCOMPARE(m_page->editor()->toPlainText(), QStringLiteral("print('\u00e4')\n"));
        QCOMPARE(output().last(), QStringLiteral("Open file complete opened"));
        QCOMPARE(m_page->currentFile(), m_app->dataPath(QStringLiteral("opened.py")));
    }

    // A file that cannot be shown whole is reported and changes nothing: the editor keeps its
    // script and the next Save writes where it wrote before.
    void openThatFailsKeepsTheScriptAndItsFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // "huge", "folder", "missing": made below
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing.py" << QByteArray("missing") << "does not exist";
        QTest::newRow("a folder") << "folder.py" << QByteArray("folder") << "cannot be opened";
        QTest::newRow("NUL byte") << "nul.py" << QByteArray("print(1)\n\0", 10)
                                  << "not a text file";
        QTest::newRow("Latin-1") << "latin.py" << QByteArray("# caf\xe9\n") << "not a text file";
        QTest::newRow("above the limit") << "huge.py" << QByteArray("huge") << "larger than 2 MB";
    }
    void openThatFailsKeepsTheScriptAndItsFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        m_app->writeFile(QStringLiteral("data/mine.py"), "print('mine')\n");
        QVERIFY(m_page->loadFile(m_app->dataPath(QStringLiteral("mine.py"))));
        m_page->editor()->setPlainText(QStringLiteral("print('edited')\n"));
        const QString path = m_app->dataPath(name);
        if (content == "huge") {
            m_app->writeFile("data/" + name, "print(1)\n");
            QVERIFY(QFile(path).resize(Pythonprogram::MaxScriptBytes + 1));
        } else if (content == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (content != "missing") {
            m_app->writeFile("data/" + name, content);
        }

        QVERIFY(!m_page->loadFile(path));
        const QStringList shown = output();
        QCOMPARE(shown.at(shown.size() - 2), "Can't open file " + QFileInfo(name).baseName());
        QVERIFY2(shown.last().contains(name) && shown.last().contains(reason),
            qPrintable(shown.last()));
        QCOMPARE(m_page->editor()->toPlainText(), QStringLiteral("print('edited')\n"));
        QCOMPARE(m_page->currentFile(), m_app->dataPath(QStringLiteral("mine.py")));

        button("BtnSave")->click();
        QCOMPARE(m_app->readFile(QStringLiteral("data/mine.py")), QByteArray("print('edited')\n"));
        if (content != "huge" && content != "folder" && content != "missing")
            QCOMPARE(m_app->readFile("data/" + name), content);
    }

    void downloadStoresTheLinesOnTheControllerBox()
    {
        g_QSerial.close();
        SimControlBox box;
        QVERIFY(box.start());
        QVERIFY(openLink(box.portPath()));
        QTest::qWait(50);
        box.clearLines();

        m_page->editor()->setPlainText(kHead + "sendMessage('G0 X1')\nsendMessage('M3S1000')\n");
        ModalAnswerer answerer;
        answerer.enterText(QStringLiteral("boxprog"));
        button("BtnDownload")->click();
        QVERIFY(answerer.allAnswered());
        QCOMPARE(answerer.last().title, QStringLiteral("File name"));
        QVERIFY(waitForEnd());
        QCOMPARE(box.lines(), (QList<QByteArray> { "o120boxprog", "G0 X1", "M3S1000", "o121" }));
        QCOMPARE(box.programs().value("boxprog"), (QList<QByteArray> { "G0 X1", "M3S1000" }));
        QCOMPARE(
            m_app->readFile(QStringLiteral("data/boxprog.gcode")), QByteArray("G0 X1\nM3S1000\n"));
        QCOMPARE(m_page->currentFile(), m_app->dataPath(QStringLiteral("boxprog.gcode")));

        // Save writes the script beside the downloaded program, not over it.
        button("BtnSave")->click();
        QCOMPARE(m_app->readFile(QStringLiteral("data/boxprog.py")),
            m_page->editor()->toPlainText().toUtf8());
        QCOMPARE(
            m_app->readFile(QStringLiteral("data/boxprog.gcode")), QByteArray("G0 X1\nM3S1000\n"));

        // A box that refuses "o120" runs nothing, and the page says the download did not start.
        box.clearLines();
        box.setOverride("o120boxprog", SimReply::lines({ "error: storage" }));
        button("BtnDownload")->click(); // the current file names the program now
        QVERIFY(waitForEnd());
        QCOMPARE(box.lines(), (QList<QByteArray> { "o120boxprog" }));
        QVERIFY(!output().contains(QStringLiteral("G0 X1")));
        QCOMPARE(output().last(),
            QStringLiteral("The download did not start: the device did not accept it."));
        QVERIFY(!output().contains(QStringLiteral("python script execution complete.")));

        // A box that refuses the closing "o121" holds no whole program: the run says so and
        // does not claim its end.
        box.clearLines();
        box.clearOverrides();
        box.setOverride("o121", SimReply::lines({ "error: storage" }));
        button("BtnDownload")->click();
        QVERIFY(waitForEnd());
        QCOMPARE(box.lines(), (QList<QByteArray> { "o120boxprog", "G0 X1", "M3S1000", "o121" }));
        QCOMPARE(output().mid(output().size() - 2),
            QStringList({ downloadNotClosedText(), XPythonThread::endedEarlyText() }));
        QVERIFY(answerer.unexpected().isEmpty());
        g_QSerial.close();
    }

    void downloadRefusesUnsafeNamesAndANoPort_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("blank inside") << "two words";
        QTest::newRow("parent folder") << "../escape";
        QTest::newRow("separator") << "sub/name";
        QTest::newRow("leading dot") << ".hidden";
        QTest::newRow("control character") << "line\tbreak";
    }
    void downloadRefusesUnsafeNamesAndANoPort()
    {
        QFETCH(QString, name);
        m_page->editor()->setPlainText(kHead + "sendMessage('G0 X1')\n");
        ModalAnswerer answerer;
        answerer.enterText(name).clickButton(QStringLiteral("OK"));
        button("BtnDownload")->click();
        QVERIFY(answerer.waitUntilAnswered());
        QCOMPARE(answerer.last().title, QStringLiteral("Error"));
        QVERIFY(!m_page->isRunning());
        QTest::qWait(100);
        QVERIFY(m_dev->receivedLines().isEmpty());
        QCOMPARE(QDir(m_app->dataPath(QString())).entryList(QDir::Files), QStringList());

        g_QSerial.close();
        answerer.clickButton(QStringLiteral("OK"));
        button("BtnDownload")->click();
        QVERIFY(answerer.waitUntilAnswered());
        QCOMPARE(answerer.last().text, QStringLiteral("No device connected"));
    }

    void examplesOpenAsWorkingCopies()
    {
        QMenu* menu = m_page->examplesMenu();
        QStringList names;
        for (QAction* a : menu->actions())
            names << a->text();
        names.sort();
        QCOMPARE(names, QStringList({ "joint_dance", "pick_and_place" }));
        QAction* first = menu->actions().first();
        const QString example = first->property("FilePath").toString();
        const QByteArray original = QFile(example).open(QIODevice::ReadOnly)
            ? [&] { QFile f(example); f.open(QIODevice::ReadOnly); return f.readAll(); }()
            : QByteArray();
        first->trigger();
        QCOMPARE(m_page->currentFile(), m_app->resPath(QStringLiteral("example.py")));
        QCOMPARE(m_page->editor()->toPlainText().toUtf8(), original);
        m_page->editor()->appendPlainText(QStringLiteral("# mine"));
        button("BtnSave")->click();
        QVERIFY(m_app->readFile(QStringLiteral("res/example.py")).endsWith("# mine"));
        QFile shipped(example);
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QCOMPARE(shipped.readAll(), original);
    }

    void snippetTreesLoadForEveryFamilyAndLanguage()
    {
        for (int family : { 6, 4, 3 }) {
            for (const char* language : { "1", "2", "3", "4" }) {
                QVERIFY(useFamily(family, QLatin1String(language)));
                QVERIFY(QFileInfo::exists(Pythonprogram::apiTreeFile()));
                m_page->loadApiTree();
                QTreeWidget* tree = m_page->apiTree();
                const QString where = QStringLiteral("%1 / %2").arg(family).arg(language);
                QVERIFY2(tree->topLevelItemCount() >= 4, qPrintable(where));
                for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                    QTreeWidgetItem* top = tree->topLevelItem(i);
                    QVERIFY2(!top->text(0).isEmpty() && top->childCount() > 0, qPrintable(where));
                    QVERIFY(top->isExpanded());
                    for (int c = 0; c < top->childCount(); ++c) {
                        QVERIFY(!top->child(c)->data(0, Qt::UserRole).toString().isEmpty());
                        QVERIFY(!top->child(c)->toolTip(0).contains(QLatin1String("\\n")));
                    }
                }
            }
        }
        // Double-clicking a snippet appends it; a group inserts nothing.
        QVERIFY(useFamily(6));
        m_page->loadApiTree();
        QTreeWidgetItem* group = m_page->apiTree()->topLevelItem(0);
        const QString before = m_page->editor()->toPlainText();
        m_page->onItemDoubleClicked(group, 0);
        QCOMPARE(m_page->editor()->toPlainText(), before);
        m_page->onItemDoubleClicked(group->child(0), 0);
        QCOMPARE(m_page->editor()->toPlainText(),
            before + '\n' + group->child(0)->data(0, Qt::UserRole).toString());
    }

    void brokenSnippetTreesLeaveTheTreeEmptyOrSkipItems()
    {
        const QString file = QStringLiteral("res/pythonui/code.xml");
        m_app->writeFile(file, "<pythonui><pythonapi showname='G'>");
        m_page->loadApiTree();
        QCOMPARE(m_page->apiTree()->topLevelItemCount(), 0);
        m_app->writeFile(file,
            "<pythonui><pythonapi showname='G'>"
            "<pythoncode><showname>no tip</showname><codetext>x</codetext></pythoncode>"
            "<code><showname>&lt;b&gt;bold&lt;/b&gt;</showname><codetext>y</codetext>"
            "<tooltip>&lt;img src=x&gt;\\nnext</tooltip></code></pythonapi></pythonui>");
        m_page->loadApiTree();
        QCOMPARE(m_page->apiTree()->topLevelItemCount(), 1);
        QTreeWidgetItem* top = m_page->apiTree()->topLevelItem(0);
        QCOMPARE(top->childCount(), 1);
        QCOMPARE(top->child(0)->text(0), QStringLiteral("<b>bold</b>"));
        QVERIFY(top->child(0)->toolTip(0).contains(QLatin1String("&lt;img src=x&gt;\nnext")));
        QFile::remove(m_app->path() + '/' + file);
        m_page->loadApiTree();
        QCOMPARE(m_page->apiTree()->topLevelItemCount(), 0);
    }

    void everyExampleAndSnippetRunsOnTheVirtualRobot()
    {
        virtualRobot(true);
        for (int family : { 6, 4, 3 }) {
            QVERIFY(useFamily(family));
            makePage();
            // Every snippet of the family's tree, after the template, in one script.
            QString all = m_page->editor()->toPlainText().replace(
                QLatin1String("sleep(15)"), QLatin1String("sleep(0)"));
            QTreeWidget* tree = m_page->apiTree();
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                for (int c = 0; c < tree->topLevelItem(i)->childCount(); ++c)
                    all += '\n' + tree->topLevelItem(i)->child(c)->data(0, Qt::UserRole).toString();
            QStringList scripts = { all };
            for (const QFileInfo& f : QDir(Pythonprogram::examplesFolder())
                                          .entryInfoList({ QStringLiteral("*.py") }, QDir::Files)) {
                QFile file(f.absoluteFilePath());
                QVERIFY(file.open(QIODevice::ReadOnly));
                scripts << QString::fromUtf8(file.readAll());
            }
            QVERIFY(scripts.size() >= 3);
            for (const QString& script : scripts) {
                m_dev->clearReceived();
                run(script);
                QVERIFY(waitForEnd());
                const QStringList shown = output();
                QVERIFY2(
                    shown.size() > 4 && shown.count(QStringLiteral("ok")) * 2 >= shown.size() - 4,
                    qPrintable(shown.join('|')));
                QCOMPARE(shown.last(), QStringLiteral("python script execution complete."));
                QVERIFY2(!shown.join('\n').contains(QLatin1String("Error")),
                    qPrintable(shown.join('|')));
                QVERIFY(m_dev->receivedLines().isEmpty()); // the virtual robot answers itself
            }
        }
        virtualRobot(false);
    }
};

QTEST_MAIN(TestPythonPage)
#include "tst_pythonpage.moc"
