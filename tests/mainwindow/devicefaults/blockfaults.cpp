// The block page's run and download. No web view exists offscreen: the test answers the host's
// requests for code as the block page would, so the real script pane, script thread and bridge
// run the generated Python against the device.
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "scripting/blocklyspliter.h"
#include "scripting/blocklywindow.h"
#include "scripting/c2pythoninterface.h"
#include "scripting/qscriptthread.h"
#include "scripting/scriptwnd.h"
#include "tests/mainwindow/devicefaults/faultbench.h"

#include <QFile>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

namespace {

enum Stream { Run, Download };

// What the page generates for four blocks, as it stands: its imports keep the first device call
// out of the run's first millisecond, which the bridge refuses as too fast.
const QString Code = QStringLiteral("from kelvary import *\n"
                                    "from time import sleep\n"
                                    "api=Kelvary()\n"
                                    "api.move_joints(10, 0, 0, 0, 0, 0, speed=2000)\n"
                                    "api.move_to(200, 0, 150, 0, 0, 0, speed=1500, linear=True)\n"
                                    "api.gripper(True)\n"
                                    "api.move_joints(0, 0, 0, 0, 0, 0, speed=2000)\n");
const Lines Program = { "M21 G90 G00 X10.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00",
    "M20 G90 G01 X200.00 Y0.00 Z150.00 A0.00 B0.00 C0.00 F1500.00", "M3S1000",
    "M21 G90 G00 X0.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00" };
// The program's name in the box; the download asks for it while no block file is current.
const QString Name = QStringLiteral("blk");

// The bridge's own stop words, compared with their letter case, and the start-up banner in any
// case; then "Error", which is not among them.
const std::initializer_list<const char*> StopWords = { "Locked", "limit triggered", "error",
    "OUT OF WORKSPACE", "Undefined", "fail", "Using reset", "Soft limit", "rovana robot", "Error" };

void addRows()
{
    const QList<QPair<Stream, QString>> streams
        = { { Run, QStringLiteral("block run") }, { Download, QStringLiteral("block download") } };
    for (const auto& s : streams)
        faultRows("blocks", s.second, s.first, StopWords);
}

// The run is over once its last line (done, or ended early) stands in the pane's log and the
// tool strip has left its busy state.
bool runEnded(BlocklyWindow& page)
{
    const BlocklySpliter* host = page.host();
    const QString log = page.scriptPane()->logPane()->toPlainText();
    return !page.scriptPane()->scriptThread().isRunning()
        && (log.contains(QLatin1String("tmpkzq done!"))
            || log.contains(QScriptThread::endedEarlyText(QStringLiteral("tmpkzq"))))
        && !host->form().BtnRun->isHidden() && host->form().BtnStop->isHidden()
        && host->form().BtnTransmit->isEnabled();
}

void start(BlocklySpliter& host, Stream stream)
{
    if (stream == Run)
        host.OnBtnRun();
    else
        host.OnBtnTransmit();
}

// What the device receives for a stream whose script got its first lines out: the box's
// program opened and closed around them in a download, then the status query.
Lines expected(Stream stream, const Lines& script, bool closing = true)
{
    Lines lines = script;
    if (stream == Download) {
        lines.prepend("o120" + Name.toUtf8());
        if (closing)
            lines.append("o121");
    }
    if (closing)
        lines.append(g_SysConfig.getGcodeQuery().toUtf8());
    return lines;
}

// The run sends one status query of its own as it ends.
QByteArray runLines(const SimDevice& arm) { return receivedWithoutPolls(arm, 1); }

void run(FaultBench& bench, const FaultCell& cell)
{
    const Stream stream = Stream(cell.variant);
    const Fault fault = cell.fault;
    // Only a stop word of the bridge's list aborts the run; a garbled line is skipped and
    // "Error" is followed by the line's "ok".
    const bool goesOn = fault == Garbage || (fault == StopWord && cell.word == "Error");
    QVERIFY(bench.open());
    BlocklyWindow* page = bench.window()->blocklyPage();
    QVERIFY(page);
    BlocklySpliter* host = page->host();

    // The block page: every request for code is answered with the program.
    QObject::connect(
        host, &BlocklySpliter::getPythonCode, host, [host] { host->recvForRunCode(Code); });

    ModalAnswerer answerer;
    answerer.setTimeout(WaitBoundMs);
    if (stream == Download)
        answerer.enterText(Name);
    const bool locked = cell.word == "Locked";
    if (locked)
        answerer.reject();
    // A lost "ok" is awaited until the user presses Stop and agrees to end the script.
    if (fault == LostOk)
        answerer.clickButton(QStringLiteral("btnYes"));

    // The fault strikes the script's second line.
    SimDevice* arm = bench.arm();
    const int struck = stream == Download ? 3 : 2;
    arm->setReplyToLine(struck, faultReply(cell, goesOn));
    arm->clearReceived();
    QTimer watch;
    if (fault == LostOk) {
        QObject::connect(&watch, &QTimer::timeout, host, [&] {
            if (arm->receivedLines().size() >= struck) {
                watch.stop();
                // Stop runs what Run runs: the page hands the code over again and the pane,
                // finding the script still running, asks whether to end it.
                host->OnBtnRun();
            }
        });
        watch.start(10);
    }
    start(*host, stream);
    QTRY_VERIFY_WITH_TIMEOUT(runEnded(*page), WaitBoundMs);
    watch.stop();

    const QString log = page->scriptPane()->logPane()->toPlainText();
    // A hang-up or the device's restart ends the run with its conversation: it says why, and
    // nothing of it (the closing lines and the status query included) reaches a device.
    const bool ended = fault == HangUp || cell.word == "rovana robot";
    if (goesOn) {
        QVERIFY(arm->waitForLines(expected(stream, Program).size(), WaitBoundMs));
        QTRY_COMPARE_WITH_TIMEOUT(runLines(*arm), expected(stream, Program).join('|'), WaitBoundMs);
        QVERIFY2(!log.contains(QLatin1String("The program ended")), qPrintable(log));
    } else {
        // The struck line ends the run: the script's next device call fails and nothing after
        // it goes out.
        const Lines head = Program.mid(0, 2);
        const Lines want = expected(stream, head, !ended);
        QVERIFY(arm->waitForLines(want.size(), WaitBoundMs));
        QTRY_COMPARE_WITH_TIMEOUT(runLines(*arm), want.join('|'), WaitBoundMs);
        // Why it ended: the device's answer to the struck line, named with it; the user's Stop
        // as a stop; the conversation's end.
        QString why;
        if (ended)
            why = OwedAnswers::endedText(
                fault == HangUp ? ConversationEnd::Lost : ConversationEnd::Restarted);
        else if (fault == LostOk)
            why = C2PythonInterface::stoppedText();
        else
            why = C2PythonInterface::refusedText(
                QString::fromUtf8(Program.at(1)), QString::fromUtf8(cell.word + " 22"));
        QVERIFY2(log.contains(why), qPrintable(log));
        if (fault == LostOk)
            QVERIFY2(!log.contains(QLatin1String("refused")), qPrintable(log));
        if (fault == HangUp)
            QVERIFY(!g_QSerial.isOpen());
    }
    // A run that the fault ended early says so, and a download of it stored no whole program.
    if (stream == Download)
        QVERIFY2(log.contains(QLatin1String("save GCode complete!")) == goesOn, qPrintable(log));
    QVERIFY2(log.contains(QLatin1String("tmpkzq done!")) == goesOn, qPrintable(log));
    const QString dialogs = dialogFault(answerer, locked);
    QVERIFY2(dialogs.isEmpty(), qPrintable(dialogs));
    if (fault == LostOk)
        QVERIFY(answerer.last().text.endsWith(QLatin1String("is running, force end?")));
    QVERIFY(answerer.allAnswered());

    // A fresh device: the whole program goes out again.
    QVERIFY(bench.connectDevice());
    arm = bench.arm();
    start(*host, stream);
    QTRY_VERIFY_WITH_TIMEOUT(runEnded(*page), WaitBoundMs);
    QVERIFY(arm->waitForLines(expected(stream, Program).size(), WaitBoundMs));
    QTRY_COMPARE_WITH_TIMEOUT(runLines(*arm), expected(stream, Program).join('|'), WaitBoundMs);
    if (stream == Download) {
        // The download keeps its program beside the block file.
        QFile record(bench.dir()->dataPath(Name + QStringLiteral(".gcode")));
        QVERIFY(record.open(QIODevice::ReadOnly));
        QCOMPARE(record.readAll(), Program.join('\n') + '\n');
    }

    const QStringList later = unexpectedDialogs(answerer, locked);
    QVERIFY2(later.isEmpty(), qPrintable(later.join('\n')));
    QVERIFY2(bench.closeWindow(), "the window did not close within the bound");
}

const FaultPageRegistration registration("blocks", addRows, run);

}
