/*
 * Runs a ModbusThread on real loopback ports and compares what Modbus clients read back with the
 * command lines, output writes and script reads given to it. The server answers through the test
 * thread's event loop, so blocking client calls go to another thread with offThread, while the
 * QTRY macros keep events turning here. Commands are queued for a worker, which is why results are
 * polled instead of read once. A RunningServer ties start, stop and wait to the scope of one test.
 * Floats take two registers: the joints start at 10000, the analog inputs at 1024 and the analog
 * outputs at 1040.
 */
#include "modbus/ik6solver.h"
#include "modbus/modbusthread.h"
#include "tests/support/tempappdir.h"
#include "tests/support/testwaits.h"

#include "mbtestclient.h"

#include <QNetworkInterface>
#include <QTcpSocket>
#include <QtTest>

#include <cmath>
#include <limits>
#include <thread>

// Built before the application object exists, as the serial link's member is.
ModbusThread g_earlyServer;

namespace {

// Digital output n is coil 20000 + n, so output 7 is read back at 20007.
constexpr int kCoilTool = 20000;
// Analog output n starts at register 1040 + 2n: output 0 is the rail value in 1040 and 1041,
// output 3 lies at 1046.
constexpr int kRail = 1040;
constexpr int kJointWaitMs = WaitBoundMs;

// A running server on a free loopback port; stopped and waited for like the serial link does.
struct RunningServer {
    // The fourth argument of startServer is the on/off switch: 1 starts the server here, and tests
    // that switch it off pass 0. The result is kept in started because a constructor cannot report
    // it, so each test checks it before going on.
    explicit RunningServer(int speed = 1000, int step = 10, const QString& ip = "127.0.0.1")
        : port(freeLoopbackPort())
    {
        started = mb.startServer(ip, port, 1, 1, speed, step);
    }
    // Runs on an early return from a failed check too. The stop has to come first: wait() blocks
    // until the worker has ended, and the stop is what tells it to end.
    ~RunningServer()
    {
        mb.stopServer();
        mb.wait();
    }
    ModbusThread mb;
    quint16 port;
    bool started = false;
};

// A script's read fails when the server does not answer within the read's own time-out, which
// a loaded machine may outlast: the read is tried again, up to the bound of the waits.
template <typename Read>
bool answeredWithin(Read read)
{
    // The clock is looked at after a failed attempt, so the read is tried at least once, and the
    // last attempt may run past the bound by one read time-out.
    QElapsedTimer clock;
    clock.start();
    do {
        if (read())
            return true;
    } while (clock.elapsed() < WaitBoundMs);
    return false;
}

// Gives an empty vector when the client cannot connect. jointsNear rejects that by its size, so a
// polling check simply tries again.
QVector<float> readJoints(int port)
{
    return offThread([port] {
        MbClient c(port);
        return c.connect() ? c.joints() : QVector<float>();
    });
}

bool jointsNear(const QVector<float>& got, const QVector<float>& want, float tol = 1e-3f)
{
    if (got.size() != want.size())
        return false;
    // The test is written as "not within tolerance" so that NaN fails: a comparison with NaN is
    // false, and the negation turns that into a mismatch. Asking for a difference above the
    // tolerance would let NaN through.
    for (int k = 0; k < got.size(); ++k)
        if (!(std::fabs(got[k] - want[k]) <= tol))
            return false;
    return true;
}

QString show(const QVector<float>& v)
{
    QStringList parts;
    for (float f : v)
        parts << QString::number(double(f));
    return "(" + parts.join(", ") + ")";
}

// Answers -2 when no connection came about, which keeps that case apart from a coil that reads 0
// or 1.
int readCoil(int port, int address)
{
    return offThread([port, address] {
        MbClient c(port);
        return c.connect() ? c.coil(address) : -2;
    });
}

QVector<quint16> readHolding(int port, int address, int count)
{
    return offThread([port, address, count] {
        MbClient c(port);
        return c.connect() ? c.holding(address, count) : QVector<quint16>();
    });
}

// Turns a failed or short read into NaN, which equals none of the finite values the tests wait
// for, so a failure cannot pass for a real 0.0.
float readFloat(int port, int address)
{
    const QVector<quint16> regs = readHolding(port, address, 2);
    return regs.size() == 2 ? floatFromWords(regs[0], regs[1])
                            : std::numeric_limits<float>::quiet_NaN();
}

// Tells only whether a TCP client gets through to the port; nothing is read or written.
bool canConnect(int port, const char* host = "127.0.0.1")
{
    return offThread([port, host] {
        MbClient c(port, host);
        return c.connect();
    });
}

// A raw Modbus TCP frame: header (transaction 1, protocol 0, length) + unit 1 + pdu.
QByteArray frame(const QByteArray& pdu, quint16 transaction = 1)
{
    QByteArray f;
    // The length field counts the unit byte as well as the pdu: a five-byte read request gives
    // length 6 and a frame of twelve bytes.
    const quint16 length = quint16(pdu.size() + 1);
    // Modbus TCP sends the high byte first, so transaction 0x1234 goes out as 12 34.
    f.append(char(transaction >> 8)).append(char(transaction & 0xFF));
    f.append('\0').append('\0');
    f.append(char(length >> 8)).append(char(length & 0xFF));
    f.append(char(1));
    f.append(pdu);
    return f;
}

// Takes ints because byte values such as 0xC3 do not fit a signed char, and a braced list of char
// would refuse them as narrowing.
QByteArray pdu(std::initializer_list<int> bytes)
{
    QByteArray p;
    for (int b : bytes)
        p.append(char(b));
    return p;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. Most slots build a server of their own, so a
// change in one register map does not reach the next test.
class TestModbusServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void serverBuiltBeforeApplicationServes();
    void mirroredLinesShowInRegisterMap();
    void mirrorFollowsWhatTheWorkerPerformed();
    void scriptIoMeetsClients();
    void readThatTimesOutReportsFailure();
    void secondReadOfSameKindIsRefusedWhileOneWaits();
    void queuedCommandsRunAfterStartOldestDropped();

    void listenAddress_data();
    void listenAddress();
    void stopRefusesClientsAndRestartServesFreshMap();
    void finalStopThenWaitIsPromptEvenMidMove();
    void failedListenIsRetriedByOneTimer();
    void switchingOffCancelsPendingRetry();

    void illegalAddressesGetExceptions();
    void malformedRequests_data();
    void malformedRequests();
    void truncatedFramesLeaveServerServing();
    void thirtyTwoClientsAtOnce();
    void clientWrittenJointValuesCannotStallMoves_data();
    void clientWrittenJointValuesCannotStallMoves();
    void speedZeroStillReachesTarget();

private:
    // The temporary application folder for the whole run. listenAddress empties and reads
    // data/error.log in it.
    TempAppDir m_app;
};

// When this check fails, Qt Test runs none of the other slots.
void TestModbusServer::initTestCase() { QVERIFY(m_app.isValid()); }

// Uses the global server, whose constructor ran before main(), to show that starting, the worker
// and the listening socket work for an object older than the application.
void TestModbusServer::serverBuiltBeforeApplicationServes()
{
    const quint16 port = freeLoopbackPort();
    // The switch is 2 here instead of 1, and the empty address stands for loopback.
    QVERIFY(g_earlyServer.startServer("", port, 1, 2, 1000, 10));
    g_earlyServer.writeDigitalOutput(0, 1);
    QTRY_COMPARE(readCoil(port, kCoilTool), 1);
    g_earlyServer.stopServer();
    // The wait is bounded, so a worker that does not end fails the test instead of hanging it.
    QVERIFY(g_earlyServer.wait(1000));
    QVERIFY(!canConnect(port));
}

void TestModbusServer::mirroredLinesShowInRegisterMap()
{
    // The solver result is global and outlives a single test, so it is cleared before this one
    // begins.
    ik6ClearResult(g_ik6Result);
    RunningServer s;
    QVERIFY(s.started);
    QVERIFY(s.mb.isListening());

    // Every start gives a zeroed map.
    QVERIFY(jointsNear(readJoints(s.port), { 0, 0, 0, 0, 0, 0 }));

    // M21 marks a line of joint angles: X, Y, Z, A, B and C are joints one to six, in the order in
    // which readJoints returns them.
    s.mb.mirrorCommand("M21 G90 G00 X0 Y-35 Z40 A0 B-90 C0 F2000\n");
    QTRY_VERIFY2_WITH_TIMEOUT(jointsNear(readJoints(s.port), { 0, -35, 40, 0, -90, 0 }),
        qPrintable(show(readJoints(s.port))), kJointWaitMs);

    // The tool coil follows the S value and not M3 alone: S1000 sets it, and S60 clears it
    // although the command is still M3.
    s.mb.mirrorCommand("M3 S1000\n");
    QTRY_COMPARE(readCoil(s.port, kCoilTool), 1);
    s.mb.mirrorCommand("M3 S60\n");
    QTRY_COMPARE(readCoil(s.port, kCoilTool), 0);

    // The D word drives the rail, which clients read as one float at kRail.
    s.mb.mirrorCommand("G90 G00 D250 F2000\n");
    QTRY_COMPARE(readFloat(s.port, kRail), 250.0f);

    // A Cartesian line goes through the server's own solver.
    s.mb.mirrorCommand("M20 G90 G00 X198.67 Y0 Z230.72 A0 B0 C0 F2000\n");
    // This pose solves to all joints at zero. The joints stood at 0, -35, 40, 0, -90, 0 before, so
    // reaching zero shows that the line was solved and performed, not that the map was still
    // fresh.
    QTRY_VERIFY2_WITH_TIMEOUT(jointsNear(readJoints(s.port), { 0, 0, 0, 0, 0, 0 }),
        qPrintable(show(readJoints(s.port))), kJointWaitMs);

    // Floats are two registers, low word first.
    s.mb.writeAnalogOutput(0, 1.0f);
    // 1.0f has the bits 0x3F800000: the low word is 0 and the high word 0x3F80 is 16256.
    QTRY_COMPARE(readHolding(s.port, kRail, 2), (QVector<quint16> { 0, 16256 }));
    s.mb.writeAnalogOutput(3, -2.5f);
    QTRY_COMPARE(readFloat(s.port, kRail + 6), -2.5f);
    // A value other than 0 sets the coil, so writing 5 reads back as 1.
    s.mb.writeDigitalOutput(7, 5);
    QTRY_COMPARE(readCoil(s.port, kCoilTool + 7), 1);
}

void TestModbusServer::mirrorFollowsWhatTheWorkerPerformed()
{
    RunningServer s;
    QVERIFY(s.started);
    s.mb.mirrorCommand("M21 G90 G00 X0 Y-35 Z40 A0 B-90 C0 F2000\n");
    QTRY_VERIFY_WITH_TIMEOUT(
        jointsNear(readJoints(s.port), { 0, -35, 40, 0, -90, 0 }), kJointWaitMs);

    // Only X is named, so the other five joints must keep the values of the line before.
    s.mb.mirrorCommand("M21 G90 G00 X10\n");
    QTRY_VERIFY_WITH_TIMEOUT(
        jointsNear(readJoints(s.port), { 10, -35, 40, 0, -90, 0 }), kJointWaitMs);
    // G91 makes the values relative: 10 + 10 gives 20 for X, and -90 + 5 gives -85 for B.
    s.mb.mirrorCommand("M21 G91 G00 X10 B5\n");
    QTRY_VERIFY_WITH_TIMEOUT(
        jointsNear(readJoints(s.port), { 20, -35, 40, 0, -85, 0 }), kJointWaitMs);

    // The program's relative rail line adds to the value the worker last wrote.
    s.mb.mirrorCommand("G90 G01 D100 F2000\n");
    // Waiting for the target to show 100 makes sure the absolute line has been taken up before the
    // relative one is sent. Its D5 then has a known base, and 100 + 5 gives 105.
    QTRY_COMPARE(s.mb.currentTargetSnapshot().floatValue, 100.0f);
    s.mb.mirrorCommand("G91 G01 D5 F2000\n");
    QTRY_COMPARE(readFloat(s.port, kRail), 105.0f);
}

void TestModbusServer::scriptIoMeetsClients()
{
    RunningServer s;
    QVERIFY(s.started);
    // The client plays the outside equipment. Digital input n is coil 1024 + n and analog input n
    // starts at register 1024 + 2n, so these writes set digital input 3 and analog input 2. Coils
    // and registers are separate tables and do not overlap.
    QVERIFY(offThread([&s] {
        MbClient c(s.port);
        return c.connect() && c.writeCoil(1024 + 3, 1) && c.writeFloat(1024 + 4, 2.5f);
    }));

    // 7 is not a value a coil can have, so a read that leaves the variable alone can be told from
    // one that stored 0 or 1.
    ushort bit = 7;
    QVERIFY(answeredWithin([&] { return s.mb.readDigitalInput(3, &bit); }));
    QCOMPARE(bit, ushort(1));
    bit = 7;
    QVERIFY(answeredWithin([&] { return s.mb.readDigitalInput(4, &bit); }));
    QCOMPARE(bit, ushort(0));

    // Addresses wrap in 16 bits; one beyond the table answers the caller's coil value, or 0.0.
    bit = 7;
    // 1024 - 2000 is -976, which wraps to 64560 in 16 bits. That lies beyond the table, which ends
    // at 49999, so the 7 set beforehand comes back.
    QVERIFY(answeredWithin([&] { return s.mb.readDigitalInput(-2000, &bit); }));
    QCOMPARE(bit, ushort(7));
    float value = 9;
    // The analog address counts two registers per input: 1024 - 4000 is -2976 and wraps to 62560,
    // again beyond the table. The starting 9 shows that 0.0 really was stored.
    QVERIFY(answeredWithin([&] { return s.mb.readAnalogInput(-2000, &value); }));
    QCOMPARE(value, 0.0f);

    QVERIFY(answeredWithin([&] { return s.mb.readAnalogInput(2, &value); }));
    QCOMPARE(value, 2.5f);

    // Analog input 8 is the rail pair.
    s.mb.writeAnalogOutput(0, 42.0f);
    // The write is performed by the worker, so the test waits until clients see 42 before the
    // script reads it. Input 8 is 1024 + 16 = 1040, the same register as kRail.
    QTRY_COMPARE(readFloat(s.port, kRail), 42.0f);
    QVERIFY(answeredWithin([&] { return s.mb.readAnalogInput(8, &value); }));
    QCOMPARE(value, 42.0f);

    // Reads from a script thread work too (the server answers on this thread meanwhile).
    float fromScript = 0;
    QVERIFY(answeredWithin([&] {
        return offThread([&s, &fromScript] { return s.mb.readAnalogInput(2, &fromScript); });
    }));
    QCOMPARE(fromScript, 2.5f);
}

void TestModbusServer::readThatTimesOutReportsFailure()
{
    ModbusThread mb; // never started: nobody answers
    ushort bit = 7;
    float value = 3.5f;
    QElapsedTimer t;
    t.start();
    QVERIFY(!mb.readDigitalInput(0, &bit));
    // The lower bound shows that the read waited for an answer and did not simply fail at once.
    // The caller's variables must come through unchanged.
    QVERIFY(t.elapsed() >= ModbusThread::ReadTimeoutMs);
    QCOMPARE(bit, ushort(7));
    QVERIFY(!mb.readAnalogInput(0, &value));
    QCOMPARE(value, 3.5f);
}

void TestModbusServer::secondReadOfSameKindIsRefusedWhileOneWaits()
{
    // The first read holds its kind until its own time-out. A refused read sends nothing, so
    // the first read's command stays the only one waiting; a read that went out adds its own.
    // That also happens when a loaded machine let the first read give up before the second
    // started: then the case runs again. A server that never refuses fails every time.
    for (int attempt = 0; attempt < 20; ++attempt) {
        ModbusThread mb;
        // The future is declared after mb, so it is destroyed first. The destructor of a
        // std::async future waits for its thread, which keeps mb alive for the read even when a
        // check leaves the test early.
        auto first = std::async(std::launch::async, [&mb] {
            ushort v = 0;
            return mb.readDigitalInput(1, &v);
        });
        // Once the command is queued, the first read is known to hold its kind, and the second can
        // be tried against it.
        QTRY_COMPARE(mb.pendingCommands().size(), 1);
        ushort bit = 7;
        const bool second = mb.readDigitalInput(1, &bit);
        const int pending = mb.pendingCommands().size();
        // A count of 2 means the second read was sent because the first had already given up. That
        // attempt proves nothing, so its thread is collected and the case starts over with a new
        // server.
        if (pending != 1) {
            QVERIFY(!first.get());
            continue;
        }
        QVERIFY(!second);
        QCOMPARE(bit, ushort(7));
        // The other kind is not blocked by it: its command goes out (and times out here, as
        // nobody answers).
        float value = 0;
        QVERIFY(!mb.readAnalogInput(1, &value));
        // One command comes from the first digital read and one from the analog read. The refused
        // read added none.
        QCOMPARE(mb.pendingCommands().size(), 2);
        QVERIFY(!first.get());
        return;
    }
    QFAIL("the second read went out every time");
}

void TestModbusServer::queuedCommandsRunAfterStartOldestDropped()
{
    RunningServer s;
    QVERIFY(s.started);
    // Switching off with 0 differs from stopServer(): the server can be started again afterwards,
    // and commands given meanwhile stay queued.
    s.mb.startServer("127.0.0.1", s.port, 1, 0, 1000, 10); // off, parameters kept
    QVERIFY(!s.mb.isListening());
    // The loop includes its upper bound and so writes one command more than the queue holds. With
    // 100 places, outputs 0 to 100 make 101 writes, and the one for output 0 is pushed out.
    for (short i = 0; i <= ModbusThread::MaxQueuedCommands; ++i)
        s.mb.writeDigitalOutput(i, 1);
    QCOMPARE(s.mb.pendingCommands().size(), 100);
    QVERIFY(s.mb.startServer("127.0.0.1", s.port, 1, 1, 1000, 10));
    // Output 1 is now the oldest command in the queue. Once its coil is set, a surviving command
    // for output 0 would have run before it, so a single read of coil 0 is enough.
    QTRY_COMPARE(readCoil(s.port, kCoilTool + 1), 1);
    QCOMPARE(readCoil(s.port, kCoilTool), 0);
}

// The listens column says whether the address is accepted, and everywhere whether clients may also
// come in through an address other than loopback. For refused addresses the host is IPv4 loopback,
// where nothing may answer.
void TestModbusServer::listenAddress_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<bool>("listens");
    QTest::addColumn<bool>("everywhere");
    QTest::addColumn<QByteArray>("host"); // where a client finds it
    const QByteArray v4("127.0.0.1");
    QTest::newRow("empty means loopback") << QString() << true << false << v4;
    QTest::newRow("blank means loopback") << QString("  ") << true << false << v4;
    QTest::newRow("loopback") << QString("127.0.0.1") << true << false << v4;
    QTest::newRow("every interface") << QString("0.0.0.0") << true << true << v4;
    QTest::newRow("ipv6 loopback") << QString("::1") << true << false << QByteArray("::1");
    QTest::newRow("host name") << QString("localhost") << false << false << v4;
    QTest::newRow("garbage") << QString("not an address") << false << false << v4;
    QTest::newRow("bad dotted quad") << QString("300.1.2.3") << false << false << v4;
    QTest::newRow("ipv6 wildcard") << QString("::") << false << false << v4;
    // The text after the line break must not become a line of its own in the log; listenAddress
    // checks that a refusal leaves one line.
    QTest::newRow("line break") << QString("1.2.3.4\nforged") << false << false << v4;
}

void TestModbusServer::listenAddress()
{
    QFETCH(QString, ip);
    QFETCH(bool, listens);
    QFETCH(bool, everywhere);
    QFETCH(QByteArray, host);
    if (host == "::1" && !QNetworkInterface::allAddresses().contains(QHostAddress::LocalHostIPv6))
        QSKIP("this machine has no IPv6 loopback");
    // Emptied for each row, so the line count below covers this row's refusal alone.
    m_app.writeFile("data/error.log", QByteArray());
    RunningServer s(1000, 10, ip);
    QCOMPARE(s.started, listens);
    QCOMPARE(s.mb.isListening(), listens);
    QCOMPARE(canConnect(s.port, host.constData()), listens);
    // Reachable from outside only when asked for; checked where the machine has an address
    // besides loopback.
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        // One IPv4 address besides loopback is enough, hence the break. On a machine without one
        // the loop ends with nothing checked.
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
            const QByteArray host = a.toString().toLatin1();
            QCOMPARE(canConnect(s.port, host.constData()), everywhere);
            break;
        }
    }
    const QByteArray log = m_app.readFile("data/error.log");
    if (!listens) {
        QVERIFY2(log.contains("refused"), log.constData());
        // Trimming takes away the final line end, so no line break may be left inside: the refusal
        // is a single line even for the row whose address contains one.
        QCOMPARE(log.trimmed().count('\n'), 0);
        // A refused address is not retried.
        QTest::qWait(50);
        QVERIFY(!s.mb.isListening());
    }
}

void TestModbusServer::stopRefusesClientsAndRestartServesFreshMap()
{
    RunningServer s;
    QVERIFY(s.started);
    s.mb.writeAnalogOutput(0, 7.0f);
    QTRY_COMPARE(readFloat(s.port, kRail), 7.0f);

    // With the switch at 0, the port 1 and the zeros passed here must not replace the stored
    // values: the restart below has to come up on s.port again.
    QVERIFY(s.mb.startServer("", 1, 1, 0, 0, 0)); // off; stored values stay
    QVERIFY(!s.mb.isListening());
    QVERIFY(!canConnect(s.port));
    QVERIFY(!s.mb.isRunning());

    s.mb.onTimeOut(); // a restart with the stored values
    QVERIFY(s.mb.isListening());
    // The register held 7.0 before the stop, so 0.0 shows that the restart built a new map.
    QCOMPARE(readFloat(s.port, kRail), 0.0f);
    s.mb.writeAnalogOutput(0, 8.0f);
    QTRY_COMPARE(readFloat(s.port, kRail), 8.0f);

    s.mb.stopServer();
    QVERIFY(!canConnect(s.port));
    // After stopServer() the object stays off: a further start answers false even with the switch
    // at 1.
    QVERIFY(!s.mb.startServer("127.0.0.1", s.port, 1, 1, 1000, 10));
    QVERIFY(!canConnect(s.port));
}

void TestModbusServer::finalStopThenWaitIsPromptEvenMidMove()
{
    RunningServer s(1, 1); // one degree a second: a 90 degree move takes minutes
    QVERIFY(s.started);
    s.mb.mirrorCommand("M21 X90 Y0 Z0 A0 B0 C0\n");
    // The stop should meet a move that is under way, so the test waits for the first degree.
    // value(0) gives 0 for an empty vector, so a failed read just polls again.
    QTRY_VERIFY(readJoints(s.port).value(0) >= 1.0f);
    QElapsedTimer t;
    t.start();
    s.mb.stopServer();
    // The move has more than a minute to go; the stop does not wait for it.
    QVERIFY2(s.mb.wait(WaitBoundMs), qPrintable(QString::number(t.elapsed())));
}

void TestModbusServer::failedListenIsRetriedByOneTimer()
{
    // Port 0 lets the system pick a free port. The squatter keeps it occupied, which makes the
    // server's own listen fail.
    QTcpServer squatter;
    QVERIFY(squatter.listen(QHostAddress::LocalHost, 0));
    const quint16 port = squatter.serverPort();
    ModbusThread mb;
    QVERIFY(!mb.startServer("127.0.0.1", port, 1, 1, 1000, 10));
    // Lets the two failed starts lie a second apart, so that two separate retry timers would also
    // fire about a second apart.
    QTest::qWait(1000);
    // A second failed start replaces the first retry instead of adding one.
    QVERIFY(!mb.startServer("127.0.0.1", port, 1, 1, 1000, 10));
    squatter.close();
    // Counted from the second start, one retry interval must be enough to get the freed port; the
    // extra 1500 ms is slack for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(mb.isListening(), ModbusThread::RetryIntervalMs + 1500);
    QVERIFY(canConnect(port));

    // Off now; a piled-up retry of the first start would switch it on again within a second.
    mb.startServer("127.0.0.1", port, 1, 0, 1000, 10);
    // Longer than the 1000 ms between the two starts, so a second timer would go off within this
    // wait and show up as a listening server.
    QTest::qWait(1500);
    QVERIFY(!mb.isListening());
    mb.stopServer();
    mb.wait();
}

void TestModbusServer::switchingOffCancelsPendingRetry()
{
    QTcpServer squatter;
    QVERIFY(squatter.listen(QHostAddress::LocalHost, 0));
    const quint16 port = squatter.serverPort();
    ModbusThread mb;
    QVERIFY(!mb.startServer("127.0.0.1", port, 1, 1, 1000, 10));
    mb.startServer("127.0.0.1", port, 1, 0, 1000, 10);
    // The port is freed so that a surviving retry would succeed. Were it still occupied, the
    // server would stay off either way and the check would prove nothing.
    squatter.close();
    QTest::qWait(ModbusThread::RetryIntervalMs + 500);
    QVERIFY(!mb.isListening());
}

void TestModbusServer::illegalAddressesGetExceptions()
{
    RunningServer s;
    QVERIFY(s.started);
    // The QtTest macros return from a void function, so they cannot be used in the lambda. The
    // results are carried back here and compared on the test thread; -1 marks a step that was not
    // reached.
    struct Outcome {
        int beyondTable, straddling, coilBeyond, writeBeyond, good;
    };
    const Outcome o = offThread([&s] {
        MbClient c(s.port);
        Outcome r { -1, -1, -1, -1, -1 };
        if (!c.connect())
            return r;
        // The table ends at 49999: reading two registers fits at 49998 but crosses the end at
        // 49999, and a float write there does too, as it takes two registers. Each error code is
        // read before the next call can replace it.
        c.holding(50000, 1);
        r.beyondTable = c.lastErrno();
        c.holding(49999, 2);
        r.straddling = c.lastErrno();
        c.coil(60000);
        r.coilBeyond = c.lastErrno();
        c.writeFloat(49999, 1.0f);
        r.writeBeyond = c.lastErrno();
        r.good = c.holding(49998, 2).size();
        return r;
    });
    QCOMPARE(o.beyondTable, int(EMBXILADD));
    QCOMPARE(o.straddling, int(EMBXILADD));
    QCOMPARE(o.coilBeyond, int(EMBXILADD));
    QCOMPARE(o.writeBeyond, int(EMBXILADD));
    QCOMPARE(o.good, 2);
}

void TestModbusServer::malformedRequests_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("exception"); // expected exception code
    // function 3 read holding registers: address hi/lo, quantity hi/lo
    QTest::newRow("zero registers") << pdu({ 0x03, 0x00, 0x00, 0x00, 0x00 }) << 3;
    // One more than the 125 registers the protocol allows in a single read.
    QTest::newRow("126 registers") << pdu({ 0x03, 0x00, 0x00, 0x00, 126 }) << 3;
    // 0x07D1 is 2001, one above the protocol's limit of 2000 coils.
    QTest::newRow("2001 coils") << pdu({ 0x01, 0x00, 0x00, 0x07, 0xD1 }) << 3;
    // 0xC346 is 49990, and 16 registers from there would reach 50005. The quantity itself is
    // allowed, so the answer is code 2 for the address and not code 3.
    QTest::newRow("registers past the table") << pdu({ 0x03, 0xC3, 0x46, 0x00, 0x10 }) << 2;
    // Two registers need four data bytes, but the byte count says 2.
    QTest::newRow("byte count mismatch")
        << pdu({ 0x10, 0x00, 0x00, 0x00, 0x02, 0x02, 0x00, 0x01, 0x00, 0x02 }) << 3;
    // 0x4E20 is coil 20000, which exists. The value is at fault, as the protocol knows only 0xFF00
    // and 0x0000 for writing one coil.
    QTest::newRow("bad coil value") << pdu({ 0x05, 0x4E, 0x20, 0x12, 0x34 }) << 3;
    QTest::newRow("unknown function 0x41") << pdu({ 0x41, 0x00, 0x00 }) << 1;
    QTest::newRow("unknown function 0x64") << pdu({ 0x64 }) << 1;
}

void TestModbusServer::malformedRequests()
{
    QFETCH(QByteArray, request);
    QFETCH(int, exception);
    RunningServer s;
    QVERIFY(s.started);

    QTcpSocket sock;
    // This socket works through the event loop and does not block, so client and server can share
    // the thread while the QTRY macros turn the loop.
    sock.connectToHost(QHostAddress::LocalHost, s.port);
    QTRY_COMPARE(sock.state(), QAbstractSocket::ConnectedState);
    sock.write(frame(request, 0x1234));
    // An exception reply is nine bytes: seven of header, the function byte and the code. The exact
    // size check below shows that nothing follows it.
    QTRY_VERIFY(sock.bytesAvailable() >= 9);
    const QByteArray reply = sock.readAll();
    QCOMPARE(reply.size(), 9);
    QCOMPARE(reply.left(2), QByteArray("\x12\x34"));
    // Qt's server answers a function it does not know with function byte 0x80.
    const quint8 function = quint8(request.at(0));
    const bool known = exception != 1;
    // A known function comes back with its top bit set, so 0x03 is answered as 0x83.
    QCOMPARE(quint8(reply.at(7)), quint8(known ? (function | 0x80) : 0x80));
    QCOMPARE(int(reply.at(8)), exception);

    // The same connection still serves a good request.
    sock.write(frame(pdu({ 0x03, 0x27, 0x10, 0x00, 0x02 }), 7));
    QTRY_VERIFY(sock.bytesAvailable() >= 13);
    QCOMPARE(sock.readAll().mid(7, 2), QByteArray("\x03\x04"));
}

void TestModbusServer::truncatedFramesLeaveServerServing()
{
    RunningServer s;
    QVERIFY(s.started);
    // The sizes are given explicitly because the bytes contain zeros, at which a plain string
    // constructor would stop.
    const QList<QByteArray> junk {
        QByteArray("\x00\x01\x00", 3), // half a header
        frame(pdu({ 0x03, 0x00 })), // request cut short, honest length
        frame(pdu({ 0x03, 0x00, 0x00, 0x00, 0x01 })).left(9), // length says more than sent
        QByteArray("\x00\x01\x00\x00\x00\x00\x01", 7), // length 0
        QByteArray("\x00\x01\x00\x00\xFF\xFF\x01\x03", 8), // length 65535
        QByteArray("\x00\x01\x12\x34\x00\x06\x01\x03\x00\x00\x00\x01", 12), // foreign protocol
        QByteArray(300, '\xFF'),
    };
    for (const QByteArray& bytes : junk) {
        QTcpSocket sock;
        sock.connectToHost(QHostAddress::LocalHost, s.port);
        QTRY_COMPARE(sock.state(), QAbstractSocket::ConnectedState);
        sock.write(bytes);
        // The bytes must have left the socket and the server must get a moment to read them before
        // abort() drops the connection. A new client then shows that the server still answers.
        QTRY_VERIFY(sock.bytesToWrite() == 0);
        QTest::qWait(20);
        sock.abort();
        QVERIFY2(s.mb.isListening(), bytes.toHex().constData());
        QCOMPARE(readHolding(s.port, 10000, 2).size(), 2);
    }
}

void TestModbusServer::thirtyTwoClientsAtOnce()
{
    RunningServer s;
    QVERIFY(s.started);
    s.mb.writeAnalogOutput(0, 12.5f);
    QTRY_COMPARE(readFloat(s.port, kRail), 12.5f);

    // The outer offThread matters: joining the clients blocks, and blocking this thread would stop
    // the server that they are waiting for.
    const int good = offThread([&s] {
        std::atomic<int> ok { 0 };
        std::vector<std::thread> clients;
        for (int i = 0; i < 32; ++i)
            clients.emplace_back([&s, &ok] {
                MbClient c(s.port);
                if (!c.connect())
                    return;
                // A client counts only after all 20 reads returned 12.5, so a total of 32 means
                // that 640 reads were answered correctly.
                for (int n = 0; n < 20; ++n) {
                    const QVector<quint16> r = c.holding(kRail, 2);
                    if (r.size() != 2 || floatFromWords(r[0], r[1]) != 12.5f)
                        return;
                }
                ++ok;
            });
        for (auto& t : clients)
            t.join();
        return ok.load();
    });
    QCOMPARE(good, 32);
}

// The rows are start values from which a stepwise move could not arrive by adding alone: NaN stays
// NaN, infinity stays infinite, and near 1e30 neighbouring floats lie about 7.6e22 apart, so a
// step of 1 is lost in rounding.
void TestModbusServer::clientWrittenJointValuesCannotStallMoves_data()
{
    QTest::addColumn<float>("poison");
    QTest::addColumn<int>("speed");
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 100;
    QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << 100;
    QTest::newRow("minus infinity") << -std::numeric_limits<float>::infinity() << 1;
    QTest::newRow("largest float") << std::numeric_limits<float>::max() << 1;
    QTest::newRow("huge at speed 0") << -1e30f << 0;
}

void TestModbusServer::clientWrittenJointValuesCannotStallMoves()
{
    QFETCH(float, poison);
    QFETCH(int, speed);
    RunningServer s(speed, 1);
    QVERIFY(s.started);
    QVERIFY(offThread([&s, poison] {
        MbClient c(s.port);
        QVector<quint16> words;
        // Six joints of two words each, low word first, fill registers 10000 to 10011 in one
        // request.
        for (int k = 0; k < 6; ++k) {
            quint16 lo, hi;
            wordsFromFloat(poison, &lo, &hi);
            words << lo << hi;
        }
        return c.connect() && c.writeRegisters(10000, words);
    }));
    s.mb.mirrorCommand("M21 X10 Y20 Z30 A0 B0 C-5\n");
    // The joints must end on the commanded values whatever the client wrote before. A worker
    // caught in the move would fail here or at the rail line that follows.
    QTRY_VERIFY2_WITH_TIMEOUT(jointsNear(readJoints(s.port), { 10, 20, 30, 0, 0, -5 }),
        qPrintable(show(readJoints(s.port))), WaitBoundMs);
    // The worker is free for the next command.
    s.mb.mirrorCommand("G90 D3\n");
    QTRY_COMPARE(readFloat(s.port, kRail), 3.0f);
}

void TestModbusServer::speedZeroStillReachesTarget()
{
    // Speed 0 must not mean a move without progress. The longest way is 180, for A and B, and it
    // has to be done within the wait bound.
    RunningServer s(0, 1);
    QVERIFY(s.started);
    s.mb.mirrorCommand("M21 X90 Y-90 Z45 A180 B-180 C90\n");
    QTRY_VERIFY_WITH_TIMEOUT(
        jointsNear(readJoints(s.port), { 90, -90, 45, 180, -180, 90 }), WaitBoundMs);
}

QTEST_GUILESS_MAIN(TestModbusServer)
#include "tst_modbusserver.moc"
