// The teaching page's player in the conversation table.
#include "teach/wndteach.h"
#include "teach/wndteachform.h"
#include "tests/mainwindow/conversation/conversationbench.h"
#include "tests/mainwindow/devicefaults/teachrows.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

ConvPage teachConversation()
{
    ConvPage page;
    page.key = "teach";
    page.prepare = [](FaultBench& bench) {
        WndTeach* teach = bench.window()->teachPage();
        QVERIFY(teach);
        appendTeachPoints(*teach, 6);
        teach->form()->tableWidget->setCurrentCell(0, 0);
        teach->form()->lineEditRepeatValue->setText(QStringLiteral("1"));
    };
    page.start = [](FaultBench& bench) {
        WndTeach* teach = bench.window()->teachPage();
        QVERIFY(QTest::qWaitFor(
            [teach] { return !teach->isRunning() && teach->form()->BtnRun->isEnabled(); },
            WaitBoundMs));
        teach->form()->BtnRun->click();
    };
    page.running = [](FaultBench& bench) { return bench.window()->teachPage()->isRunning() != 0; };
    page.runLines = [](FaultBench&) {
        QStringList lines;
        for (int i = 1; i <= 6; ++i)
            lines << QStringLiteral("M21 G90 G00 X%1.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00").arg(i);
        return lines;
    };
    page.words = [](FaultBench& bench) {
        auto* notice = bench.window()->teachPage()->findChild<QLabel*>(
            QStringLiteral("labelPlayerNotice"));
        return notice && !notice->isHidden() ? notice->text() : QString();
    };
    return page;
}
