// Status queries that the simulated arm (motion on, real time) receives in the 3 s after a
// block script of three moves, and in the 3 s in which another page moves the arm and asks
// for its status every 500 ms (6 queries of its own) after that script.
#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "scripting/qscriptthread.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"

namespace {

constexpr int kWindowMs = 3000;

void pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

int queries(const SimDevice& device)
{
    return device.receivedLines().count(g_SysConfig.getGcodeQuery().toUtf8());
}

// Runs a block script of three joint moves (about 1.2 s of motion); false when it failed.
bool runScript(TempAppDir& dir)
{
    const QString body
        = QStringLiteral("from BlocklyCallBack import *\nimport time\ntime.sleep(0.01)\n"
                         "sendMessage('M21 G90 G00 X10 Y0 Z0 A0 B0 C0 F2000')\n"
                         "sendMessage('M21 G90 G00 X20 Y0 Z0 A0 B0 C0 F2000')\n"
                         "sendMessage('M21 G90 G00 X0 Y0 Z0 A0 B0 C0 F2000')\n");
    dir.writeFile(QStringLiteral("benchpoll.py"), body.toUtf8());
    QScriptThread thread;
    bool done = false;
    QObject::connect(&thread, &QScriptThread::sigScriptResult, &thread,
        [&](const QString& text) { done = done || text.endsWith(QStringLiteral(" done!\r\n")); });
    QElapsedTimer timer;
    timer.start();
    thread.start(dir.path() + QStringLiteral("/benchpoll.py"));
    while (!done && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TempAppDir dir(TempAppDir::ShippedResources);
    if (!g_SysConfig.load()) {
        std::fprintf(stderr, "the shipped settings did not load\n");
        return 1;
    }
    g_QSerial.init();
    SimDevice device;
    if (!device.start() || !device.setMotion(true)) {
        std::fprintf(
            stderr, "cannot start the simulated arm: %s\n", qPrintable(device.errorString()));
        return 1;
    }
    qputenv("ROVANA_EXTRA_PORTS", device.portPath().toUtf8());
    if (!g_QSerial.open(device.portPath(), 115200))
        return 1;
    pump(100);
    device.clearReceived();

    if (!runScript(dir)) {
        std::fprintf(stderr, "the block script did not end\n");
        return 1;
    }
    const int before = queries(device);
    pump(kWindowMs);
    const int afterScript = queries(device) - before;

    // The arm is idle again; another page moves it and asks for the status on its own.
    pump(1500);
    device.clearReceived();
    g_QSerial.send(QStringLiteral("M21 G90 G00 X60 Y0 Z0 A0 B0 C0 F2000"));
    for (int i = 0; i < 6; ++i) {
        g_QSerial.send(g_SysConfig.getGcodeQuery());
        pump(kWindowMs / 6);
    }
    const int duringOtherPage = queries(device);
    g_QSerial.close();

    std::printf(
        "status queries in %d ms after a three-move block script: %d\n", kWindowMs, afterScript);
    std::printf("status queries in %d ms while another page moves the arm and asks 6 times: %d\n",
        kWindowMs, duringOtherPage);
    return 0;
}
