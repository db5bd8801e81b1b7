// The drawing page's run in the conversation table: a small filled square drawn by the six-axis
// arm. Its outline ends where it began, so the run sends the start point's text twice and its
// pen lift repeats the first line's text: the table tells its lines apart by place.
#include "core/machineregistry.h"
#include "core/qarm6.h"
#include "drawing/drawingpanel.h"
#include "drawing/drawingpanelform.h"
#include "drawing/graphicsview.h"
#include "tests/mainwindow/conversation/conversationbench.h"
#include "ui_mainwindow.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <memory>

namespace {

// What a row keeps from its preparation to its end: the shipped machines, loaded as the
// program loads them before its window (the rows of other pages run without machines), the
// lines of one whole drawing and the lift that ends it, and the dialogs the page brought up.
struct DrawingRow {
    QString noMachines;
    QStringList lines;
    QString lift;
    std::unique_ptr<ModalAnswerer> dialogs;
    ~DrawingRow()
    {
        if (!noMachines.isEmpty())
            g_MachineRegistry.load(noMachines);
    }
};

drawingpanel* pageOf(FaultBench& bench) { return bench.window()->drawingPage(); }

// A run's clock that skips the start delay and lets every point go as soon as the arm takes
// it: each reading is ten seconds on from the one before.
GraphicsView::Clock fastClock()
{
    auto last = std::make_shared<QDateTime>(QDateTime::currentDateTime());
    return [last] {
        *last = last->addSecs(10);
        return *last;
    };
}

bool idle(FaultBench& bench)
{
    const drawingpanel& page = *pageOf(bench);
    return !page.graphicsView()->isRunning() && !page.form()->BtnRun->isHidden()
        && page.form()->BtnStop->isHidden() && bench.window()->form()->comboBox->isEnabled();
}

}

ConvPage drawingConversation()
{
    auto row = std::make_shared<std::unique_ptr<DrawingRow>>();
    ConvPage page;
    page.key = "drawing";
    page.prepare = [row](FaultBench& bench) {
        row->reset(new DrawingRow());
        DrawingRow& r = **row;
        r.noMachines = bench.dir()->resPath(QStringLiteral("no_machines.xml"));
        QVERIFY(bench.dir()->writeFile(QStringLiteral("res/no_machines.xml"), "<machines/>"));
        g_MachineRegistry.load();
        QArm6::setFirstStatusPending(true);
        QVERIFY(QMetaObject::invokeMethod(
            bench.window(), "reloadMachine", Q_ARG(QString, QStringLiteral("Kelvary"))));
        SimDevice* arm = bench.arm();
        SimStatus cartesian;
        cartesian.mode = ArmCartesianMode;
        arm->setStatus(cartesian);

        // The DRAWING tab: Cartesian mode and a status query, answered before the run starts.
        bench.window()->form()->buttonDraw->click();
        drawingpanel* drawing = pageOf(bench);
        QVERIFY(drawing && drawing->isVisible());
        QVERIFY(received(*arm, "?"));
        auto* machine = qobject_cast<QArm6*>(g_MachineRegistry.currentMachine());
        QVERIFY(machine);
        QVERIFY(QTest::qWaitFor([machine] { return machine->getState() == ArmIdle; }, WaitBoundMs));
        // The drawing is placed from the arm's home, which its first status report gives.
        QVERIFY(QTest::qWaitFor([] { return !QArm6::isFirstStatusPending(); }, WaitBoundMs));
        drawing->graphicsView()->setClock(fastClock());
        // Traced as a square outline of a few points: a short run.
        QVERIFY(bench.dir()->writeFile(QStringLiteral("data/square.svg"),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
            "<rect x=\"40\" y=\"40\" width=\"12\" height=\"12\" fill=\"black\"/>"
            "</svg>\n"));
        QVERIFY(drawing->graphicsView()
                    ->insertPicture(bench.dir()->dataPath(QStringLiteral("square.svg")))
                    .isEmpty());
        // Every dialog of the page (a refused point's) is closed and kept for its words.
        r.dialogs.reset(new ModalAnswerer());

        // One whole drawing against the device as it answers at first, for its lines: every
        // point, then the lift above the last one, which ends the run. Twice: the same drawing
        // sends the same lines every time.
        QStringList sent;
        QObject watch;
        QObject::connect(&g_QSerial, &QSerial::sigMessage, &watch,
            [&sent](int type, const QString& text) {
                if (type == SerialSent)
                    sent << text.trimmed();
            });
        QStringList before;
        for (int run = 0; run < 2; ++run) {
            QVERIFY(QTest::qWaitFor(
                [&] { return g_QSerial.owedAnswers().isClear(); }, WaitBoundMs));
            before = sent;
            sent.clear();
            drawing->form()->BtnRun->click();
            QVERIFY(QTest::qWaitFor([&] { return idle(bench); }, WaitBoundMs));
            QVERIFY(QTest::qWaitFor(
                [&] { return g_QSerial.owedAnswers().isClear(); }, WaitBoundMs));
            QVERIFY2(sent.size() == drawing->graphicsView()->points().size() + 1,
                qPrintable(QStringLiteral("%1 points: ")
                               .arg(drawing->graphicsView()->points().size())
                    + sent.join('|')));
        }
        QCOMPARE(sent.join('|'), before.join('|'));
        // The final lift follows the run; the run's own lines are the points.
        r.lift = sent.takeLast();
        r.lines = sent;
        // What the row is for: texts that stand twice in one run.
        QVERIFY2(r.lines.count(r.lines.last()) > 1 && r.lines.contains(r.lift),
            qPrintable(sent.join('|')));
    };
    page.start = [](FaultBench& bench) {
        QVERIFY(QTest::qWaitFor([&] { return idle(bench); }, WaitBoundMs));
        pageOf(bench)->form()->BtnRun->click();
    };
    page.running = [](FaultBench& bench) { return pageOf(bench)->graphicsView()->isRunning(); };
    page.runLines = [row](FaultBench&) { return *row ? (*row)->lines : QStringList(); };
    page.words = [row](FaultBench& bench) {
        QStringList words;
        auto* notice = pageOf(bench)->graphicsView()->findChild<QLabel*>(
            QStringLiteral("labelRunNotice"));
        if (notice && !notice->isHidden())
            words << notice->text();
        if (*row && (*row)->dialogs) {
            for (const ModalAnswerer::Seen& seen : (*row)->dialogs->unexpected())
                words << seen.text;
        }
        return words.join(QLatin1Char('\n'));
    };
    // A refusal of the last point ends the run there, saying so.
    page.refusedWords = [row](const QString& refusal) {
        const int count = *row ? (*row)->lines.size() : 0;
        return QStringLiteral("The drawing stopped at point %1 of %1: the device answered \"%2")
            .arg(count)
            .arg(refusal);
    };
    // The lift above the square's start, where the outline also ends: after the last point, and
    // at STOP when the arm stands there.
    page.trailing = [row](FaultBench&) {
        return *row ? QStringList { (*row)->lift } : QStringList();
    };
    page.finish = [row] { row->reset(); };
    return page;
}
