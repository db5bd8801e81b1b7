// The G-code page's run and download in the conversation table.
#include "scripting/gcodewidget.h"
#include "tests/mainwindow/conversation/conversationbench.h"

#include <QTextBrowser>
#include <QToolButton>

#include <memory>

namespace {

const QStringList Program = { QStringLiteral("G01 X1 Y1"), QStringLiteral("G01 X2 Y2"),
    QStringLiteral("G01 X3 Y3"), QStringLiteral("G01 X4 Y4"), QStringLiteral("G01 X5 Y5"),
    QStringLiteral("G01 X6 Y6") };

GcodeWidget* pageOf(FaultBench& bench) { return bench.window()->gcodePage(); }

void prepare(FaultBench& bench)
{
    GcodeWidget* page = pageOf(bench);
    QVERIFY(page);
    QVERIFY(bench.dir()->writeFile(
        QStringLiteral("data/prog.gcode"), Program.join(QLatin1Char('\n')).toUtf8() + '\n'));
    page->setFile(bench.dir()->dataPath(QStringLiteral("prog.gcode")));
    page->form()->textBrowserResult->clear();
}

// The page's buttons come back once a stream ended; the stream runs inside the click.
void click(FaultBench& bench, QToolButton* (*button)(GcodeWidget&))
{
    GcodeWidget* page = pageOf(bench);
    QToolButton* b = button(*page);
    QVERIFY(QTest::qWaitFor([b] { return b->isEnabled(); }, WaitBoundMs));
    b->click();
}

QString words(FaultBench& bench) { return pageOf(bench)->form()->textBrowserResult->toPlainText(); }

}

ConvPage gcodeConversation()
{
    ConvPage page;
    page.key = "gcode";
    page.prepare = prepare;
    page.start = [](FaultBench& bench) {
        click(bench, [](GcodeWidget& p) { return p.form()->btnStart; });
    };
    page.running = [](FaultBench& bench) { return pageOf(bench)->form()->btnStop->isEnabled(); };
    page.runLines = [](FaultBench&) { return Program; };
    page.words = words;
    // The refused line's reply stands in the log as a failure.
    page.refusedWords = [](const QString& refusal) { return refusal; };
    return page;
}

ConvPage gcodeDownloadConversation()
{
    ConvPage page;
    page.key = "gcode download";
    page.stoppable = false;
    page.prepare = prepare;
    auto busy = std::make_shared<bool>(false); // the download runs inside its click
    page.start = [busy](FaultBench& bench) {
        *busy = true;
        click(bench, [](GcodeWidget& p) { return p.form()->btnDownload; });
        *busy = false;
    };
    page.running = [busy](FaultBench&) { return *busy; };
    page.runLines = [](FaultBench&) {
        return QStringList { QStringLiteral("o120prog") } + Program
            + QStringList { QStringLiteral("o121") };
    };
    page.words = words;
    return page;
}
