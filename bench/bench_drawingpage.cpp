// The drawing page's run against the simulated arm over a pseudo-terminal, the arm answering
// every line with "ok" at once: for each shipped sample, the time from the click on Run to the
// first line at the device (the conversion of the canvas and the first tick), and the lines per
// second of the whole run, at the shipped pen speed and with the pacing out of the way.
#include "core/machineregistry.h"
#include "core/qarm6.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "drawing/drawingpanel.h"
#include "drawing/drawingpanelform.h"
#include "drawing/graphicsview.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Runs the event loop in steps of a millisecond until done() or the bound; false at the bound.
bool waitFor(const std::function<bool()>& done, qint64 boundMs)
{
    QElapsedTimer bound;
    bound.start();
    while (!done()) {
        if (bound.elapsed() > boundMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

struct RunFigures {
    double firstLineMs = 0;
    int lines = 0;
    double linesPerSecond = 0;
    bool ok = false;
};

RunFigures run(drawingpanel& page, SimDevice& device, QArm6* arm, int* sent)
{
    RunFigures f;
    GraphicsView* view = page.graphicsView();
    bool started = false; // the 3 s start delay is skipped, the pacing kept
    view->setClock([&] { return QDateTime::currentDateTime().addMSecs(started ? 3100 : 0); });
    arm->SwitchState(ArmIdle);
    device.clearReceived();
    *sent = 0;
    QElapsedTimer clock;
    clock.start();
    page.form()->BtnRun->click();
    started = true;
    if (!waitFor([&] { return !device.receivedLines().isEmpty(); }, 30000))
        return f;
    f.firstLineMs = clock.nsecsElapsed() / 1e6;
    if (!waitFor([&] { return !view->isRunning(); }, 600000)
        || !waitFor([&] { return device.receivedLines().size() >= *sent; }, 10000))
        return f;
    const double lastMs = clock.nsecsElapsed() / 1e6;
    f.lines = device.receivedLines().size();
    f.linesPerSecond = (f.lines - 1) * 1000.0 / (lastMs - f.firstLineMs);
    f.ok = f.lines == view->points().size() + 1;
    return f;
}

bool setDrawSpeed(TempAppDir& app, const QString& from, const QString& to)
{
    return app.replaceInFile(QStringLiteral("res/config.xml"),
               { { QStringLiteral("<speed>%1</speed>").arg(from),
                   QStringLiteral("<speed>%1</speed>").arg(to) } })
        && g_SysConfig.load();
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TempAppDir dir(TempAppDir::ShippedResources);
    if (!dir.isValid() || !g_SysConfig.load()) {
        std::fprintf(stderr, "no app folder\n");
        return 1;
    }
    g_MachineRegistry.load();
    g_MachineRegistry.setCurrentName(QStringLiteral("Kelvary"));
    auto* arm = qobject_cast<QArm6*>(g_MachineRegistry.currentMachine());
    if (!arm)
        return 1;
    arm->SwitchRunMode(ArmCartesianMode);

    // The device answers "ok" from its table at once; without the motion model no point lies
    // out of reach.
    SimDevice device(SimDevice::Kelvary);
    if (!device.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(device.errorString()));
        return 1;
    }
    qputenv("ROVANA_EXTRA_PORTS", device.portPath().toUtf8());
    g_QSerial.init();
    if (!g_QSerial.open(device.portPath(), 115200))
        return 1;
    // The reply handling of the main window: the arm is free again at the next "ok".
    int sent = 0;
    QObject::connect(&g_QSerial, &QSerial::sigMessage, [&](int type, const QString& text) {
        if (type == SerialReceived)
            arm->onReply(text.trimmed());
        else if (type == SerialSent)
            ++sent;
    });

    drawingpanel page;
    page.show();
    QApplication::processEvents();
    const QSize canvas = page.graphicsView()->size();
    std::printf("canvas %d x %d, %s\n", canvas.width(), canvas.height(),
        "Run to first line / lines per second at pen speed 1 unit/ms (shipped) and 1000");
    const QDir samples(dir.resPath(QStringLiteral("samples/svg")));
    QString speed = QStringLiteral("1.0000"); // as shipped
    for (const QString& name : samples.entryList({ "*.png", "*.jpg", "*.svg" }, QDir::Files)) {
        page.graphicsView()->clearScene();
        page.graphicsView()->insertPicture(samples.filePath(name));
        RunFigures figures[2];
        const QString speeds[2] = { QStringLiteral("1.0000"), QStringLiteral("1000") };
        for (int i = 0; i < 2; ++i) {
            if (!setDrawSpeed(dir, speed, speeds[i]))
                return 1;
            speed = speeds[i];
            figures[i] = run(page, device, arm, &sent);
        }
        std::printf("%-14s %6d lines  first line %7.1f ms  %7.1f lines/s  (pacing off: first "
                    "line %7.1f ms, %7.1f lines/s)%s\n",
            qPrintable(name), figures[0].lines, figures[0].firstLineMs, figures[0].linesPerSecond,
            figures[1].firstLineMs, figures[1].linesPerSecond,
            figures[0].ok && figures[1].ok ? "" : "  INCOMPLETE");
    }
    g_QSerial.close();
    g_QSerial.shutdown();
    return 0;
}
