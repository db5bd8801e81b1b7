// Prints the time the G-code page needs to list files of 100,000 and 1,000,000 lines, the lines
// per second of a 10,000-line run in virtual-robot mode (no device write, "ok" made up) and
// against the simulated device over a pseudo-terminal, and the page's memory over three runs of
// a 20,000-line file and one run of a 1,000,000-line file against the simulated device. The page
// is shown, so the log is laid out as a user would see it.
//
// Memory is the process's resident size after each step, with the heap's free pages handed back
// first (malloc_trim), so that it shows what the page holds rather than what the allocator kept.
//   bench_gcodepage [--quick]    --quick leaves out the 1,000,000-line run
#include "core/qserial.h"
#include "scripting/gcodewidget.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <memory>

namespace {

QString writeProgram(const TempAppDir& dir, const QString& name, int lines)
{
    QFile file(dir.dataPath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    QByteArray text;
    for (int i = 0; i < lines; ++i) {
        text += QByteArray("G01 X") + QByteArray::number(i % 200) + ".00 Y"
            + QByteArray::number((i * 7) % 150) + ".00 Z50.00 F2000\r\n";
        if (text.size() > (1 << 20)) {
            file.write(text);
            text.clear();
        }
    }
    file.write(text);
    return dir.dataPath(name);
}

// The resident size and its peak, in MB, from the kernel's account of this process.
struct Memory {
    double rss = 0;
    double peak = 0;
};

Memory memory()
{
    malloc_trim(0);
    Memory m;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() >= 2 && f.at(0) == "VmRSS:")
            m.rss = f.at(1).toDouble() / 1024;
        else if (f.size() >= 2 && f.at(0) == "VmHWM:")
            m.peak = f.at(1).toDouble() / 1024;
    }
    return m;
}

// Runs the listed program; answers lines per second, or -1 when not every line went out.
// The simulated device lives in this process and keeps the lines it received: they are
// dropped as the run goes, so that the figures are the page's.
double run(GcodeWidget& page, int lines, SimDevice* device)
{
    int sent = 0;
    const QMetaObject::Connection counting
        = QObject::connect(&g_QSerial, &QSerial::sigMessage, [&sent](int type, const QString&) {
              if (type == SerialSent)
                  ++sent;
          });
    QTimer drop;
    if (device) {
        QObject::connect(&drop, &QTimer::timeout, [device] { device->clearReceived(); });
        drop.start(200);
    }
    QElapsedTimer clock;
    clock.start();
    page.form()->btnStart->click();
    const qint64 ms = qMax<qint64>(1, clock.elapsed());
    QObject::disconnect(counting);
    if (sent != lines)
        return -1;
    return lines * 1000.0 / ms;
}

double runRate(const QString& path, int lines, SimDevice* device)
{
    GcodeWidget page;
    page.resize(1000, 700);
    page.show();
    page.setFile(path);
    return run(page, lines, device);
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    // Each figure as it comes: the long run takes a while.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    TempAppDir dir;
    if (!dir.isValid())
        return 1;

    const Memory start = memory();
    std::printf("memory at start: %.0f MB\n", start.rss);
    for (const int listed : { 100000, 1000000 }) {
        const QString big = writeProgram(dir, QStringLiteral("list%1.gcode").arg(listed), listed);
        GcodeWidget page;
        page.resize(1000, 700);
        page.show();
        QElapsedTimer clock;
        clock.start();
        page.setFile(big);
        const qint64 ms = clock.elapsed();
        if (page.form()->listWidgetGCode->count() != listed)
            return 1;
        const Memory listedMemory = memory();
        std::printf("list a %d-line file (%.0f MB): %lld ms, resident %.0f MB, peak %.0f MB\n",
            listed, QFileInfo(big).size() / 1048576.0, static_cast<long long>(ms),
            listedMemory.rss, listedMemory.peak);
        QFile::remove(big);
    }

    SimDevice device;
    if (!device.start())
        return 1;
    qputenv("ROVANA_EXTRA_PORTS", device.portPath().toUtf8());
    g_QSerial.init();
    QSerial::timing().settleMs = 0;
    if (!g_QSerial.open(device.portPath(), 115200))
        return 1;

    const int rateLines = 10000;
    const QString program = writeProgram(dir, QStringLiteral("run.gcode"), rateLines);
    g_QSerial.startModbus(QStringLiteral("127.0.0.1"), 0, 1, 1, 1, 1);
    const double virtualRate = runRate(program, rateLines, nullptr);
    g_QSerial.startModbus(QString(), 0, 1, 0, 1, 1);
    std::printf("run %d lines, virtual robot: %.0f lines/s\n", rateLines, virtualRate);
    const double deviceRate = runRate(program, rateLines, &device);
    std::printf("run %d lines, simulated device: %.0f lines/s\n", rateLines, deviceRate);
    bool ok = virtualRate > 0 && deviceRate > 0;
    device.clearReceived();

    // One page, as a user keeps it: the same file run three times, then a long job.
    GcodeWidget page;
    page.resize(1000, 700);
    page.show();
    const int repeated = 20000;
    page.setFile(writeProgram(dir, QStringLiteral("repeat.gcode"), repeated));
    const Memory before = memory();
    std::printf("page with a %d-line file listed: resident %.0f MB\n", repeated, before.rss);
    for (int i = 1; i <= 3; ++i) {
        const double rate = run(page, repeated, &device);
        device.clearReceived();
        const Memory after = memory();
        std::printf("after run %d of %d lines: resident %.0f MB (%+.1f MB since listed), log "
                    "%d entries, %.0f lines/s\n",
            i, repeated, after.rss, after.rss - before.rss,
            page.form()->textBrowserResult->document()->blockCount(), rate);
        ok = ok && rate > 0;
    }
    if (!quick) {
        const int longJob = 1000000;
        page.form()->btnClear->click();
        page.setFile(writeProgram(dir, QStringLiteral("long.gcode"), longJob));
        const Memory listedLong = memory();
        std::printf("page with a %d-line file listed: resident %.0f MB\n", longJob, listedLong.rss);
        const double rate = run(page, longJob, &device);
        device.clearReceived();
        const Memory after = memory();
        std::printf("after the %d-line run: resident %.0f MB (%+.1f MB since listed), log %d "
                    "entries, %.0f lines/s, peak %.0f MB\n",
            longJob, after.rss, after.rss - listedLong.rss,
            page.form()->textBrowserResult->document()->blockCount(), rate, after.peak);
        ok = ok && rate > 0;
    }

    g_QSerial.close();
    g_QSerial.shutdown();
    return ok ? 0 : 1;
}
