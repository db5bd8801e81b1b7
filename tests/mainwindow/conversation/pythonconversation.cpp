// The Python page's run in the conversation table: the real script pane and script thread run
// a script of six moves through the shipped API.
#include "scripting/codeeditor.h"
#include "scripting/pythonprogram.h"
#include "tests/mainwindow/conversation/conversationbench.h"

#include <QTextBrowser>
#include <QToolButton>

namespace {

const QString Script = QStringLiteral("from kelvary import *\n"
                                      "api=Kelvary()\n"
                                      "api.move_to(200, 0, 150)\n"
                                      "api.move_to(201, 0, 150)\n"
                                      "api.move_to(202, 0, 150)\n"
                                      "api.move_to(203, 0, 150)\n"
                                      "api.move_to(204, 0, 150)\n"
                                      "api.move_to(205, 0, 150)\n");

Pythonprogram* pageOf(FaultBench& bench) { return bench.window()->pythonPage(); }

QToolButton* button(Pythonprogram& page, const char* name)
{
    return page.findChild<QToolButton*>(QLatin1String(name));
}

bool idle(Pythonprogram& page)
{
    return !page.isRunning() && !button(page, "BtnRun")->isHidden()
        && button(page, "BtnRun")->isEnabled();
}

}

ConvPage pythonConversation()
{
    ConvPage page;
    page.key = "python";
    page.prepare = [](FaultBench& bench) {
        Pythonprogram* python = pageOf(bench);
        QVERIFY(python);
        python->editor()->setPlainText(Script);
    };
    page.start = [](FaultBench& bench) {
        Pythonprogram* python = pageOf(bench);
        QVERIFY(QTest::qWaitFor([python] { return idle(*python); }, WaitBoundMs));
        button(*python, "BtnRun")->click();
        QVERIFY(python->isRunning());
    };
    page.running = [](FaultBench& bench) { return pageOf(bench)->isRunning(); };
    page.runLines = [](FaultBench&) {
        QStringList lines;
        for (int x = 200; x <= 205; ++x)
            lines << QStringLiteral("M20 G90 G00 X%1.00 Y0.00 Z150.00 A0.00 B0.00 C0.00 F2000.00")
                         .arg(x);
        return lines;
    };
    page.words = [](FaultBench& bench) { return pageOf(bench)->output()->toPlainText(); };
    return page;
}
