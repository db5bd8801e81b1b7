// The block page's run and download in the conversation table. No web view exists offscreen:
// every request of the host for code is answered with the program, as the block page would, so
// the real script pane, script thread and bridge run the generated Python against the device.
#include "scripting/blocklyspliter.h"
#include "scripting/blocklywindow.h"
#include "scripting/qscriptthread.h"
#include "scripting/scriptwnd.h"
#include "tests/mainwindow/conversation/conversationbench.h"

#include <QTextBrowser>
#include <QToolButton>

#include <memory>

namespace {

// Six joint moves as the page generates them; its imports keep the first device call out of
// the run's first millisecond, which the bridge refuses as too fast.
const QString Code = QStringLiteral("from kelvary import *\n"
                                    "from time import sleep\n"
                                    "api=Kelvary()\n"
                                    "api.move_joints(1, 0, 0, 0, 0, 0, speed=2000)\n"
                                    "api.move_joints(2, 0, 0, 0, 0, 0, speed=2000)\n"
                                    "api.move_joints(3, 0, 0, 0, 0, 0, speed=2000)\n"
                                    "api.move_joints(4, 0, 0, 0, 0, 0, speed=2000)\n"
                                    "api.move_joints(5, 0, 0, 0, 0, 0, speed=2000)\n"
                                    "api.move_joints(6, 0, 0, 0, 0, 0, speed=2000)\n");
// The program's name in the box; the first download asks for it.
const QString Name = QStringLiteral("blk");

QStringList program()
{
    QStringList lines;
    for (int j = 1; j <= 6; ++j)
        lines << QStringLiteral("M21 G90 G00 X%1.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00").arg(j);
    return lines;
}

BlocklyWindow* pageOf(FaultBench& bench) { return bench.window()->blocklyPage(); }

// The script thread is over and the tool strip has left its busy state (Run shown, Download
// enabled).
bool idle(BlocklyWindow& page)
{
    const BlocklySpliter* host = page.host();
    return !page.scriptPane()->scriptThread().isRunning() && !host->form().BtnRun->isHidden()
        && host->form().BtnTransmit->isEnabled();
}

QString state(BlocklyWindow& page)
{
    const BlocklySpliter* host = page.host();
    return QStringLiteral("script %1, Run %2, Stop %3, Download %4")
        .arg(page.scriptPane()->scriptThread().isRunning() ? "running" : "idle",
            host->form().BtnRun->isHidden() ? "hidden" : "shown",
            host->form().BtnStop->isHidden() ? "hidden" : "shown",
            host->form().BtnTransmit->isEnabled() ? "enabled" : "disabled");
}

void prepare(FaultBench& bench)
{
    BlocklyWindow* page = pageOf(bench);
    QVERIFY(page);
    BlocklySpliter* host = page->host();
    QObject::connect(
        host, &BlocklySpliter::getPythonCode, host, [host] { host->recvForRunCode(Code); });
}

ConvPage blockPage(const char* key, bool download)
{
    ConvPage page;
    page.key = key;
    page.prepare = prepare;
    // The download asks for the program's name once; the answerer lives with the page's row.
    auto answerer = std::make_shared<std::unique_ptr<ModalAnswerer>>();
    page.start = [download, answerer](FaultBench& bench) {
        BlocklyWindow* blocks = pageOf(bench);
        QVERIFY2(QTest::qWaitFor([blocks] { return idle(*blocks); }, WaitBoundMs),
            qPrintable(state(*blocks)));
        if (!download) {
            blocks->host()->OnBtnRun();
        } else {
            if (!*answerer) {
                answerer->reset(new ModalAnswerer());
                (*answerer)->enterText(Name);
            }
            blocks->host()->OnBtnTransmit();
        }
        QVERIFY(blocks->scriptPane()->scriptThread().isRunning());
    };
    page.running = [](FaultBench& bench) {
        BlocklyWindow* blocks = pageOf(bench);
        // The run is over once its last line (done, or ended early) stands in the pane's log.
        const QString log = blocks->scriptPane()->logPane()->toPlainText();
        return !idle(*blocks)
            || !(log.contains(QLatin1String("tmpkzq done!"))
                || log.contains(QScriptThread::endedEarlyText(QStringLiteral("tmpkzq"))));
    };
    page.runLines = [download](FaultBench&) {
        if (!download)
            return program();
        return QStringList { QStringLiteral("o120") + Name } + program()
            + QStringList { QStringLiteral("o121") };
    };
    page.words
        = [](FaultBench& bench) { return pageOf(bench)->scriptPane()->logPane()->toPlainText(); };
    // A stopped download still closes the box's program.
    if (download)
        page.closing = QStringList { QStringLiteral("o121") };
    page.finish = [answerer] { answerer->reset(); };
    return page;
}

}

ConvPage blockConversation() { return blockPage("blocks", false); }

ConvPage blockDownloadConversation() { return blockPage("blocks download", true); }
