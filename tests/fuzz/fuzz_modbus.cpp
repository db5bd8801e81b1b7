// Modbus TCP frames through the virtual robot's server: each input arrives as bytes on a
// connection of its own; afterwards a valid request on a fresh connection is answered, and the
// mirror still moves the joints whatever the input wrote into their registers.
#include "tests/fuzz/fuzzharness.h"

#include "modbus/modbusthread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstring>
#include <functional>

namespace {

constexpr quint16 kJointBase = 10000;
constexpr int kWaitMs = 3000;

// Pumps events until done answers true; false when the time ran out first.
bool pumpUntil(const std::function<bool()>& done, int ms = kWaitMs)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct Server {
    ModbusThread mb;
    quint16 port = 0;
    bool started = false;

    Server()
    {
        // A free loopback port: other runs share this machine.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        // Speed 0 and a coarse step: the walk to each target takes a few register writes.
        started = mb.startServer(QStringLiteral("127.0.0.1"), port, 1, 1, 0, 10);
    }
};

Server* g_server = nullptr;

Server& server()
{
    fuzzAppDir();
    if (!g_server) {
        g_server = new Server();
        atFuzzStop([] {
            g_server->mb.stopServer();
            g_server->mb.wait();
            delete g_server;
            g_server = nullptr;
        });
    }
    return *g_server;
}

bool connectTo(QTcpSocket& socket, quint16 port)
{
    socket.connectToHost(QHostAddress::LocalHost, port);
    return pumpUntil([&socket] { return socket.state() == QAbstractSocket::ConnectedState; });
}

// The twelve joint registers read on a fresh connection; false with the reason in failure.
bool readJoints(quint16 port, quint16 transaction, float joints[6], QString& failure)
{
    QTcpSocket socket;
    if (!connectTo(socket, port)) {
        failure = QStringLiteral("a fresh connection was not accepted");
        return false;
    }
    const char request[] = { char(transaction >> 8), char(transaction & 0xFF), 0, 0, 0, 6, 1, 3,
        char(kJointBase >> 8), char(kJointBase & 0xFF), 0, 12 };
    socket.write(request, sizeof request);
    QByteArray reply;
    const int expected = 9 + 24;
    pumpUntil([&] {
        reply += socket.readAll();
        return reply.size() >= expected || socket.state() != QAbstractSocket::ConnectedState;
    });
    socket.abort();
    const QByteArray head(request, 4);
    if (reply.size() != expected || !reply.startsWith(head) || reply.at(5) != 27 || reply.at(6) != 1
        || reply.at(7) != 3 || reply.at(8) != 24) {
        failure = QStringLiteral("a valid read of the joints was answered with %1")
                      .arg(QString::fromLatin1(reply.toHex(' ')));
        return false;
    }
    for (int k = 0; k < 6; ++k) {
        const auto word = [&reply](int i) {
            return quint32(quint8(reply.at(9 + 2 * i))) << 8 | quint8(reply.at(10 + 2 * i));
        };
        const quint32 bits = word(2 * k) | word(2 * k + 1) << 16;
        std::memcpy(&joints[k], &bits, sizeof bits);
    }
    return true;
}

}

bool fuzzModbus(const QByteArray& input, QString& failure)
{
    Server& s = server();
    if (!s.started) {
        failure = QStringLiteral("the server did not start");
        return false;
    }
    {
        QTcpSocket fuzz;
        if (!connectTo(fuzz, s.port)) {
            failure = QStringLiteral("the input's connection was not accepted");
            return false;
        }
        fuzz.write(input);
        pumpUntil([&fuzz] { return fuzz.bytesToWrite() == 0; });
        // The server reads on this thread: a few rounds of events let it take the input in.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        fuzz.abort();
    }

    // Whatever the input wrote into the joints (NaN, infinities, huge values), a mirrored
    // move ends on its target. The server must answer a valid read after every input; the
    // move, which waits for the mirror's worker, runs only when the input changed a joint
    // (most inputs write nothing there, and the long runs need their depth). Two targets in
    // turn, so every move moves.
    static int turn = 0;
    static float last[6] = { 0, 0, 0, 0, 0, 0 };
    static bool moved = false;
    {
        float now[6] = {};
        if (!readJoints(s.port, quint16(turn), now, failure))
            return false;
        if (moved && std::memcmp(now, last, sizeof now) == 0)
            return true;
    }
    const bool odd = ++turn % 2;
    const float target[6] = { odd ? 10.f : -20.f, odd ? 20.f : 5.f, odd ? 30.f : 0.f, 0, odd ? 0.f : 15.f,
        odd ? -5.f : 5.f };
    s.mb.mirrorCommand(QStringLiteral("M21 X%1 Y%2 Z%3 A%4 B%5 C%6\n")
                           .arg(target[0])
                           .arg(target[1])
                           .arg(target[2])
                           .arg(target[3])
                           .arg(target[4])
                           .arg(target[5])
                           .toLatin1());
    float joints[6] = {};
    const bool reached = pumpUntil([&] {
        if (!readJoints(s.port, quint16(turn), joints, failure))
            return true;
        for (int k = 0; k < 6; ++k)
            if (joints[k] != target[k])
                return false;
        return true;
    });
    if (!failure.isEmpty())
        return false;
    if (!reached) {
        failure = QStringLiteral("the mirror left the joints at %1 %2 %3 %4 %5 %6")
                      .arg(joints[0])
                      .arg(joints[1])
                      .arg(joints[2])
                      .arg(joints[3])
                      .arg(joints[4])
                      .arg(joints[5]);
        return false;
    }
    std::memcpy(last, target, sizeof last);
    moved = true;
    return true;
}
