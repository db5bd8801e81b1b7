// Paced lines per second through the block bridge (sendMessage in a block script run), in
// virtual-robot mode and against the simulated arm, next to the same count of
// QSerial::sendAndWait round trips on the simulated arm.
#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>

#include <cstdio>

#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "scripting/qscriptthread.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"

namespace {

// Sends the same number of lines by two routes and compares their rates. pacedRate lets a
// generated Python script send them and counts what g_QSerial reports as sent, while roundTripRate
// calls sendAndWait directly and waits for each reply. main measures the script once after the
// first startModbus call and again once the simulated device is open, then takes the round trips
// on that same link. A rate of 0 stands for a failed measurement throughout, and one such rate is
// enough for exit code 1.
constexpr int kLines = 1000;

// Lines per second of one block run that sends kLines paced lines; 0 when the run failed.
double pacedRate(TempAppDir& dir)
{
    const QString body = QStringLiteral("from BlocklyCallBack import *\nimport time\n"
                                        "time.sleep(0.01)\nfor i in range(%1):\n"
                                        "    sendMessage('G0 X1')\n")
                             .arg(kLines);
    dir.writeFile(QStringLiteral("benchblock.py"), body.toUtf8());
    QScriptThread thread;
    QStringList log;
    bool done = false;
    QObject::connect(&thread, &QScriptThread::sigScriptResult, &thread,
        [&](const QString& text) {
            log << text;
            // Once a message with this ending has arrived, done stays true whatever text follows,
            // which ends the wait loop below.
            done = done || text.endsWith(QStringLiteral(" done!\r\n"));
        },
        Qt::DirectConnection);
    int sent = 0;
    QMetaObject::Connection counter = QObject::connect(&g_QSerial, &QSerial::sigMessage,
        [&](int type, const QString& line) {
            // The exact text is compared, so other traffic sent during the run does not count
            // towards kLines.
            if (type == SerialSent && line == QLatin1String("G0 X1"))
                ++sent;
        });
    QElapsedTimer timer;
    timer.start();
    thread.start(dir.path() + QStringLiteral("/benchblock.py"));
    // Pumps events while the script runs. A script that has not reported its end after 120 s drops
    // out here and is then judged by the number of lines sent.
    while (!done && timer.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const qint64 ms = timer.elapsed();
    QObject::disconnect(counter);
    // A partial run would give a misleading rate, so a count other than exactly kLines prints the
    // script's log and returns 0.
    if (sent != kLines) {
        std::fprintf(stderr, "sent %d of %d lines: %s\n", sent, kLines,
            qPrintable(log.join(QLatin1Char('|'))));
        return 0;
    }
    // The time includes starting the script and its 10 ms sleep. For example, 1000 lines in 500 ms
    // give 2000 lines/s.
    return kLines * 1000.0 / ms;
}

double roundTripRate()
{
    QByteArray reply;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kLines; ++i) {
        // One failed exchange voids the whole figure, since the rate assumes that all kLines trips
        // took place.
        if (!g_QSerial.sendAndWait(QStringLiteral("G0 X1"), reply, 3000, "ok"))
            return 0;
    }
    return kLines * 1000.0 / timer.elapsed();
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

    // Listening on port 0 lets the system pick a free port. Closing the server at once releases
    // that number for the startModbus call.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    g_QSerial.startModbus(QStringLiteral("127.0.0.1"), port, 1, 1, 50, 1);
    const double virtualRate = pacedRate(dir);
    g_QSerial.startModbus(QStringLiteral("127.0.0.1"), 0, 1, 0, 50, 1);

    SimDevice device;
    if (!device.start()) {
        std::fprintf(stderr, "cannot start the simulated arm: %s\n",
            qPrintable(device.errorString()));
        return 1;
    }
    qputenv("ROVANA_EXTRA_PORTS", device.portPath().toUtf8());
    if (!g_QSerial.open(device.portPath(), 115200))
        return 1;
    const double simRate = pacedRate(dir);
    const double tripRate = roundTripRate();
    g_QSerial.close();

    std::printf("%d lines each\n", kLines);
    std::printf("sendMessage, virtual robot : %10.1f lines/s\n", virtualRate);
    std::printf("sendMessage, simulated arm : %10.1f lines/s\n", simRate);
    std::printf("sendAndWait, simulated arm : %10.1f round trips/s\n", tripRate);
    // A ratio above 1 means that the script's lines went out faster than the round trips: 2000
    // against 1000 prints 2.000. The check on tripRate avoids dividing by zero after a failed
    // measurement.
    std::printf("ratio paced/sendAndWait    : %10.3f (virtual robot %.3f)\n",
        tripRate > 0 ? simRate / tripRate : 0.0, tripRate > 0 ? virtualRate / tripRate : 0.0);
    return virtualRate > 0 && simRate > 0 && tripRate > 0 ? 0 : 1;
}
