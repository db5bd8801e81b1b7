// The Python page's figures: the time from Run to the first line at the link in virtual-robot
// mode (interpreter start included), the resident memory after 100 consecutive runs, and the
// time to open a 10,000-line script in the highlighted editor.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QToolButton>

#include <cstdio>

#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "scripting/codeeditor.h"
#include "scripting/pythonprogram.h"
#include "tests/support/tempappdir.h"

namespace {

// Scans the kernel's status text for this process and takes the number after the six characters of
// "VmRSS:", so "VmRSS:   51234 kB" gives 51234. Returns -1 when the file can't be opened or has no
// such line.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Pumps the event loop rather than sleeping, so signals queued for the main thread are still
// delivered while a script runs. Gives up after 30 seconds; false means the page is still running.
bool waitForEnd(Pythonprogram& page)
{
    QElapsedTimer clock;
    clock.start();
    while (page.isRunning() && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return !page.isRunning();
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication, which picks its platform plugin while it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TempAppDir dir(TempAppDir::ShippedResources);
    if (!g_SysConfig.load()) {
        std::fprintf(stderr, "the shipped settings did not load\n");
        return 1;
    }
    g_QSerial.init();
    // Listening on port 0 lets the system choose a free port. The probe is closed again before the
    // number is used, so it is not the probe that answers there.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    g_QSerial.startModbus(QStringLiteral("127.0.0.1"), port, 1, 1, 50, 1);

    Pythonprogram page;
    page.show();
    QElapsedTimer clock;
    qint64 firstLineMs = -1;
    // Keeps only the first sent line of a run: later ones find firstLineMs no longer negative. The
    // lambda holds references to locals of main, clock and firstLineMs.
    QObject::connect(&g_QSerial, &QSerial::sigMessage, &page, [&](int type, const QString&) {
        if (type == SerialSent && firstLineMs < 0)
            firstLineMs = clock.elapsed();
    });
    const QString script
        = QStringLiteral("from kelvary import "
                         "*\napi=Kelvary()\napi.home_simultaneous()\napi.move_to(200, 0, 150)\n");
    page.editor()->setPlainText(script);

    // Run to the first line, averaged over a few runs.
    const int startRuns = 10;
    qint64 total = 0;
    for (int i = 0; i < startRuns; ++i) {
        // Back to -1 for each run; otherwise the previous run's time would stay and hide a run
        // that sent nothing.
        firstLineMs = -1;
        clock.start();
        page.runCode(script);
        if (!waitForEnd(page) || firstLineMs < 0) {
            std::fprintf(stderr, "run %d did not reach the link\n", i);
            return 1;
        }
        total += firstLineMs;
    }
    std::printf("run to first line (virtual robot): %.1f ms (mean of %d)\n",
        double(total) / startRuns, startRuns);

    // Read after the ten timed runs, so what the first run loads once is already in the baseline
    // and not counted as growth.
    const long before = residentKb();
    for (int i = 0; i < 100; ++i) {
        page.runCode(script);
        if (!waitForEnd(page)) {
            std::fprintf(stderr, "run %d did not end\n", i);
            return 1;
        }
    }
    const long after = residentKb();
    std::printf("resident memory: %ld kB before, %ld kB after 100 runs (%+ld kB)\n", before, after,
        after - before);

    // The first argument cycles through 0 to 299 while the trailing number keeps each line
    // distinct: i = 301 gives move_to(1, ...) and 301.
    QString big;
    for (int i = 0; i < 10000; ++i)
        big += QStringLiteral("api.move_to(%1, 0, 150, 0, 0, 0, speed=2000)  # \"line\" /* %2 */\n")
                   .arg(i % 300)
                   .arg(i);
    const QString path = dir.dataPath(QStringLiteral("big.py"));
    dir.writeFile(QStringLiteral("data/big.py"), big.toUtf8());
    // Started after the file is written, so only the loading and the events it leaves pending are
    // timed.
    clock.start();
    page.loadFile(path);
    QCoreApplication::processEvents();
    std::printf("open a 10,000-line script in the highlighted editor: %lld ms\n",
        static_cast<long long>(clock.elapsed()));

    g_QSerial.startModbus(QStringLiteral("127.0.0.1"), 0, 1, 0, 50, 1);
    g_QSerial.shutdown();
    return 0;
}
