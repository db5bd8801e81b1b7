// Prints the program's start-up as a user has it, side by side with a bare Qt widgets window
// started in the same run: the time from starting the process to its window shown, the
// resident memory and the number of processes once the window has settled (before any web
// page is shown), and then the time from the first show of the block page to "Loading
// finished" with the memory and processes after it. Each figure is the median of the rounds,
// the bare window and the program taking turns.
// Run under a display: xvfb-run -a build/bench/bench_startup [rounds]
#include "bench/startupprobe.h"
#include "core/applog.h"
#include "core/apppaths.h"
#include "core/startup.h"
#include "mainwindow/mainwindow.h"
#include "tests/support/tempappdir.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

using namespace startupprobe;

// ---- the program

MainWindow* programWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Only a window of this type counts, so other top-level widgets are passed over. Null
        // means that it does not exist yet.
        if (auto* main = qobject_cast<MainWindow*>(w))
            return main;
    }
    return nullptr;
}

// Null until the block page is about to be shown. quietHandler reads it as its switch, so load
// messages that come earlier are dropped.
QElapsedTimer* s_blockPageClock = nullptr;
// Set at the first successful load, so that a later one neither reports a second time nor
// schedules a second exit.
bool s_loaded = false;

// The block page reports its load on the debug output; the program's own lines are dropped.
void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // A failed load is dropped as well, by the test for "true" below. The run then goes on waiting
    // until the 60 s timer in runProgram ends it.
    if (!s_blockPageClock || s_loaded || !message.startsWith(QLatin1String("Loading finished")))
        return;
    Q_UNUSED(type)
    if (!message.contains(QLatin1String("true")))
        return;
    s_loaded = true;
    say("blockly " + QByteArray::number(s_blockPageClock->elapsed()));
    // The wait lets memory and processes settle after the load. This second figures line is the
    // one runChild stores in the after fields, and exit code 0 marks the run as complete.
    QTimer::singleShot(SettleMs, [] {
        say(figuresLine());
        QCoreApplication::exit(0);
    });
}

int runProgram(int argc, char** argv, const QString& folder)
{
    // The folder override comes first, so that the log is reopened and the program started with it
    // in force.
    setAppDirOverride(folder);
    g_AppLog.reopen();
    qInstallMessageHandler(quietHandler);
    static ShownProbe* probe = nullptr;
    // No application object exists at this point, and the event filter has to be installed on one.
    // The probe is therefore built in the hook, which runs within rovanaMain.
    setStartupHook([] {
        probe = new ShownProbe(programWindow, [] {
            QTimer::singleShot(SettleMs, [] {
                say(figuresLine());
                MainWindow* window = programWindow();
                // Static, because quietHandler reads the clock through a pointer long after this
                // lambda has returned. It is started before the pointer is published and before
                // the page is shown, so the figure includes the work of ShowBlocklyPanel.
                static QElapsedTimer clock;
                clock.start();
                s_blockPageClock = &clock;
                window->ShowBlocklyPanel();
                // Ends a run whose page has not loaded within 60 s. Exit code 1 makes runChild
                // mark the run as not ok, well before its own limit of 120 s.
                QTimer::singleShot(60000, [] {
                    say("blockly -1");
                    QCoreApplication::exit(1);
                });
            });
        });
        qApp->installEventFilter(probe);
    });
    return rovanaMain(argc, argv);
}

// ---- the parent

struct Run {
    // -1 means that "shown" was never read. 0 would be a valid time, and runChild accepts it.
    qint64 shownMs = -1;
    qint64 rssKb = 0;
    int procs = 0;
    qint64 treePssKb = 0;
    // This and the after fields keep their defaults for the bare window, which prints one figures
    // line and no block page time.
    qint64 blocklyMs = -1;
    qint64 afterRssKb = 0;
    int afterProcs = 0;
    qint64 afterTreePssKb = 0;
    bool ok = false;
};

void readFigures(const QByteArray& line, qint64* rss, int* procs, qint64* pss)
{
    // Labels and numbers alternate, so the numbers sit at 1, 3 and 5. A missing field reads as 0
    // through value().
    const QList<QByteArray> f = line.split(' ');
    *rss = f.value(1).toLongLong();
    *procs = f.value(3).toInt();
    *pss = f.value(5).toLongLong();
}

Run runChild(const QString& program, const QStringList& args)
{
    Run run;
    QProcess child;
    // Standard error is kept apart and discarded, so that it cannot mix with the lines parsed
    // below.
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    // Started before the process, so that shownMs includes creating it and loading its libraries.
    // The time is taken here, when the line is read, not in the child.
    clock.start();
    child.start(program, args);
    int figures = 0;
    QByteArray pending;
    QElapsedTimer limit;
    limit.start();
    while (limit.elapsed() < 120000) {
        // Returns as soon as output arrives, so 200 ms is no rounding of the times. It only bounds
        // how long a silent child goes unchecked.
        if (!child.waitForReadyRead(200)) {
            if (child.state() == QProcess::NotRunning)
                break;
            continue;
        }
        pending += child.readAllStandardOutput();
        int end;
        // A read can end in the middle of a line. From "shown\nrss 5" the loop takes "shown" and
        // keeps "rss 5" until the rest arrives.
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (line == "shown")
                run.shownMs = clock.elapsed();
            else if (line.startsWith("rss ") && figures++ == 0)
                readFigures(line, &run.rssKb, &run.procs, &run.treePssKb);
            else if (line.startsWith("rss "))
                readFigures(line, &run.afterRssKb, &run.afterProcs, &run.afterTreePssKb);
            else if (line.startsWith("blockly "))
                run.blocklyMs = line.mid(8).toLongLong();
        }
    }
    // Reached when the child has ended or the time limit has passed. One still running gets 30 s
    // more before it is killed.
    if (!child.waitForFinished(30000))
        child.kill();
    run.ok
        = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && run.shownMs >= 0;
    return run;
}

template <typename T> T median(std::vector<T> values)
{
    // Sorts its own copy. With 5 values it takes index 2, the middle one; with 4 it also takes
    // index 2, the upper of the two middle ones.
    std::sort(values.begin(), values.end());
    return values.empty() ? T() : values[values.size() / 2];
}

// T cannot be deduced from the arguments, so callers name it; it has to suit the field that the
// lambda returns.
template <typename T, typename F> std::vector<T> column(const std::vector<Run>& runs, F field)
{
    std::vector<T> values;
    for (const Run& r : runs)
        values.push_back(field(r));
    return values;
}

double mib(qint64 kb) { return kb / 1024.0; }

int runParent(int rounds)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "bench_startup needs a display: xvfb-run -a %s\n",
            qPrintable(QCoreApplication::applicationFilePath()));
        return 1;
    }
    // The program as a returning user starts it: no start dialog; the guide is shown, so the
    // start-up does not scan for a device and wait on its warning.
    TempAppDir app(TempAppDir::ShippedResources);
    if (!app.isValid()
        || !app.replaceInFile(QStringLiteral("res/config.xml"),
            { { QStringLiteral("<showStart>0</showStart>"),
                QStringLiteral("<showStart>1</showStart>") } })
        || !QFile::link(
            QStringLiteral(ROVANA_BUILD_VENDOR_DIR), app.resPath(QStringLiteral("vendor")))) {
        std::fprintf(stderr, "the application folder could not be prepared\n");
        return 1;
    }
    // Both changes reach the children through the inherited environment. A platform left set, such
    // as offscreen, would keep the windows off the display.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    qunsetenv("QT_QPA_PLATFORM");

    std::vector<Run> bare;
    std::vector<Run> program;
    for (int i = 0; i < rounds; ++i) {
        bare.push_back(runChild(QStringLiteral(ROVANA_BARE_WINDOW), {}));
        program.push_back(runChild(
            QCoreApplication::applicationFilePath(), { QStringLiteral("--program"), app.path() }));
        // One failed run ends the benchmark without a table, so the medians below come from
        // complete rounds only.
        if (!bare.back().ok || !program.back().ok) {
            std::fprintf(stderr, "round %d failed (bare %d, program %d)\n", i + 1,
                int(bare.back().ok), int(program.back().ok));
            return 1;
        }
    }

    // Each figure has its own median, so the numbers in one column may come from different rounds.
    const qint64 bareShown = median(column<qint64>(bare, [](const Run& r) { return r.shownMs; }));
    const qint64 shown = median(column<qint64>(program, [](const Run& r) { return r.shownMs; }));
    std::printf("start-up, median of %d rounds taking turns, display %s\n", rounds,
        qPrintable(qEnvironmentVariable("DISPLAY")));
    std::printf("%-44s %12s %12s\n", "", "bare window", "program");
    std::printf("%-44s %12lld %12lld   (%.1fx the bare window)\n",
        "process start to window shown, ms", static_cast<long long>(bareShown),
        static_cast<long long>(shown), bareShown > 0 ? double(shown) / bareShown : 0.0);
    std::printf("%-44s %12.1f %12.1f\n", "resident memory once settled, MiB",
        mib(median(column<qint64>(bare, [](const Run& r) { return r.rssKb; }))),
        mib(median(column<qint64>(program, [](const Run& r) { return r.rssKb; }))));
    std::printf("%-44s %12d %12d\n", "processes once settled",
        median(column<int>(bare, [](const Run& r) { return r.procs; })),
        median(column<int>(program, [](const Run& r) { return r.procs; })));
    std::printf("%-44s %12.1f %12.1f\n", "proportional memory of all of them, MiB",
        mib(median(column<qint64>(bare, [](const Run& r) { return r.treePssKb; }))),
        mib(median(column<qint64>(program, [](const Run& r) { return r.treePssKb; }))));
    std::printf("block page, first show to \"Loading finished\": %lld ms\n",
        static_cast<long long>(
            median(column<qint64>(program, [](const Run& r) { return r.blocklyMs; }))));
    std::printf("after it: resident %.1f MiB, %d processes, all of them %.1f MiB proportional\n",
        mib(median(column<qint64>(program, [](const Run& r) { return r.afterRssKb; }))),
        median(column<int>(program, [](const Run& r) { return r.afterProcs; })),
        mib(median(column<qint64>(program, [](const Run& r) { return r.afterTreePssKb; }))));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Tested before any application object is created, since a process may hold only one and
    // rovanaMain runs the program's own start-up.
    if (argc > 2 && qstrcmp(argv[1], "--program") == 0) {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        // The program takes no arguments of its own.
        int programArgc = 1;
        return runProgram(programArgc, argv, folder);
    }
    QCoreApplication parent(argc, argv);
    // Text that is not a number gives 0 from atoi, which is raised to one round, as are negative
    // counts.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    return runParent(rounds);
}
