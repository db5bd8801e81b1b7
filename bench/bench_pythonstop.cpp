// How long the Python page takes to wind a script down after STOP, against the simulated arm as
// rovana-devsim runs it (moves at an arm's pace): from STOP (the stop request, then "%", as the
// main window sends them) to the Stop button giving way to Run, to the page taking a Run as a
// new run, and from a Run clicked at once to the next run's first line at the arm. Three kinds
// of script: one waiting for a move's "ok", one in a long sleep, one computing without a device
// call. Run on a display as a user has it: xvfb-run -a build/bench/bench_pythonstop
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "scripting/codeeditor.h"
#include "scripting/pythonprogram.h"
#include "scripting/xpythonthread.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

bool pumpUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return done();
}

struct Figures {
    std::vector<qint64> buttonBack; // STOP -> Run shown in Stop's place
    std::vector<qint64> idle; // STOP -> a Run starts a new run
    std::vector<qint64> nextLine; // STOP -> the next run's first line at the arm
};

void print(const char* title, std::vector<qint64> ms)
{
    if (ms.empty()) {
        std::printf("  %-40s none\n", title);
        return;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("  %-40s min %5lld  median %5lld  max %5lld ms\n", title,
        static_cast<long long>(ms.front()), static_cast<long long>(ms[ms.size() / 2]),
        static_cast<long long>(ms.back()));
}

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TempAppDir dir(TempAppDir::ShippedResources);
    if (!g_SysConfig.load()) {
        std::fprintf(stderr, "the shipped settings did not load\n");
        return 1;
    }
    SimDevice arm;
    if (!arm.start() || !arm.setUpAsStandalone()) {
        std::fprintf(
            stderr, "the simulated arm did not start: %s\n", qPrintable(arm.errorString()));
        return 1;
    }
    qputenv("ROVANA_EXTRA_PORTS", arm.portPath().toUtf8());
    g_QSerial.init();
    if (!g_QSerial.open(arm.portPath(), 115200)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(arm.portPath()));
        return 1;
    }
    // Identified as the window identifies the device on a port it opened, so that STOP is
    // followed by its marker, as a user has it.
    QByteArray identity;
    if (!g_QSerial.probe(arm.portPath(), identity)) {
        std::fprintf(stderr, "the simulated arm did not answer the probe\n");
        return 1;
    }
    pumpUntil([] { return false; }, 300);

    Pythonprogram page;
    page.resize(1200, 700);
    page.show();
    auto* run = page.findChild<QToolButton*>(QStringLiteral("BtnRun"));
    auto* stop = page.findChild<QToolButton*>(QStringLiteral("BtnStop"));

    const QString head
        = QStringLiteral("from kelvary import *\nfrom time import sleep\napi=Kelvary()\n");
    const struct {
        const char* title;
        QString script;
        int stopAfterMs;
    } kinds[] = {
        { "waiting for a move's ok",
            head
                + "while True:\n    api.move_joints(30, 10, -10, 0, 20, 0, speed=800)\n"
                  "    api.move_joints(-30, 10, -10, 0, -20, 0, speed=800)\n",
            1500 },
        { "in a long sleep", head + "api.move_joints(5, 0, 0, 0, 0, 0)\nsleep(15)\n", 800 },
        { "computing, no device call", QStringLiteral("while True:\n    pass\n"), 800 },
    };
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 10;
    std::printf(
        "Python page against the simulated arm, platform %s, %d rounds each: from STOP to\n",
        qPrintable(QGuiApplication::platformName()), rounds);
    for (const auto& kind : kinds) {
        Figures f;
        for (int i = 0; i < rounds; ++i) {
            page.editor()->setPlainText(kind.script);
            run->click();
            if (!pumpUntil([&] { return page.scriptThread()->isRunning(); }, 10000)) {
                std::fprintf(stderr, "the script did not start\n");
                return 1;
            }
            pumpUntil([] { return false; }, kind.stopAfterMs);
            QElapsedTimer clock;
            clock.start();
            // The main window's STOP.
            page.stopScript();
            g_QSerial.send(QStringLiteral("%"));
            bool back = false;
            while (clock.elapsed() < 20000 && (page.isRunning() || !back)) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                if (!back && run->isVisible() && !stop->isVisible()) {
                    back = true;
                    f.buttonBack.push_back(clock.elapsed());
                }
            }
            if (page.isRunning()) {
                std::fprintf(stderr, "the script did not end within 20 s\n");
                return 1;
            }
            f.idle.push_back(clock.elapsed());
            // A Run clicked at once: a small script whose first line goes to the arm.
            const int before = arm.receivedLines().size();
            page.editor()->setPlainText(head + "api.send('G4 P0')\n");
            run->click();
            // The run's own line, not the stop's marker.
            if (pumpUntil([&] { return arm.receivedLines().mid(before).contains("G4 P0"); },
                    20000))
                f.nextLine.push_back(clock.elapsed());
            pumpUntil([&] { return !page.isRunning(); }, 20000);
        }
        std::printf("%s:\n", kind.title);
        print("Stop gives way to Run", f.buttonBack);
        print("the page takes a Run as a new run", f.idle);
        print("the next run's first line at the arm", f.nextLine);
        std::fflush(stdout);
    }
    g_QSerial.close();
    g_QSerial.shutdown();
    return 0;
}
