// The downloads to the controller box in the conversation table: the box panel's "Write file"
// and the teaching page's download. The device on the link answers the box's reads with
// values, as the box does, and every program line with "ok".
#include "panels/controlboxwidget.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"
#include "tests/mainwindow/conversation/conversationbench.h"
#include "tests/mainwindow/devicefaults/teachrows.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QToolButton>

#include <memory>

namespace {

const QStringList Program = { QStringLiteral("G01 X1 Y1"), QStringLiteral("G01 X2 Y2"),
    QStringLiteral("G01 X3 Y3"), QStringLiteral("G01 X4 Y4"), QStringLiteral("G01 X5 Y5"),
    QStringLiteral("G01 X6 Y6") };

ControlBoxWidget* boxPage(FaultBench& bench) { return bench.window()->controlBoxPage(); }

QStringList framed(const QString& name, const QStringList& lines)
{
    return QStringList { QStringLiteral("o120") + name } + lines
        + QStringList { QStringLiteral("o121") };
}

}

ConvPage boxDownloadConversation()
{
    ConvPage page;
    page.key = "box download";
    // The panel's download runs inside its click; STOP does not end it.
    page.stoppable = false;
    page.prepare = [](FaultBench& bench) {
        SimDevice* box = bench.arm();
        const QList<QPair<QByteArray, QList<QByteArray>>> reads
            = { { "o101", { "NV-BOX V1.3.2" } }, { "o102", { "HW 2.0" } }, { "o105?", { "0" } },
                  { "o106?", { "1" } }, { "o110", { "Begin file list", "End file list" } },
                  { "o180?", { "0" } } };
        for (const auto& read : reads)
            box->setReply(read.first, SimReply::lines(read.second));
        QVERIFY(bench.dir()->writeFile(
            QStringLiteral("data/prog.gcode"), Program.join(QLatin1Char('\n')).toUtf8() + '\n'));
        ControlBoxWidget* panel = boxPage(bench);
        QVERIFY(panel);
        // The "Box" tab shows the panel, which reads the box at once.
        bench.window()->onBtnControlboxClicked();
        QVERIFY(panel->isVisible());
        QVERIFY(QTest::qWaitFor([panel] { return !panel->isBusy(); }, WaitBoundMs));
    };
    auto busy = std::make_shared<bool>(false);
    page.start = [busy](FaultBench& bench) {
        ControlBoxWidget* panel = boxPage(bench);
        QVERIFY(QTest::qWaitFor([panel] { return !panel->isBusy(); }, WaitBoundMs));
        ModalAnswerer answerer;
        answerer.chooseFile(bench.dir()->dataPath(QStringLiteral("prog.gcode")));
        *busy = true;
        panel->findChild<QPushButton*>(QStringLiteral("btnWriteFile"))->click();
        *busy = false;
        QVERIFY(answerer.allAnswered());
    };
    page.running = [busy](FaultBench&) { return *busy; };
    page.runLines = [](FaultBench&) { return framed(QStringLiteral("prog"), Program); };
    page.words = [](FaultBench& bench) {
        return boxPage(bench)->findChild<QTextBrowser*>(QStringLiteral("textBrowserMessage"))
            ->toPlainText();
    };
    // The panel logs the refused line's reply.
    page.refusedWords = [](const QString& refusal) { return refusal; };
    return page;
}

ConvPage teachDownloadConversation()
{
    ConvPage page;
    page.key = "teach download";
    page.prepare = [](FaultBench& bench) {
        WndTeach* teach = bench.window()->teachPage();
        QVERIFY(teach);
        appendTeachPoints(*teach, 6);
        teach->form()->tableWidget->setCurrentCell(0, 0);
    };
    // The first download asks for the program's name; the answerer lives with the page's row.
    auto answerer = std::make_shared<std::unique_ptr<ModalAnswerer>>();
    page.start = [answerer](FaultBench& bench) {
        WndTeach* teach = bench.window()->teachPage();
        QVERIFY(QTest::qWaitFor(
            [teach] { return !teach->isRunning() && teach->form()->BtnTransmit->isEnabled(); },
            WaitBoundMs));
        if (!*answerer) {
            answerer->reset(new ModalAnswerer());
            (*answerer)->enterText(QStringLiteral("prog"));
        }
        teach->form()->BtnTransmit->click();
        QVERIFY(teach->isRunning());
    };
    page.running = [](FaultBench& bench) { return bench.window()->teachPage()->isRunning() != 0; };
    page.runLines = [](FaultBench&) {
        QStringList lines;
        for (int i = 1; i <= 6; ++i)
            lines << QStringLiteral("M21 G90 G00 X%1.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00").arg(i);
        return framed(QStringLiteral("prog"), lines);
    };
    page.words = [](FaultBench& bench) {
        auto* notice = bench.window()->teachPage()->findChild<QLabel*>(
            QStringLiteral("labelPlayerNotice"));
        return notice && !notice->isHidden() ? notice->text() : QString();
    };
    // A stopped download still closes the box's program.
    page.closing = QStringList { QStringLiteral("o121") };
    page.finish = [answerer] { answerer->reset(); };
    return page;
}
