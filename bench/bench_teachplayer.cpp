// The teaching player streaming a program of 300 rows (or the count given), every third row
// with a trigger line, against the simulated arm over a pseudo-terminal (each line answered
// "ok" at once) and in virtual-robot mode (no device write, "ok" made up): the lines the link
// sent per second from the click on Run until the player stopped. The player sends one step
// per tick of its timer, so the figure is the pace a user sees, and it drops when a step or
// the wait for its answer takes longer than the tick.
//   bench_teachplayer [rows]
#include "core/machineregistry.h"
#include "core/qarm.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "panels/xmlpanel.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

TeachPoint row(int i)
{
    TeachPoint p;
    p.name = QStringLiteral("p%1").arg(i);
    for (int a = 0; a < 6; ++a)
        p.values[a] = float((i * 7 + a * 13) % 170);
    p.values[6] = 2000;
    p.values[7] = 0;
    p.trigger = i % 3 ? QStringLiteral("None") : QStringLiteral("Gripper");
    p.triggerValue = i % 3 ? QString() : QStringLiteral("On");
    p.accessory = QStringLiteral("None");
    return p;
}

struct Rate {
    int lines = 0;
    qint64 ms = 0;
    double perSecond() const { return ms > 0 ? lines * 1000.0 / double(ms) : 0; }
};

// Runs the page's program once and counts the lines the link sent until the player stopped.
Rate play(WndTeach& page, SimDevice* device)
{
    Rate rate;
    const QMetaObject::Connection counting
        = QObject::connect(&g_QSerial, &QSerial::sigMessage, [&rate](int type, const QString&) {
              if (type == SerialSent)
                  ++rate.lines;
          });
    // The simulated arm keeps what it received: dropped as the run goes.
    QTimer drop;
    if (device) {
        QObject::connect(&drop, &QTimer::timeout, [device] { device->clearReceived(); });
        drop.start(200);
    }
    QElapsedTimer clock;
    clock.start();
    // Run's repeat loop returns once the run is under way or over; the player stops by itself
    // after the last row.
    page.form()->BtnRun->click();
    while (page.isRunning() && clock.elapsed() < 600000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    rate.ms = clock.elapsed();
    QObject::disconnect(counting);
    return rate;
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 300;
    TempAppDir dir(TempAppDir::ShippedResources);
    if (!dir.isValid() || !g_SysConfig.load())
        return 1;
    g_MachineRegistry.load();
    g_MachineRegistry.setCurrentName(QStringLiteral("Kelvary"));
    auto* arm = qobject_cast<QArm*>(g_MachineRegistry.currentMachine());
    if (!arm || rows <= 0)
        return 1;
    g_QSerial.init();

    int status = 0;
    {
        // The panel goes before the page, whose layout holds it while shown.
        auto panel = std::make_unique<XmlPanel>();
        panel->loadPanelFile(arm->angleXmlPath());
        auto page = std::make_unique<WndTeach>();
        page->setXmlPanel(panel.get());
        page->resize(1135 + 300, 720);
        page->show();
        for (int i = 0; i < rows; ++i)
            page->appendRow(row(i));
        QApplication::processEvents();
        const int expected = rows + (rows + 2) / 3;

        SimDevice device;
        if (!device.start()) {
            std::fprintf(stderr, "cannot start the simulated arm: %s\n",
                qPrintable(device.errorString()));
            return 1;
        }
        qputenv("ROVANA_EXTRA_PORTS", device.portPath().toUtf8());
        if (!g_QSerial.open(device.portPath(), 115200))
            return 1;
        const Rate sim = play(*page, &device);
        g_QSerial.startModbus(QStringLiteral("127.0.0.1"), 0, 1, 1, 1, 1);
        const Rate virt = play(*page, nullptr);
        g_QSerial.startModbus(QString(), 0, 1, 0, 1, 1);
        g_QSerial.close();

        std::printf("%d rows, %d lines a run; the player's tick %d ms\n", rows, expected, 10);
        std::printf("simulated arm : %6d lines in %6lld ms, %7.1f lines/s\n", sim.lines,
            static_cast<long long>(sim.ms), sim.perSecond());
        std::printf("virtual robot : %6d lines in %6lld ms, %7.1f lines/s\n", virt.lines,
            static_cast<long long>(virt.ms), virt.perSecond());
        // The link also sends the status query after a run.
        if (sim.lines < expected || virt.lines < expected) {
            std::fprintf(stderr, "a run sent fewer lines than the program holds\n");
            status = 1;
        }
        panel.reset();
        page.reset();
    }
    g_QSerial.shutdown();
    return status;
}
