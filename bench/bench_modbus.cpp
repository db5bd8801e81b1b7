// Starts the virtual robot on a free loopback port and lets one libmodbus client read the six
// joints (12 holding registers) back to back for a fixed time; prints reads per second.
// Usage: bench_modbus [seconds]
#include "modbus/modbusthread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QThread>

#include <modbus.h>

#include <atomic>
#include <cstdio>
#include <thread>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? QByteArray(argv[1]).toDouble() : 3.0;

    quint16 port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    ModbusThread mb;
    if (!mb.startServer("127.0.0.1", port, 1, 1, 100, 1)) {
        std::fprintf(stderr, "server did not start on port %u\n", port);
        return 1;
    }
    mb.mirrorCommand("M21 G90 X10 Y20 Z30 A40 B50 C60\n");

    std::atomic<bool> done { false };
    std::atomic<long> reads { 0 }, failures { 0 };
    double elapsedSec = 0;
    std::thread client([&] {
        modbus_t* ctx = modbus_new_tcp("127.0.0.1", port);
        modbus_set_slave(ctx, 1);
        if (modbus_connect(ctx) != 0) {
            failures = -1;
            done = true;
            modbus_free(ctx);
            QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
            return;
        }
        uint16_t regs[12];
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < qint64(seconds * 1000)) {
            if (modbus_read_registers(ctx, 10000, 12, regs) == 12)
                ++reads;
            else
                ++failures;
        }
        elapsedSec = t.elapsed() / 1000.0;
        modbus_close(ctx);
        modbus_free(ctx);
        done = true;
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    // The server answers on this thread, in its ordinary event loop.
    if (!done)
        app.exec();
    client.join();
    mb.stopServer();
    mb.wait();

    if (failures < 0) {
        std::fprintf(stderr, "client could not connect\n");
        return 1;
    }
    std::printf("modbus: %ld reads of 12 holding registers in %.2f s, %.0f reads/s, %ld failed\n",
        reads.load(), elapsedSec, reads.load() / elapsedSec, failures.load());
    return 0;
}
