// Restarts of the program as a language or model change makes them, each instance having shown
// the block page (a web page, with the web engine's helper processes) before it restarts. Prints,
// for each instance, the descriptors it inherited (open when main() began), and those open
// once its window was shown, before any web page; after the given number of restarts, the
// program's processes: instances, their own helpers, and helpers that outlived their
// instance; then what is left once the last instance has ended.
// Run under a display: xvfb-run -a build/bench/bench_restart [restarts]
#include "bench/startupprobe.h"
#include "core/applog.h"
#include "core/apppaths.h"
#include "core/startup.h"
#include "mainwindow/mainwindow.h"
#include "tests/support/tempappdir.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <signal.h>
#include <unistd.h>

namespace {

using namespace startupprobe;

// Set in the first instance's environment; the restarts and every helper inherit it, which is
// how the parent finds them all. Its value is the application folder.
const char* const Marker = "ROVANA_RESTART_BENCH";

struct Descriptors {
    int all = 0;
    int sockets = 0;
    int deleted = 0;
    int pipes = 0;
};

// This process's descriptors above the standard three.
Descriptors openDescriptors()
{
    Descriptors d;
    const QString folder = QStringLiteral("/proc/self/fd");
    // The listing's own descriptor is not there once the list is made.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::System)) {
        if (name.toInt() <= 2)
            continue;
        const QByteArray link = QFile::encodeName(folder + QLatin1Char('/') + name);
        char buffer[512];
        const ssize_t size = ::readlink(link.constData(), buffer, sizeof buffer - 1);
        if (size < 0)
            continue;
        const QByteArray text(buffer, int(size));
        ++d.all;
        if (text.startsWith("socket:"))
            ++d.sockets;
        else if (text.startsWith("pipe:"))
            ++d.pipes;
        else if (text.endsWith(" (deleted)"))
            ++d.deleted;
    }
    return d;
}

QByteArray descriptorText(const Descriptors& d)
{
    return QByteArray::number(d.all) + " sockets " + QByteArray::number(d.sockets) + " deleted "
        + QByteArray::number(d.deleted) + " pipes " + QByteArray::number(d.pipes);
}

void note(const QString& folder, const QByteArray& line)
{
    QFile file(folder + QStringLiteral("/restart-bench.txt"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line + '\n');
}

QList<QByteArray> notes(const QString& folder)
{
    QFile file(folder + QStringLiteral("/restart-bench.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().split('\n');
}

QByteArray commandName(int pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
}

// Every process that carries the marker of this run in its environment.
QList<int> markedProcesses(const QString& folder)
{
    const QByteArray entry = QByteArray(Marker) + '=' + QFile::encodeName(folder);
    QList<int> found;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = name.toInt(&number);
        if (!number)
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environ.open(QIODevice::ReadOnly))
            continue;
        if (environ.readAll().split('\0').contains(entry))
            found.append(pid);
    }
    return found;
}

bool isHelper(int pid) { return commandName(pid).startsWith("QtWebEngine"); }

qint64 residentKbOf(const QList<int>& pids)
{
    qint64 kb = 0;
    for (int pid : pids)
        kb += procKb(QStringLiteral("/proc/%1/status").arg(pid), "VmRSS:");
    return kb;
}

// ---- an instance of the program

MainWindow* programWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<MainWindow*>(w))
            return main;
    }
    return nullptr;
}

QString s_folder;
int s_generation = 0;
int s_restarts = 0;
bool s_loaded = false;

// The figures of this instance with its web page up: its own helpers and every marked process.
void reportAndGoOn()
{
    const QList<int> mine = processTree();
    QList<int> ownHelpers;
    for (int pid : mine) {
        if (isHelper(pid))
            ownHelpers.append(pid);
    }
    QList<int> instances;
    QList<int> orphans;
    for (int pid : markedProcesses(s_folder)) {
        if (isHelper(pid)) {
            if (!mine.contains(pid))
                orphans.append(pid);
        } else if (commandName(pid) == commandName(int(getpid()))) {
            instances.append(pid);
        }
    }
    note(s_folder,
        "page " + QByteArray::number(s_generation) + " instances "
            + QByteArray::number(instances.size()) + " helpers "
            + QByteArray::number(ownHelpers.size()) + " orphans "
            + QByteArray::number(orphans.size()) + " orphankb "
            + QByteArray::number(residentKbOf(orphans)));
    if (s_generation < s_restarts) {
        // The road a language or model change takes.
        programWindow()->ResetWindow();
    } else {
        note(s_folder, "last " + QByteArray::number(getpid()));
        QCoreApplication::exit(0);
    }
}

void quietHandler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (s_loaded || !message.startsWith(QLatin1String("Loading finished"))
        || !message.contains(QLatin1String("true")))
        return;
    s_loaded = true;
    QTimer::singleShot(SettleMs, reportAndGoOn);
}

int runProgram(const QString& folder, int restarts, const Descriptors& inherited)
{
    s_folder = folder;
    s_restarts = restarts;
    for (const QByteArray& line : notes(folder)) {
        if (line.startsWith("start "))
            ++s_generation;
    }
    note(folder,
        "start " + QByteArray::number(s_generation) + " pid " + QByteArray::number(getpid())
            + " inherited " + descriptorText(inherited));
    setAppDirOverride(folder);
    g_AppLog.reopen();
    qInstallMessageHandler(quietHandler);
    static ShownProbe* probe = nullptr;
    setStartupHook([] {
        probe = new ShownProbe(programWindow, [] {
            QTimer::singleShot(SettleMs, [] {
                note(s_folder,
                    "shown " + QByteArray::number(s_generation) + " open "
                        + descriptorText(openDescriptors()));
                programWindow()->ShowBlocklyPanel();
                QTimer::singleShot(120000, [] {
                    note(s_folder, "page never loaded");
                    QCoreApplication::exit(1);
                });
            });
        });
        qApp->installEventFilter(probe);
    });
    char name[] = "rovana-studio";
    char* args[] = { name, nullptr };
    return rovanaMain(1, args);
}

// ---- the parent

QList<QByteArray> fields(const QList<QByteArray>& lines, const QByteArray& head, int generation)
{
    for (const QByteArray& line : lines) {
        const QList<QByteArray> f = line.split(' ');
        if (f.value(0) == head && f.value(1).toInt() == generation)
            return f;
    }
    return {};
}

int runParent(int restarts)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_restart needs a display: xvfb-run -a %s\n",
            qPrintable(QCoreApplication::applicationFilePath()));
        return 1;
    }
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
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    qunsetenv("QT_QPA_PLATFORM");
    qputenv(Marker, QFile::encodeName(app.path()));
    qputenv("ROVANA_RESTART_BENCH_RESTARTS", QByteArray::number(restarts));

    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(QCoreApplication::applicationFilePath(), QStringList());
    // Each instance starts the next one detached; the last notes its id and ends.
    int lastPid = 0;
    QDeadlineTimer deadline(120000 * (restarts + 1));
    while (!deadline.hasExpired() && lastPid == 0) {
        QThread::msleep(200);
        for (const QByteArray& line : notes(app.path())) {
            if (line.startsWith("last "))
                lastPid = line.mid(5).toInt();
            else if (line == "page never loaded")
                deadline = QDeadlineTimer(0);
        }
    }
    first.waitForFinished(30000);
    if (lastPid == 0) {
        std::fprintf(stderr, "the restarts did not come to an end:\n%s\n",
            notes(app.path()).join('\n').constData());
        for (int pid : markedProcesses(app.path()))
            ::kill(pid, SIGKILL);
        return 1;
    }
    // The last instance ends on its own; its helpers with it.
    QDeadlineTimer ending(30000);
    while (!ending.hasExpired() && QFileInfo::exists(QStringLiteral("/proc/%1").arg(lastPid)))
        QThread::msleep(100);
    QThread::msleep(SettleMs);
    const QList<int> left = markedProcesses(app.path());
    const qint64 leftKb = residentKbOf(left);

    const QList<QByteArray> lines = notes(app.path());
    std::printf("%d restarts, each instance having shown the block page, display %s\n", restarts,
        qPrintable(qEnvironmentVariable("DISPLAY")));
    std::printf("%-10s %-40s %-40s\n", "instance", "descriptors inherited (sockets, deleted)",
        "open at window shown (sockets, deleted)");
    for (int g = 0; g <= restarts; ++g) {
        const QList<QByteArray> start = fields(lines, "start", g);
        const QList<QByteArray> shown = fields(lines, "shown", g);
        std::printf("%-10d %6d (%3d, %3d)%24s %6d (%3d, %3d)\n", g, start.value(5).toInt(),
            start.value(7).toInt(), start.value(9).toInt(), "", shown.value(3).toInt(),
            shown.value(5).toInt(), shown.value(7).toInt());
    }
    const QList<QByteArray> page = fields(lines, "page", restarts);
    std::printf("after %d restarts, the last instance's page shown: %d instance(s), %d helpers "
                "of its own, %d helpers of earlier instances (%.1f MiB resident)\n",
        restarts, page.value(3).toInt(), page.value(5).toInt(), page.value(7).toInt(),
        page.value(9).toLongLong() / 1024.0);
    std::printf("once the last instance has ended: %d processes left (%.1f MiB resident)\n",
        left.size(), leftKb / 1024.0);
    for (int pid : left)
        ::kill(pid, SIGKILL);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Before anything opens a descriptor: what this process was handed.
    const Descriptors inherited = openDescriptors();
    const QByteArray folder = qgetenv(Marker);
    if (!folder.isEmpty()) {
        return runProgram(QFile::decodeName(folder),
            qEnvironmentVariableIntValue("ROVANA_RESTART_BENCH_RESTARTS"), inherited);
    }
    QCoreApplication parent(argc, argv);
    const int restarts = argc > 1 ? qMax(1, atoi(argv[1])) : 4;
    return runParent(restarts);
}
