// Prints what the teaching page costs a user with a program of 1,000, 5,000 and 10,000 points
// (or the counts given as arguments), the page shown at its real size beside the jog panel on a
// display, with the program's style sheet: Open (the reader and the first snapshot, as Open runs
// them once its dialog has answered), one cell edit in a row in view (normaliser and snapshot), one
// Undo and one Redo, each until its events are handled and the window repainted, and the longest
// time the window took no timer during each. Each count is measured twice: with the page shown,
// and with the page hidden (built and never shown, as the main window keeps it until its tab is
// chosen); the hidden run then shows the page and checks that the rows in view got their
// widgets. Then the two steps whose cost is the table's layout: the first show of a page whose
// program was opened while it was hidden, once at the row Open leaves current (the last) and
// once at a row in the middle, and a resize of the shown page. Last, a file of 100 MB, far
// beyond any program, opened through the page: the time until the page has answered, the memory
// it took at its peak, and whether the table stayed.
// Run it under xvfb-run -a: the cost is in the shown view, which the offscreen platform does not
// lay out as a display does.
//
// Wall times swing with the machine; instructions do not. With --show-and-resize first it
// measures the first shows and resizes alone, and under callgrind it prints the instructions of
// each of those steps (callgrind collects those steps only):
//     xvfb-run -a valgrind --tool=callgrind --instr-atstart=no build/bench/bench_teach
//         --show-and-resize 10000      (one command line)
// Each step also leaves a dump of its own (callgrind.out.PID.N, named after the step) in the
// current folder for callgrind_annotate. Without valgrind's headers at build time the benchmark
// prints wall times only.
#include "bench/callgrindsteps.h"
#include "core/machineregistry.h"
#include "core/qarm.h"
#include "core/xsysconfig.h"
#include "panels/xmlpanel.h"
#include "teach/pointfile.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"
#include "tests/support/tempappdir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

QByteArray program(int points)
{
    QByteArray text = PointFile::headerLine(QStringLiteral("Kelvary")).toUtf8() + '\n';
    for (int i = 0; i < points; ++i) {
        TeachPoint p;
        p.name = QStringLiteral("p%1").arg(i);
        for (int a = 0; a < 6; ++a)
            p.values[a] = float((i * 7 + a * 13) % 170);
        p.values[6] = 2000;
        p.trigger = i % 3 ? QStringLiteral("None") : QStringLiteral("Gripper");
        p.triggerValue = i % 3 ? QString() : QStringLiteral("On");
        p.accessory = i % 5 ? QStringLiteral("None") : QStringLiteral("Slider");
        p.accessoryValues = i % 5 ? QStringList({ "", "", "" }) : QStringList({ "", "10", "500" });
        text += PointFile::pointLine(p).toUtf8() + '\n';
    }
    return text;
}

struct Figure {
    qint64 ms = 0;
    qint64 stallMs = 0; // the longest time no timer of the window ran
};

// Runs the operation and handles what it left for the event loop (layout, paint), timing both.
Figure measure(const std::function<void()>& operation)
{
    QElapsedTimer sinceTick;
    qint64 stall = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        stall = qMax(stall, sinceTick.elapsed());
        sinceTick.restart();
    });
    QApplication::processEvents();
    ticker.start();
    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    operation();
    // What the display sends back (the exposure of a window just shown or resized, and with it
    // the paint) belongs to the step: each round waits for the display to catch up.
    for (int i = 0; i < 3; ++i) {
        QGuiApplication::sync();
        QApplication::processEvents();
    }
    Figure f;
    f.ms = clock.elapsed();
    f.stallMs = qMax(stall, sinceTick.elapsed());
    return f;
}

struct Counted {
    Figure figure;
    qint64 instructions = -1; // -1 when not counted
};

// Runs a step as measure() does; under callgrind, counts its instructions alone.
Counted countStep(const char* name, const std::function<void()>& step)
{
    QApplication::processEvents();
    Counted c;
    c.instructions = CallgrindSteps::count(name, [&] { c.figure = measure(step); });
    return c;
}

QString instructionsText(const Counted& c)
{
    if (c.instructions < 0)
        return QString();
    return QStringLiteral(", %1 M instructions").arg(double(c.instructions) / 1e6, 0, 'f', 1);
}

// The first show of a page whose program was opened while it was hidden, at the row Open left
// current (the last) or at a row in the middle made current meanwhile (as a run marks the row it
// plays), then a resize of the shown page, wider and taller, as a user drags the window's corner.
void measureShowAndResize(TempAppDir& dir, QArm* arm, int points, bool atMiddle)
{
    const QString name = QStringLiteral("big%1.pmt").arg(points);
    dir.writeFile(QStringLiteral("data/") + name, program(points));
    auto panel = std::make_unique<XmlPanel>();
    panel->loadPanelFile(arm->angleXmlPath());
    {
        // The program shows the page in a window whose display and style are up: an empty page
        // shown first pays for those, so that the steps count the table alone.
        WndTeach empty;
        empty.resize(1135 + 300, 720);
        empty.show();
        QApplication::processEvents();
    }
    auto page = std::make_unique<WndTeach>();
    page->setXmlPanel(panel.get());
    page->resize(1135 + 300, 720);
    QAction open(nullptr);
    open.setProperty("FilePath", dir.dataPath(name));
    QObject::connect(
        &open, SIGNAL(triggered(bool)), page.get(), SLOT(onActionExampleTriggered(bool)));
    open.trigger();
    QTableWidget* table = page->form()->tableWidget;
    const int row = atMiddle ? points / 2 : table->currentRow();
    if (atMiddle) {
        // By its first column: the hidden view, never laid out, is narrower than a column, and
        // scrolled to another one it would show the rows scrolled sideways.
        table->setCurrentCell(row, 0);
        table->scrollTo(table->model()->index(row, 0));
    }
    QApplication::processEvents();

    const Counted shown = countStep("first show", [&] { page->show(); });
    const Counted resized
        = countStep("resize", [&] { page->resize(page->width() + 200, page->height() + 100); });
    // The rows in view have their widgets, the current row among them.
    const int top = table->rowAt(0);
    const int bottom = table->rowAt(table->viewport()->height() - 1);
    QWidget* motion = top >= 0 ? table->cellWidget(top, 0) : nullptr;
    const bool whole = table->rowCount() == points && motion && motion->isVisible() && top <= row
        && (row <= bottom || bottom < 0);
    std::printf("points %5d, at row %5d: first show %5lld ms%s, resize %5lld ms%s%s\n", points, row,
        static_cast<long long>(shown.figure.ms), qPrintable(instructionsText(shown)),
        static_cast<long long>(resized.figure.ms), qPrintable(instructionsText(resized)),
        whole ? "" : "  [the table did not show what each step should]");
    std::fflush(stdout);
    panel.reset();
    page.reset();
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 where there is none.
long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(QByteArray(field) + ':'))
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void measureHugeFile(TempAppDir& dir, QArm* arm)
{
    const QString path = dir.dataPath(QStringLiteral("huge.pmt"));
    {
        QFile big(path);
        if (!big.open(QIODevice::WriteOnly))
            return;
        const QByteArray block = program(1000).mid(int(qstrlen("machine:Kelvary,version:2.0\n")));
        while (big.size() < 100 * 1024 * 1024)
            big.write(block);
    }
    auto panel = std::make_unique<XmlPanel>();
    panel->loadPanelFile(arm->angleXmlPath());
    auto page = std::make_unique<WndTeach>();
    page->setXmlPanel(panel.get());
    page->resize(1135 + 300, 720);
    page->show();
    QApplication::processEvents();
    QAction open(nullptr);
    dir.writeFile(QStringLiteral("data/before.pmt"), program(100));
    open.setProperty("FilePath", dir.dataPath(QStringLiteral("before.pmt")));
    QObject::connect(
        &open, SIGNAL(triggered(bool)), page.get(), SLOT(onActionExampleTriggered(bool)));
    open.trigger();
    QApplication::processEvents();
    const int rowsBefore = page->form()->tableWidget->rowCount();

    // The refusal's message box is closed as soon as it shows.
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    closer.start();
    const long rssBefore = statusKb("VmRSS");
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    const bool peakReset = reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
    reset.close();
    open.setProperty("FilePath", path);
    const Figure refused = measure([&] { open.trigger(); });
    const long peak = statusKb("VmHWM");
    std::printf("file of %lld MB: answered in %lld ms (stall %lld), memory peak %ld MB above the "
                "%ld MB held before%s, the table %s\n",
        static_cast<long long>(QFileInfo(path).size() / (1024 * 1024)),
        static_cast<long long>(refused.ms), static_cast<long long>(refused.stallMs),
        (peak - rssBefore) / 1024, rssBefore / 1024,
        peakReset ? "" : " (peak not reset: the figure spans the whole run)",
        page->form()->tableWidget->rowCount() == rowsBefore ? "kept" : "CHANGED");
    std::fflush(stdout);
    closer.stop();
    panel.reset(); // before the page, whose layout holds it
    page.reset();
    QFile::remove(path);
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(
            stderr, "bench_teach measures the page on a display: run it under xvfb-run -a\n");
        return 2;
    }
    QApplication app(argc, argv);
    // The program's own style sheet: every cell widget is polished through it, as in the program.
    QFile style(QStringLiteral(":/res/qss/mainstyle.qss"));
    if (style.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(style.readAll()));
    QList<int> counts;
    const bool showAndResize = argc > 1 && qstrcmp(argv[1], "--show-and-resize") == 0;
    for (int i = showAndResize ? 2 : 1; i < argc; ++i)
        counts << atoi(argv[i]);
    if (counts.isEmpty())
        counts = { 1000, 5000, 10000 };

    TempAppDir dir(TempAppDir::ShippedResources);
    if (!dir.isValid() || !g_SysConfig.load())
        return 1;
    g_MachineRegistry.load();
    g_MachineRegistry.setCurrentName(QStringLiteral("Kelvary"));
    auto* arm = qobject_cast<QArm*>(g_MachineRegistry.currentMachine());
    if (!arm)
        return 1;

    std::printf("platform %s, %s; times in ms, each until the window has handled its events\n",
        qPrintable(QGuiApplication::platformName()),
        app.styleSheet().isEmpty() ? "no style sheet" : "the program's style sheet");
    if (showAndResize) {
        for (int points : counts) {
            measureShowAndResize(dir, arm, points, false);
            measureShowAndResize(dir, arm, points, true);
        }
        return 0;
    }
    for (int points : counts) {
        const QString name = QStringLiteral("big%1.pmt").arg(points);
        dir.writeFile(QStringLiteral("data/") + name, program(points));
        for (const bool shown : { true, false }) {
            // The panel goes before the page, whose layout holds it while shown.
            auto panel = std::make_unique<XmlPanel>();
            panel->loadPanelFile(arm->angleXmlPath());
            auto page = std::make_unique<WndTeach>();
            page->setXmlPanel(panel.get());
            page->resize(1135 + 300, 720);
            if (shown)
                page->show();
            QApplication::processEvents();

            QAction open(nullptr);
            open.setProperty("FilePath", dir.dataPath(name));
            QObject::connect(
                &open, SIGNAL(triggered(bool)), page.get(), SLOT(onActionExampleTriggered(bool)));
            QTableWidget* table = page->form()->tableWidget;

            const Figure opened = measure([&] {
                open.trigger();
                page->onTableWidgetChanged();
            });
            const int openedRows = table->rowCount();

            const int middle = points / 2;
            table->scrollToItem(table->item(middle, 3));
            QApplication::processEvents();
            const Figure edited = measure([&] {
                table->model()->setData(
                    table->model()->index(middle, 3), QStringLiteral("12.345"), Qt::EditRole);
            });
            const bool editShown = table->item(middle, 3)->text() == QLatin1String("12.3");

            const Figure undone = measure([&] { page->form()->BtnUndo->click(); });
            const bool undoShown = table->rowCount() == points
                && table->item(middle, 3)->text() != QLatin1String("12.3");
            const Figure redone = measure([&] { page->form()->BtnRedo->click(); });
            const bool redoShown = table->rowCount() == points
                && table->item(middle, 3)->text() == QLatin1String("12.3");

            // Shown at last, the hidden page's rows in view hold their widgets.
            Figure reveal;
            if (!shown)
                reveal = measure([&] { page->show(); });
            const int top = table->rowAt(0);
            QWidget* topMotion = top >= 0 ? table->cellWidget(top, 0) : nullptr;
            const bool widgetsShown = topMotion && topMotion->isVisible();

            std::printf("points %5d %-6s: open %6lld (stall %6lld), one cell edit %5lld (stall "
                        "%5lld), undo %6lld (stall %6lld), redo %6lld (stall %6lld)",
                points, shown ? "shown" : "hidden", static_cast<long long>(opened.ms),
                static_cast<long long>(opened.stallMs), static_cast<long long>(edited.ms),
                static_cast<long long>(edited.stallMs), static_cast<long long>(undone.ms),
                static_cast<long long>(undone.stallMs), static_cast<long long>(redone.ms),
                static_cast<long long>(redone.stallMs));
            if (!shown)
                std::printf(", then shown %5lld", static_cast<long long>(reveal.ms));
            std::printf("%s\n",
                openedRows == points && editShown && undoShown && redoShown && widgetsShown
                    ? ""
                    : "  [the table did not show what each step should]");
            std::fflush(stdout);
            panel.reset();
            page.reset();
        }
    }
    for (int points : counts) {
        measureShowAndResize(dir, arm, points, false);
        measureShowAndResize(dir, arm, points, true);
    }
    measureHugeFile(dir, arm);
    return 0;
}
