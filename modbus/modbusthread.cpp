/*
 * Keeps a Modbus TCP server whose coils and registers mirror what the robot program does. The
 * server lives on the thread that owns the object, while run() is a worker that takes commands
 * from a queue filled by mirrorCommand() and the public reads and writes. The worker reaches the
 * server through onServerThread(), which posts each access to the owning thread. Read answers come
 * back through a ticket and a wait condition. The generation counter rises when the server is
 * stopped or restarted, so accesses posted for an earlier run are refused.
 */
#include "modbus/modbusthread.h"

#include "core/applog.h"
#include "modbus/ik6solver.h"
#include "modbus/jointinterpolation.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QModbusDataUnitMap>
#include <QModbusTcpServer>
#include <QSemaphore>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

// Coils and registers are separate tables, so 1024 can serve both digital and analog inputs. A
// float takes two registers: analog input 2 sits at 1028 and 1029, analog output 1 at 1042 and
// 1043.
constexpr quint16 DigitalInputBase = 1024;
constexpr quint16 DigitalOutputBase = 20000;
constexpr quint16 AnalogInputBase = 1024;
constexpr quint16 AnalogOutputBase = 1040;
constexpr quint16 JointBase = 10000;
constexpr int TableSize = 50000;
constexpr int WorkerPollMs = 50;
constexpr int FloatWritePauseMs = 10;

quint32 floatBits(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The low word comes first: 1.0f has the bits 0x3F800000, so its registers hold 0x0000 and then
// 0x3F80.
float floatFromWords(quint16 low, quint16 high)
{
    const quint32 bits = quint32(low) | (quint32(high) << 16);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QModbusDataUnitMap freshMap()
{
    QModbusDataUnitMap map;
    map.insert(QModbusDataUnit::Coils, QModbusDataUnit(QModbusDataUnit::Coils, 0, TableSize));
    map.insert(QModbusDataUnit::DiscreteInputs,
        QModbusDataUnit(QModbusDataUnit::DiscreteInputs, 0, TableSize));
    map.insert(QModbusDataUnit::InputRegisters,
        QModbusDataUnit(QModbusDataUnit::InputRegisters, 0, TableSize));
    map.insert(QModbusDataUnit::HoldingRegisters,
        QModbusDataUnit(QModbusDataUnit::HoldingRegisters, 0, TableSize));
    return map;
}

// The end tool's S values that the device knows; any other value leaves the coil alone.
int toolCoilForSpindle(int s)
{
    switch (s) {
    case 0:
    case 60:
        return 0;
    case 40:
    case 500:
    case 1000:
        return 1;
    default:
        return -1;
    }
}

} // namespace

ModbusThread::ModbusThread()
    : QThread(nullptr)
{
    server = new QModbusTcpServer(this);
    retryTimer = new QTimer(this);
    retryTimer->setSingleShot(true);
    retryTimer->setInterval(RetryIntervalMs);
    connect(retryTimer, &QTimer::timeout, this, &ModbusThread::onTimeOut);
}

// stopServer() only asks the worker to leave, so the wait here is needed: destroying a QThread
// that still runs aborts the program.
ModbusThread::~ModbusThread()
{
    stopServer();
    if (isRunning())
        wait();
}

// Returns true when the server listens, or when use is 0 and it has been switched off. A bad
// address or port is refused without a retry; only a failed connect starts the retry timer.
bool ModbusThread::startServer(
    const QString& newIp, int newPort, int newServerId, int use, int newSpeed, int newStep)
{
    // Whatever this call does replaces a pending retry.
    retryTimer->stop();
    if (!server)
        return false;

    if (use == 0) {
        stopWorker();
        if (server->state() != QModbusDevice::UnconnectedState)
            server->disconnectDevice();
        ++generation;
        return true;
    }

    ip = newIp;
    port = newPort;
    serverId = newServerId;
    useMode = use;
    speed = newSpeed;
    step = newStep;

    // The earlier worker leaves before the map is replaced, so none of its writes land in it.
    stopWorker();
    if (server->state() != QModbusDevice::UnconnectedState)
        server->disconnectDevice();
    ++generation;
    server->setMap(freshMap());

    const QString host = newIp.trimmed().isEmpty() ? QStringLiteral("127.0.0.1") : newIp.trimmed();
    QHostAddress address;
    // "0.0.0.0" is the one way to listen on every interface; other wildcards are refused.
    if (!address.setAddress(host) || address == QHostAddress(QHostAddress::AnyIPv6)
        || address.isMulticast()) {
        // The text comes from the settings file: keep it to one short, printable log line.
        QString shown = host.left(64);
        for (QChar& ch : shown)
            if (!ch.isPrint())
                ch = QLatin1Char('?');
        g_AppLog.logf("modbus: listen address \"%s\" refused, server not started",
            shown.toUtf8().constData());
        return false;
    }
    if (newPort < 0 || newPort > 65535) {
        g_AppLog.logf("modbus: port %d refused, server not started", newPort);
        return false;
    }
    // The server glues address and port together with a colon, so IPv6 needs its brackets.
    const QString addressText = address.protocol() == QAbstractSocket::IPv6Protocol
        ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
        : address.toString();
    server->setConnectionParameter(QModbusDevice::NetworkPortParameter, newPort);
    server->setConnectionParameter(QModbusDevice::NetworkAddressParameter, addressText);
    server->setServerAddress(newServerId);

    if (server->connectDevice() && server->state() == QModbusDevice::ConnectedState) {
        // The flag still holds the stop set by stopWorker() above; it has to be cleared before
        // start(), or run() would leave its loop at once.
        stopRequested = false;
        start(QThread::InheritPriority);
        return true;
    }
    retryTimer->start();
    return false;
}

bool ModbusThread::isRetryPending() const { return retryTimer && retryTimer->isActive(); }

// Final: the server is deleted, and from then on startServer() returns false. Accesses the worker
// has already posted find server null if they run later, and report failure.
void ModbusThread::stopServer()
{
    retryTimer->stop();
    {
        // Set under sleepMutex so the change cannot slip in between the test in pause() and its
        // wait, which would lose the wake-up and let the worker sleep out its time.
        QMutexLocker lock(&sleepMutex);
        stopRequested = true;
    }
    wakeWorker.wakeAll();
    ++generation;
    if (server) {
        if (server->state() != QModbusDevice::UnconnectedState)
            server->disconnectDevice();
        delete server;
        server = nullptr;
    }
}

void ModbusThread::onTimeOut() { startServer(ip, port, serverId, useMode, speed, step); }

bool ModbusThread::isListening() const
{
    return server && server->state() == QModbusDevice::ConnectedState;
}

void ModbusThread::stopWorker()
{
    {
        QMutexLocker lock(&sleepMutex);
        stopRequested = true;
    }
    wakeWorker.wakeAll();
    // Safe to wait: the worker never blocks on this thread without watching the stop flag.
    if (isRunning() && QThread::currentThread() != this)
        wait();
}

void ModbusThread::pause(int ms)
{
    QDeadlineTimer deadline(ms);
    QMutexLocker lock(&sleepMutex);
    while (!stopRequested && !deadline.hasExpired())
        wakeWorker.wait(&sleepMutex, deadline);
}

// Runs fn on the thread that owns the server and returns its result. False also means that the
// server was gone or restarted, or that a stop arrived while waiting. In that last case fn may
// still run after the return, so callers must capture values or shared pointers, not references to
// their own locals.
bool ModbusThread::onServerThread(const std::function<bool(QModbusServer&)>& fn)
{
    if (QThread::currentThread() == thread())
        return server && fn(*server);

    struct Call {
        QSemaphore done;
        std::atomic<bool> ok { false };
    };
    // The call is built and posted under the hand-over lock, which the server thread takes
    // before it runs the call: what this thread wrote is ordered before, in a way a thread
    // sanitizer sees too (the event queue's own lock is inside Qt).
    std::unique_lock<std::mutex> handOver(handOverLock);
    auto call = std::make_shared<Call>();
    const quint64 gen = workerGeneration;
    QMetaObject::invokeMethod(
        this,
        [this, fn, call, gen] {
            { std::lock_guard<std::mutex> posted(handOverLock); }
            // ok is stored before the release, so the waiting thread reads a finished result. The
            // generation test rejects a call posted by the worker of an earlier run, even if the
            // server is listening again.
            call->ok = server && generation == gen && fn(*server);
            call->done.release();
        },
        Qt::QueuedConnection);
    handOver.unlock();
    // Poll the stop flag so that a thread that stops us and then waits is never blocked by us.
    while (!call->done.tryAcquire(1, 20)) {
        if (stopRequested)
            return false;
    }
    return call->ok;
}

void ModbusThread::run()
{
    workerGeneration = generation;
    while (!stopRequested) {
        pause(WorkerPollMs);
        if (stopRequested)
            break;
        ModbusCommand cmd;
        {
            QMutexLocker lock(&queueMutex);
            if (commandQueue.isEmpty())
                continue;
            cmd = commandQueue.takeFirst();
        }
        perform(cmd);
    }
}

void ModbusThread::perform(const ModbusCommand& cmd)
{
    switch (cmd.type) {
    case ModbusMoveJoints: {
        {
            // The target is recorded before the move begins, so a relative command parsed
            // meanwhile builds on the end of this move and not on a pose halfway.
            QMutexLocker lock(&targetMutex);
            std::copy(std::begin(cmd.joints), std::end(cmd.joints), currentTarget.joints);
        }
        const int v = speed, s = step;
        moveJointsTo(cmd.joints, unsigned(qMax(v, 0)), unsigned(qMax(s, 1)));
        break;
    }
    case ModbusReadCoil: {
        // If the coil cannot be read, the caller's own value is returned as the answer. If the
        // server thread does not run the call, no answer is delivered and the reader times out.
        auto word = std::make_shared<quint16>(quint16(cmd.value));
        const quint16 address = quint16(DigitalInputBase + cmd.index);
        // A client's single-coil write stores 0xFF00; the script reads a coil as 0 or 1.
        if (onServerThread([word, address](QModbusServer& s) {
                quint16 raw = 0;
                if (s.data(QModbusDataUnit::Coils, address, &raw))
                    *word = raw != 0 ? 1 : 0;
                return true;
            }))
            deliverAnswer(false, cmd.ticket, *word, 0);
        break;
    }
    case ModbusWriteCoil: {
        const quint16 address = quint16(DigitalOutputBase + cmd.index);
        const quint16 bit = cmd.value != 0 ? 1 : 0;
        onServerThread([address, bit](QModbusServer& s) {
            return s.setData(QModbusDataUnit::Coils, address, bit);
        });
        break;
    }
    case ModbusReadFloat: {
        float value = 0;
        if (readFloatRegister(quint16(AnalogInputBase + cmd.floatIndex), &value))
            deliverAnswer(true, cmd.ticket, 0, value);
        break;
    }
    case ModbusWriteFloat:
        writeFloatRegister(quint16(AnalogOutputBase + cmd.floatIndex), cmd.floatValue);
        if (cmd.floatIndex == 0) {
            QMutexLocker lock(&targetMutex);
            currentTarget.floatValue = cmd.floatValue;
        }
        break;
    default:
        break;
    }
}

bool ModbusThread::readFloatRegister(quint16 address, float* value)
{
    auto words = std::make_shared<std::array<quint16, 2>>();
    const bool ok = onServerThread([words, address](QModbusServer& s) {
        (*words)[0] = (*words)[1] = 0;
        s.data(QModbusDataUnit::HoldingRegisters, address, &(*words)[0]);
        s.data(QModbusDataUnit::HoldingRegisters, quint16(address + 1), &(*words)[1]);
        return true;
    });
    if (ok)
        *value = floatFromWords((*words)[0], (*words)[1]);
    return ok;
}

void ModbusThread::writeFloatRegister(quint16 address, float value)
{
    const quint32 bits = floatBits(value);
    // Both halves are written in one call on the server's thread, so no client request is handled
    // between them.
    const bool ok = onServerThread([address, bits](QModbusServer& s) {
        s.setData(QModbusDataUnit::HoldingRegisters, address, quint16(bits & 0xFFFF));
        s.setData(QModbusDataUnit::HoldingRegisters, quint16(address + 1), quint16(bits >> 16));
        return true;
    });
    if (ok)
        pause(FloatWritePauseMs);
}

bool ModbusThread::writeJointRegisters(
    const QList<float>& values, int start, int count, int pauseMs)
{
    QVector<quint16> words(count, 0);
    for (int k = 0; k < values.size() && 2 * k + 1 < count; ++k) {
        const quint32 bits = floatBits(values.at(k));
        words[2 * k] = quint16(bits & 0xFFFF);
        words[2 * k + 1] = quint16(bits >> 16);
    }
    const QModbusDataUnit unit(QModbusDataUnit::HoldingRegisters, start, words);
    const bool ok = onServerThread([unit](QModbusServer& s) { return s.setData(unit); });
    if (ok && pauseMs != 0)
        pause(pauseMs);
    return ok;
}

// Starts from the pose in the registers rather than the last target, so a value a client has
// written there is where the walk begins. Without a readable pose nothing is written.
void ModbusThread::moveJointsTo(const float target[6], unsigned moveSpeed, unsigned moveStep)
{
    auto words = std::make_shared<QVector<quint16>>();
    const bool read = onServerThread([words](QModbusServer& s) {
        QModbusDataUnit unit(QModbusDataUnit::HoldingRegisters, JointBase, 12);
        if (!s.data(&unit))
            return false;
        *words = unit.values();
        return true;
    });
    if (!read || words->size() != 12)
        return;

    JointPose current, goal;
    for (int k = 0; k < 6; ++k) {
        current[k] = floatFromWords(words->at(2 * k), words->at(2 * k + 1));
        goal[k] = target[k];
    }
    const JointMovePlan plan = planJointMove(current, goal, moveSpeed, moveStep);
    for (int i = 0; i < plan.poses.size(); ++i) {
        if (stopRequested)
            return;
        const JointPose& pose = plan.poses.at(i);
        const bool last = i == plan.poses.size() - 1;
        const QList<float> values { pose[0], pose[1], pose[2], pose[3], pose[4], pose[5] };
        if (!writeJointRegisters(values, JointBase, 12, last ? 0 : int(plan.pauseMs)))
            return;
    }
}

void ModbusThread::enqueue(const ModbusCommand& cmd)
{
    QMutexLocker lock(&queueMutex);
    commandQueue.append(cmd);
    // When the queue is over its limit the oldest command goes first. If that was a read, its
    // caller gets no answer and runs into the timeout.
    while (commandQueue.size() > MaxQueuedCommands)
        commandQueue.removeFirst();
}

QList<ModbusCommand> ModbusThread::pendingCommands() const
{
    QMutexLocker lock(&queueMutex);
    return commandQueue;
}

ModbusCommand ModbusThread::currentTargetSnapshot() const
{
    QMutexLocker lock(&targetMutex);
    return currentTarget;
}

// True means queued, not written; the worker does the write later.
bool ModbusThread::writeDigitalOutput(short index, short value)
{
    ModbusCommand cmd;
    cmd.type = ModbusWriteCoil;
    cmd.index = index;
    cmd.value = value;
    enqueue(cmd);
    return true;
}

bool ModbusThread::writeAnalogOutput(short index, float value)
{
    ModbusCommand cmd;
    cmd.type = ModbusWriteFloat;
    // Counted in registers, two per float: index 3 becomes 6, which is registers 1046 and 1047.
    cmd.floatIndex = qint16(2 * index);
    cmd.floatValue = value;
    enqueue(cmd);
    return true;
}

bool ModbusThread::readDigitalInput(short index, ushort* value)
{
    return value && readDigitalOrAnalog(false, index, value, nullptr);
}

bool ModbusThread::readAnalogInput(short index, float* value)
{
    return value && readDigitalOrAnalog(true, index, nullptr, value);
}

// One coil read and one float read can be open at a time. A second read of the same kind returns
// false at once, also when it is started by an event handled in the loop below.
bool ModbusThread::readDigitalOrAnalog(bool analog, short index, ushort* coil, float* value)
{
    std::atomic<bool>& ready = analog ? floatReady : coilReady;
    bool expected = true;
    if (!ready.compare_exchange_strong(expected, false))
        return false;

    ModbusCommand cmd;
    {
        QMutexLocker lock(&answerMutex);
        // Ticket 0 means that nobody is waiting, so the counter skips it when it wraps round.
        quint32 ticket = ++nextTicket;
        if (ticket == 0)
            ticket = ++nextTicket;
        cmd.ticket = ticket;
        if (analog) {
            floatTicket = ticket;
            floatAnswered = false;
            cmd.type = ModbusReadFloat;
            cmd.floatIndex = qint16(2 * index);
            cmd.floatValue = *value;
        } else {
            coilTicket = ticket;
            coilAnswered = false;
            cmd.type = ModbusReadCoil;
            cmd.index = index;
            cmd.value = qint16(*coil);
        }
    }
    enqueue(cmd);

    // The answer needs the server's thread, which may be this one: keep its events flowing.
    QElapsedTimer timer;
    timer.start();
    bool got = false;
    for (;;) {
        // Events are handled before answerMutex is taken: a handler may start a read of the other
        // kind, which locks the same mutex and would block this thread for good.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1000);
        QMutexLocker lock(&answerMutex);
        got = analog ? floatAnswered : coilAnswered;
        if (!got) {
            const qint64 left = ReadTimeoutMs - timer.elapsed();
            if (left <= 0)
                break;
            // Waits at most 10 ms at a time, because the worker may need this thread to handle the
            // posted server access before it can answer.
            answered.wait(&answerMutex, ulong(qMin<qint64>(10, left)));
            got = analog ? floatAnswered : coilAnswered;
        }
        if (got)
            break;
    }
    {
        QMutexLocker lock(&answerMutex);
        if (got) {
            if (analog)
                *value = floatValue;
            else
                *coil = coilValue;
        }
        // A late answer to this read finds no ticket and is dropped.
        (analog ? floatTicket : coilTicket) = 0;
    }
    // Given back only after the ticket is cleared; otherwise the next reader could set its ticket
    // and lose it to this clean-up.
    ready = true;
    return got;
}

void ModbusThread::deliverAnswer(bool analog, quint32 ticket, ushort coil, float value)
{
    QMutexLocker lock(&answerMutex);
    if (analog) {
        if (ticket == 0 || ticket != floatTicket)
            return;
        floatValue = value;
        floatAnswered = true;
    } else {
        if (ticket == 0 || ticket != coilTicket)
            return;
        coilValue = coil;
        coilAnswered = true;
    }
    answered.wakeAll();
}

// Reads the number right after the first occurrence of letter: X in "G1 X-12.5Y3" gives -12.5. The
// accepted characters run from '-' to '9' in ASCII, so a space or a plus sign ends the number. A
// missing letter and an unreadable number both give 0, so a caller that must know whether the word
// is present checks for the letter itself.
float ModbusThread::gcodeWordValue(const QByteArray& line, char letter)
{
    const QByteArray upper = line.toUpper();
    const int at = upper.indexOf(char(QChar::toUpper(ushort(uchar(letter)))));
    if (at < 0)
        return 0;
    QByteArray number;
    for (int i = at + 1; i < upper.size() && number.size() < 99; ++i) {
        const char ch = upper.at(i);
        if (ch < '-' || ch > '9')
            break;
        number.append(ch);
    }
    bool ok = false;
    const float value = number.toFloat(&ok);
    return ok ? value : 0;
}

// Returns seven values, a leading 0.0 and the joints, or the single value -1.0 when the pose is
// out of reach. The lock covers the solve and the copy, as both use the shared result.
QList<double> ModbusThread::solveJoints(float x, float y, float z, float a, float b, float c)
{
    QMutexLocker lock(&ik6Mutex());
    if (!ik6Solve(x, y, z, a, b, c))
        return { -1.0 };
    QList<double> out { 0.0 };
    for (double j : g_ik6Result.joints)
        out.append(j);
    return out;
}

void ModbusThread::mirrorCommand(const QByteArray& line)
{
    const QByteArray upper = line.toUpper();
    static const char axes[6] = { 'X', 'Y', 'Z', 'A', 'B', 'C' };
    bool anyAxis = false;
    for (char axis : axes)
        anyAxis = anyAxis || upper.contains(axis);
    const bool relative = gcodeWordValue(upper, 'G') == 91.0f;
    const ModbusCommand target = currentTargetSnapshot();

    if (!anyAxis) {
        ModbusCommand cmd;
        // D wins over S when a line has both. With G91 the value is added to the last one written:
        // D5 after 20 gives 25.
        if (upper.contains('D')) {
            cmd.type = ModbusWriteFloat;
            cmd.floatIndex = 0;
            cmd.floatValue = gcodeWordValue(upper, 'D') + (relative ? target.floatValue : 0.0f);
            enqueue(cmd);
        } else if (upper.contains('S')) {
            // Only whole values count: the text form with six significant digits must read back
            // as an integer (so 40.5 and 1e+06 do not).
            bool ok = false;
            int s = QString::number(gcodeWordValue(upper, 'S'), 'g', 6).toInt(&ok);
            // An unusable number counts as 0, so S40.5 clears the coil just as S0 does, while a
            // whole number such as S41 yields -1 and changes nothing.
            if (!ok)
                s = 0;
            const int bit = toolCoilForSpindle(s);
            if (bit >= 0) {
                cmd.type = ModbusWriteCoil;
                cmd.index = 0;
                cmd.value = qint16(bit);
                enqueue(cmd);
            }
        }
        return;
    }

    const float m = gcodeWordValue(upper, 'M');
    // Axis words count just with M20, a position to be solved, or M21, joint angles taken as they
    // are.
    if (m != 20.0f && m != 21.0f)
        return;
    float values[6];
    bool all = true;
    for (int k = 0; k < 6; ++k) {
        // Example: G91 M21 X10 with a last joint 1 target of 30 gives 40, and the five joints
        // without a word keep their last targets.
        const bool present = upper.contains(axes[k]);
        all = all && present;
        if (!present)
            values[k] = target.joints[k];
        else if (relative)
            values[k] = gcodeWordValue(upper, axes[k]) + target.joints[k];
        else
            values[k] = gcodeWordValue(upper, axes[k]);
    }
    if (m == 20.0f) {
        // The fill-ins for missing axes are joint angles and cannot stand in for coordinates, so a
        // position needs all six words.
        if (!all)
            return;
        const QList<double> solved
            = solveJoints(values[0], values[1], values[2], values[3], values[4], values[5]);
        // An unreachable position is dropped here, so the registers keep their pose.
        if (solved.size() != 7 || solved.first() != 0.0)
            return;
        for (int k = 0; k < 6; ++k)
            values[k] = float(solved.at(k + 1));
    }
    ModbusCommand cmd;
    cmd.type = ModbusMoveJoints;
    std::copy(values, values + 6, cmd.joints);
    enqueue(cmd);
}
