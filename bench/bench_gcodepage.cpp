// Prints the time the G-code page needs to list a file of 100,000 lines, and the lines per
// second of a 10,000-line run in virtual-robot mode (no device write, "ok" made up) and against
// the simulated device over a pseudo-terminal. The page is shown, so the log is laid out as a
// user would see it.
#include "core/qserial.h"
#include "scripting/gcodewidget.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTextBrowser>
#include <QToolButton>

#include <cstdio>
#include <memory>

namespace {

QString writeProgram(const TempAppDir& dir, const QString& name, int lines)
{
    QByteArray text;
    text.reserve(lines * 40);
    for (int i = 0; i < lines; ++i)
        text += QByteArray("G01 X") + QByteArray::number(i % 200) + ".00 Y"
            + QByteArray::number((i * 7) % 150) + ".00 Z50.00 F2000\r\n";
    dir.writeFile(QStringLiteral("data/") + name, text);
    return dir.dataPath(name);
}

// Runs the listed program; answers lines per second, or -1 when a line failed.
double runRate(const QString& path, int lines)
{
    GcodeWidget page;
    page.resize(1000, 700);
    page.show();
    page.setFile(path);
    QElapsedTimer clock;
    clock.start();
    page.form()->btnStart->click();
    const qint64 ms = qMax<qint64>(1, clock.elapsed());
    // Two file entries, then one sent and one reply entry per line.
    if (page.form()->textBrowserResult->document()->blockCount() != 2 + 2 * lines)
        return -1;
    return lines * 1000.0 / ms;
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TempAppDir dir;
    if (!dir.isValid())
        return 1;

    const int listed = 100000;
    const QString big = writeProgram(dir, QStringLiteral("big.gcode"), listed);
    {
        GcodeWidget page;
        page.resize(1000, 700);
        page.show();
        QElapsedTimer clock;
        clock.start();
        page.setFile(big);
        const qint64 ms = clock.elapsed();
        if (page.form()->listWidgetGCode->count() != listed)
            return 1;
        std::printf("list a %d-line file: %lld ms\n", listed, static_cast<long long>(ms));
    }

    const int run = 10000;
    const QString program = writeProgram(dir, QStringLiteral("run.gcode"), run);
    SimDevice device;
    if (!device.start())
        return 1;
    qputenv("ROVANA_EXTRA_PORTS", device.portPath().toUtf8());
    g_QSerial.init();
    QSerial::timing().settleMs = 0;
    if (!g_QSerial.open(device.portPath(), 115200))
        return 1;

    g_QSerial.startModbus(QStringLiteral("127.0.0.1"), 0, 1, 1, 1, 1);
    const double virtualRate = runRate(program, run);
    g_QSerial.startModbus(QString(), 0, 1, 0, 1, 1);
    std::printf("run %d lines, virtual robot: %.0f lines/s\n", run, virtualRate);

    const double deviceRate = runRate(program, run);
    std::printf("run %d lines, simulated device: %.0f lines/s (device received %d)\n", run,
        deviceRate, int(device.receivedLines().size()));

    g_QSerial.close();
    g_QSerial.shutdown();
    return virtualRate > 0 && deviceRate > 0 ? 0 : 1;
}
