// Prints what the teaching page's Export G-code costs per row of the table, at 200 and at 10,000
// points (or the counts given): a program with a gripper on every third point and a conveyor move
// on every fifth, opened through the page's Open (its rows get their widgets only once they are
// in view), then exported beside its point file, from the click until the player has stopped.
// The player sends one step per tick of its 10 ms timer, two steps a row, so the wall time is
// about 20 ms a row whatever a row costs; what grows with the table is the work of a step, shown
// as processor time per row and, under callgrind, as instructions per row (the repeatable
// figure), with the ratio of the largest count's to the smallest's:
//     valgrind --tool=callgrind --instr-atstart=no build/bench/bench_teachexport [counts]
// By default the page is hidden (built and never shown, as the main window keeps a page whose
// tab was never chosen); with --shown it is shown at its real size (run that under xvfb-run -a),
// and the run scrolls the current row through the view. Each export's file is summed (its size
// and a checksum of its bytes), so that two builds can be shown to write the same file; the
// widgets left in the table's viewport are counted, since a shown table that kept the widgets
// of every row it scrolled past paid for all of them at each scroll.
//   bench_teachexport [--shown] [counts...]
#include "bench/callgrindsteps.h"
#include "core/machineregistry.h"
#include "core/qarm.h"
#include "core/xsysconfig.h"
#include "panels/xmlpanel.h"
#include "teach/pointfile.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/tempappdir.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTableWidget>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

// A taught program as the page shows it unchanged (axes with one decimal, whole seconds of
// pause): the three motion kinds, both modes, a gripper on every third point, a conveyor move on
// every fifth (relative and absolute in turn) and a slider move on every seventh of the others.
QByteArray program(int points)
{
    QByteArray text = PointFile::headerLine(QStringLiteral("Kelvary")).toUtf8() + '\n';
    for (int i = 0; i < points; ++i) {
        TeachPoint p;
        p.motion = i % 3;
        p.mode = uint(i % 2);
        p.name = QStringLiteral("p%1").arg(i);
        for (int a = 0; a < 6; ++a)
            p.values[a] = float((i * 7 + a * 13) % 170) + float((i + a) % 10) * 0.1f;
        p.values[6] = 2000;
        p.values[7] = float(i % 3 == 1 ? i % 2 + 1 : 0);
        p.trigger = i % 3 ? QStringLiteral("None") : QStringLiteral("Gripper");
        p.triggerValue = i % 3 ? QString() : (i % 2 ? QStringLiteral("On") : QStringLiteral("Off"));
        p.accessory = QStringLiteral("None");
        p.accessoryValues = QStringList({ "", "", "" });
        if (i % 5 == 0) {
            p.accessory = QStringLiteral("Conveyor");
            p.accessoryValues = QStringList({ i % 2 ? "Absolute" : "Relative",
                QString::number(i % 400 - 200), QString::number(100 + i % 50) });
        } else if (i % 7 == 0) {
            p.accessory = QStringLiteral("Slider");
            p.accessoryValues = QStringList({ "", QString::number(i % 90), "300" });
        }
        text += PointFile::pointLine(p).toUtf8() + '\n';
    }
    return text;
}

double cpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Cost {
    int points = 0;
    double instructions = -1; // per row; -1 when not counted
    double cpuMs = 0; // per row
    qint64 wallMs = 0;
    qint64 bytes = -1;
    QByteArray sum;
    bool whole = false;
    int viewportWidgets = 0; // after the export, those taken down deleted
};

Cost exportProgram(TempAppDir& dir, QArm* arm, int points, bool shown)
{
    Cost cost;
    cost.points = points;
    const QString name = QStringLiteral("export%1.pmt").arg(points);
    const QString gcodeName = QStringLiteral("export%1.gcode").arg(points);
    dir.writeFile(QStringLiteral("data/") + name, program(points));

    // The panel goes before the page, whose layout holds it while shown.
    auto panel = std::make_unique<XmlPanel>();
    panel->loadPanelFile(arm->angleXmlPath());
    auto page = std::make_unique<WndTeach>();
    page->setXmlPanel(panel.get());
    page->resize(1135 + 300, 720);
    if (shown)
        page->show();
    QApplication::processEvents();
    {
        // Open names the point file, so that the export goes beside it without a dialog.
        ModalAnswerer answerer;
        answerer.chooseFile(dir.dataPath(name));
        page->form()->BtnOpen->click();
        if (!answerer.allAnswered() || !answerer.unexpected().isEmpty()
            || page->currentFilePath() != dir.dataPath(name)
            || page->form()->tableWidget->rowCount() != points) {
            std::fprintf(stderr, "the program of %d points did not open\n", points);
            return cost;
        }
    }
    QApplication::processEvents();

    const double cpuBefore = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    const qint64 instructions = CallgrindSteps::count("export", [&] {
        page->form()->BtnExportGCode->click();
        while (page->isRunning())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    });
    cost.wallMs = clock.elapsed();
    cost.cpuMs = (cpuSeconds() - cpuBefore) * 1000.0 / points;
    if (instructions >= 0)
        cost.instructions = double(instructions) / points;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    cost.viewportWidgets = page->form()
                               ->tableWidget->viewport()
                               ->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                               .size();

    QFile gcode(dir.dataPath(gcodeName));
    if (gcode.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = gcode.readAll();
        cost.bytes = bytes.size();
        cost.sum = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16);
        // Every row's motion line, each once.
        cost.whole = bytes.count("G90 G0") == points;
    }
    panel.reset();
    page.reset();
    return cost;
}

}

int main(int argc, char** argv)
{
    bool shown = false;
    QList<int> counts;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--shown") == 0)
            shown = true;
        else
            counts << std::atoi(argv[i]);
    }
    if (counts.isEmpty())
        counts = { 200, 10000 };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && (!shown || qEnvironmentVariableIsEmpty("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program's own style sheet: every cell widget is polished through it, as in the program.
    QFile style(QStringLiteral(":/res/qss/mainstyle.qss"));
    if (style.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(style.readAll()));

    TempAppDir dir(TempAppDir::ShippedResources);
    if (!dir.isValid() || !g_SysConfig.load())
        return 1;
    g_MachineRegistry.load();
    g_MachineRegistry.setCurrentName(QStringLiteral("Kelvary"));
    auto* arm = qobject_cast<QArm*>(g_MachineRegistry.currentMachine());
    if (!arm)
        return 1;

    std::printf("Export G-code, page %s, platform %s%s\n", shown ? "shown" : "hidden",
        qPrintable(QGuiApplication::platformName()),
        CallgrindSteps::counting() ? ", instructions counted by callgrind" : "");
    QList<Cost> costs;
    int status = 0;
    for (int points : counts) {
        if (points <= 0)
            return 1;
        const Cost c = exportProgram(dir, arm, points, shown);
        costs << c;
        std::printf("points %6d: %8.3f ms processor a row, %7lld ms in all", c.points, c.cpuMs,
            static_cast<long long>(c.wallMs));
        if (c.instructions >= 0)
            std::printf(", %10.0f instructions a row", c.instructions);
        std::printf("; %d widgets in the table; file %lld bytes, sha1 %s%s\n", c.viewportWidgets,
            static_cast<long long>(c.bytes), c.sum.constData(),
            c.whole ? "" : "  [the file does not hold every row]");
        std::fflush(stdout);
        if (!c.whole)
            status = 1;
    }
    if (costs.size() > 1) {
        const Cost& first = costs.first();
        const Cost& last = costs.last();
        std::printf("a row at %d points costs %.2f times a row at %d points (processor time)\n",
            last.points, last.cpuMs / first.cpuMs, first.points);
        if (first.instructions > 0 && last.instructions >= 0)
            std::printf("a row at %d points costs %.2f times a row at %d points (instructions)\n",
                last.points, last.instructions / first.instructions, first.points);
    }
    return status;
}
