#include "core/qserial.h"

#include "core/secretmask.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QTextCodec>
#include <QTextDecoder>
#include <QThread>
#include <QTimer>

#include "core/applog.h"
#include "core/textcodec.h"

#include <chrono>

#ifdef Q_OS_UNIX
#include <poll.h>
#endif

QSerial g_QSerial;

namespace {

const char* const kStopWords[]
    = { "Locked", "limit triggered", "error", "OUT OF WORKSPACE", "fail", "Soft limit", "Error" };

constexpr int kBaud = 115200;
constexpr int kProbeWriteWaitMs = 500;
constexpr int kWriteWaitMs = 100;
// Reads of the port one look takes at most (each up to the port's chunk).
constexpr int kReadPasses = 16;

bool isHoming(const QString& line)
{
    return line.contains(QLatin1String("$h"), Qt::CaseInsensitive);
}

// Where the first model tag stands in a probe's reply; -1: none.
int modelTagAt(const QByteArray& bytes)
{
    int first = -1;
    for (const QString& tag : OwedAnswers::modelTags()) {
        const int at = bytes.indexOf(tag.toLatin1());
        if (at >= 0 && (first < 0 || at < first))
            first = at;
    }
    return first;
}

// Whole seconds of a monotonic clock: a change of the wall clock neither ends nor stretches a
// wait.
qint64 monotonicSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

QSerial::Timing& QSerial::timing()
{
    static Timing values;
    return values;
}

bool QSerial::isSecretQuery(const QString& line)
{
    static const char* const queries[]
        = { "o162?", "O163=?", "O163?", "O151=?", "O151?" };
    const QString query = line.trimmed();
    for (const char* q : queries) {
        if (query == QLatin1String(q))
            return true;
    }
    return false;
}

QSerial::QSerial()
    : decoder(QTextCodec::codecForName("UTF-8")->makeDecoder())
{
    qRegisterMetaType<QextPortInfo>("QextPortInfo");
    // A child of the link, so that it can be reached from the link (the tests raise port
    // errors on it).
    port.setParent(this);
    m_recordClock.setSingleShot(true);
    connect(&m_recordClock, &QTimer::timeout, this, &QSerial::serviceRecord);
    // A run that waits for a stop's end asks for the marker from any thread.
    m_owed.setWakeLink(
        [this] { QMetaObject::invokeMethod(this, "serviceRecord", Qt::QueuedConnection); });
    // Connected first, so that the pose is judged before a page writes a report into fields.
    connect(this, &QSerial::sigMessage, &m_poseWatch, &PoseWatch::onSerialMessage);
}

QSerial::~QSerial()
{
    // The link outlives main, and a lost display ends the program through exit() with the
    // window still standing but unable to draw: its close is told to no page.
    blockSignals(true);
    close();
    // The Modbus worker must be gone before the server object it uses is destroyed.
    if (modbus.isRunning()) {
        modbus.stopServer();
        modbus.wait();
    }
    delete enumerator;
    enumerator = nullptr;
}

template <typename Fn> void QSerial::onOwnerThread(Fn fn)
{
    if (QThread::currentThread() == thread()) {
        fn();
        return;
    }
    // The caller waits for its own piece of work, handed over under the hand-over lock, which
    // also orders what either thread wrote before; the posted call only wakes the owner.
    HandedOver item { std::function<void()>(std::ref(fn)) };
    {
        std::lock_guard<std::mutex> lock(m_handOverLock);
        m_handedOver.push_back(&item);
    }
    QMetaObject::invokeMethod(this, "runHandedOver", Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(m_handOverLock);
    m_handOverDone.wait(lock, [&item] { return item.done; });
}

void QSerial::runHandedOver()
{
    for (;;) {
        HandedOver* item = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_handOverLock);
            if (m_handedOver.empty())
                return;
            item = m_handedOver.front();
            m_handedOver.pop_front();
        }
        item->work();
        {
            std::lock_guard<std::mutex> lock(m_handOverLock);
            item->done = true;
        }
        m_handOverDone.notify_all();
    }
}

void QSerial::resetDecoder() { decoder.reset(QTextCodec::codecForName("UTF-8")->makeDecoder()); }

void QSerial::init()
{
    if (enumerator)
        return;
    enumerator = new QextSerialEnumerator;
    enumerator->setUpNotifications();
    connect(
        enumerator, &QextSerialEnumerator::deviceDiscovered, this, &QSerial::onDeviceDiscovered);
    connect(enumerator, &QextSerialEnumerator::deviceRemoved, this, &QSerial::onDeviceRemoved);

    QMutexLocker lock(&mutex);
    port.setDataBits(QSerialPort::Data8);
    port.setFlowControl(QSerialPort::NoFlowControl);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    connect(&port, &QSerialPort::readyRead, this, &QSerial::OnReceive);
    connect(&port, &QSerialPort::errorOccurred, this, &QSerial::onPortError);
}

void QSerial::shutdown()
{
    modbus.stopServer();
    // stopServer only asks the worker to leave; it must have left before anything it uses
    // (the server object, this link) is destroyed.
    modbus.wait();
    if (enumerator) {
        delete enumerator;
        enumerator = nullptr;
    }
}

ModbusStart QSerial::startModbus(
    const QString& ip, int port, int serverId, int use, int speed, int step)
{
    m_linkMode = use;
    if (step < 1 || step > 10)
        step = 1;
    if (modbus.startServer(ip, port, serverId, use, speed, step))
        return use == 0 ? ModbusStart::Stopped : ModbusStart::Started;
    return modbus.isRetryPending() ? ModbusStart::Retrying : ModbusStart::Refused;
}

QList<QextPortInfo> QSerial::getAvailablePorts()
{
    QList<QextPortInfo> result;
    const QList<QextPortInfo> all = QextSerialEnumerator::getPorts();
    for (const QextPortInfo& info : all) {
        if (isListedPort(info))
            result.append(info);
    }
    return result;
}

QStringList QSerial::getPortNames()
{
    QStringList names;
    const QList<QextPortInfo> all = QextSerialEnumerator::getPorts();
    for (const QextPortInfo& info : all) {
        if (isUsbPort(info))
            names.append(info.portName);
    }
    return names;
}

bool QSerial::isListedPort(const QextPortInfo& info)
{
    return isUsbPort(info) || info.enumName.contains(QLatin1String("BTHENUM"), Qt::CaseInsensitive)
        || info.friendName.contains(QStringLiteral("蓝牙"))
        || info.physName.contains(QLatin1String("BthModem"), Qt::CaseInsensitive);
}

bool QSerial::isUsbPort(const QextPortInfo& info)
{
    return info.enumName.contains(QLatin1String("USB"), Qt::CaseInsensitive)
        || info.friendName.contains(QLatin1String("CH340"), Qt::CaseInsensitive)
        || info.physName.contains(QLatin1String("USB"), Qt::CaseInsensitive);
}

bool QSerial::open(const QString& name, int baud)
{
    if (name.isEmpty())
        return false;
    bool listed = false;
    const QList<QextPortInfo> ports = getAvailablePorts();
    for (const QextPortInfo& info : ports) {
        if (info.portName == name) {
            listed = true;
            break;
        }
    }
    if (!listed)
        return false;

    bool wasOpen;
    ++m_portGeneration;
    // An error the old port reports as it closes (its device hung up) is this close's own: it
    // is reported from inside the close, under the lock, and must close nothing more.
    closePending = true;
    {
        QMutexLocker lock(&mutex);
        wasOpen = port.isOpen();
        if (wasOpen) {
            port.clear(QSerialPort::AllDirections);
            port.close();
        }
    }
    closePending = false;
    // The conversation with the device on the old port ends here, whatever the new one does.
    m_owed.forget(!wasOpen             ? ConversationEnd::Opened
            : name == currentPort ? ConversationEnd::Reopened
                                  : ConversationEnd::PortChanged);
    emit sigMessage(SerialReset, QString());

    bool opened;
    QString reason;
    {
        QMutexLocker lock(&mutex);
        port.setPortName(name);
        port.setBaudRate(kBaud, QSerialPort::AllDirections);
        opened = port.open(QIODevice::ReadWrite);
        if (!opened)
            reason = port.errorString();
        lineBuffer.clear();
        droppingLine = false;
        m_secretPending = false;
        dropOutbox();
        resetDecoder();
    }
    // The boards reset as the port opens. Nothing is written meanwhile: every write goes
    // through this thread.
    if (opened)
        QThread::msleep(ulong(timing().settleMs));

    const QByteArray portText = name.toUtf8();
    if (opened) {
        emit sigMessage(SerialOpened,
            QString::asprintf(
                "init serial with port:%s,baudrate:%d success!", portText.constData(), baud));
    } else {
        g_AppLog.log(QStringLiteral("serial port %1 did not open: %2").arg(name, reason));
        emit sigMessage(SerialClosed,
            QString::asprintf(
                "init serial with port:%s,baudrate:%d failed!", portText.constData(), baud));
    }
    currentPort = name;
    return opened;
}

bool QSerial::close() { return close(ConversationEnd::Closed); }

bool QSerial::close(ConversationEnd why)
{
    closePort();
    m_owed.forget(why);
    emit sigMessage(SerialClosed, QStringLiteral("close serial success!"));
    return true;
}

void QSerial::closePort()
{
    // An error the port reports as it closes is this close's own: it closes nothing more.
    closePending = true;
    {
        QMutexLocker lock(&mutex);
        lineBuffer.clear();
        droppingLine = false;
        m_secretPending = false;
        dropOutbox();
        resetDecoder();
        currentPort.clear();
        if (port.isOpen()) {
            port.clear(QSerialPort::AllDirections);
            port.close();
        }
    }
    ++m_portGeneration;
    closePending = false;
}

bool QSerial::isOpen() { return portIsOpen(); }

bool QSerial::portIsOpen()
{
    // A port whose device is gone counts as closed while it waits to be closed.
    QMutexLocker lock(&mutex);
    return port.isOpen() && !closePending;
}

QString QSerial::getPortName() const { return currentPort; }

qint64 QSerial::writeBytes(const QByteArray& bytes, bool startWaiting, bool secret,
    quint64* owedLine, const OwedAnswers::Run& run, bool keep, const QString& echo,
    const std::function<bool()>& cancelled)
{
    qint64 written = -1;
    onOwnerThread([&] {
        m_lastHeld.reset();
        // A script thread's line handed over before a stop, written after it: the run that
        // sent it may have been stopped meanwhile.
        if (cancelled && cancelled()) {
            written = EndedWrite;
            return;
        }
        bool stopped = false;
        bool held = false;
        {
            QMutexLocker lock(&mutex);
            // Checked where the port changes hands: a run's line never reaches another
            // conversation than its own, however long a script thread took to get here.
            if (run.conversation != 0 && run.conversation != m_owed.conversation()) {
                written = EndedWrite;
                return;
            }
            if (startWaiting)
                replyBuffer.clear();
            if (!port.isOpen())
                return;
            // What comes up to the last stop goes at once; what follows it waits while the
            // record holds, as every line that owes an answer does then.
            const QList<QByteArray> lines = bytes.split('\n');
            int lastStop = -1;
            for (int i = 0; i < lines.size(); ++i) {
                if (OwedAnswers::isStop(QString::fromUtf8(lines.at(i))))
                    lastStop = i;
            }
            QByteArray head;
            QByteArray tail = bytes;
            if (lastStop >= 0) {
                head = lines.mid(0, lastStop + 1).join('\n') + '\n';
                tail = lines.mid(lastStop + 1).join('\n');
            }
            quint64 owed = 0;
            if (!head.isEmpty()) {
                // Lines kept back never went out: the stop settles them with the rest.
                dropOutbox();
                const QString text = QString::fromUtf8(head);
                owed = m_owed.written(text, run.id);
                written = port.write(head);
                stopped = true;
                if (written <= 0)
                    m_owed.notWritten(text);
            }
            if (!tail.isEmpty() && (head.isEmpty() || written == head.size())) {
                const QString text = QString::fromUtf8(tail);
                const int count = OwedAnswers::answersOwedIn(text);
                // A run's line goes only when no other sender's line is owed before it: checked
                // here, where the line is written, so that nothing slips in between.
                held = count > 0
                    && (m_owed.holding() || !m_outbox.empty()
                        || (run.isRun() && m_owed.owedToOthers(run) > 0));
                // Owed before the write: the answer may be read before this call returns.
                owed = m_owed.written(text, run.id, keep);
                if (held) {
                    m_lastHeld = std::make_shared<std::atomic<int>>(0);
                    m_outbox.push_back(HeldLine { tail, stopped ? QString() : echo, secret,
                        m_owed.conversation(), run.id, owed, count, startWaiting, cancelled,
                        m_lastHeld });
                    written = bytes.size();
                } else {
                    // Armed before the write, for the same reason.
                    if (secret)
                        m_secretPending = true;
                    const qint64 out = port.write(tail);
                    if (out <= 0)
                        m_owed.notWritten(text);
                    written = out <= 0 ? out : (head.size() + out);
                }
            }
            const bool ok = written == bytes.size();
            // The caller learns the line's number before its answer can be read.
            if (owedLine)
                *owedLine = ok ? owed : 0;
            if (startWaiting)
                waitingLine = ok ? owed : 0;
        }
        // Shown in the order the lines went out: a script thread's line is echoed here, on
        // the owner thread, before anything written after it; a line kept back when it goes.
        if (!echo.isEmpty() && written == bytes.size() && (!held || stopped))
            emit sigMessage(SerialSent, echo);
        // A stop's marker and window, and a line kept back, are the link's clock's business.
        if (stopped || held)
            scheduleService();
    });
    return written;
}

bool QSerial::waitWritten()
{
    bool flushed = false;
    // Not under the lock: the wait reads the port too and may deliver readyRead, whose slot
    // takes the lock. The event loop may have written everything already (a script thread's
    // write and wait are two hand-overs); the port's own wait counts that as a failure.
    onOwnerThread([&] {
        flushed = port.isOpen()
            && (port.bytesToWrite() == 0 || port.waitForBytesWritten(kWriteWaitMs));
    });
    return flushed;
}

QSerial::WriteResult QSerial::writeLine(const QByteArray& bytes, bool startWaiting, bool secret,
    quint64* owedLine, const OwedAnswers::Run& run, bool keep, const QString& echo,
    const std::function<bool()>& cancelled, const std::function<bool()>& giveUp)
{
    WriteResult result;
    // A sender whose run may be stopped while its line is kept back, and a sender that waits
    // for the line's answer, wait for it (the link's thread handling its events meanwhile); any
    // other sender's line goes when the link lets it.
    const bool waits = bool(cancelled) || bool(giveUp);
    Fate held;
    // One hand-over for the write and the wait for it: a script thread's line is out, flushed,
    // once the owner thread has run it, whatever that thread does next. A line kept back is
    // the link's to write.
    onOwnerThread([&] {
        result.written
            = writeBytes(bytes, startWaiting, secret, owedLine, run, keep, echo, cancelled);
        held = m_lastHeld;
        if (result.written >= 0)
            result.flushed = held || waitWritten();
    });
    if (!held || !waits)
        return result;
    // A line kept back: the call returns once it went out, or fails as a line dropped before
    // the write. A sender that gives up takes it out of the outbox, unless it went meanwhile:
    // a line whose sender was told it failed is never written afterwards.
    bool gaveUp = false;
    m_owed.waitUntil(
        OwedAnswers::Run(),
        [&] {
            if (held->load() != 0)
                return true;
            // A stopped run's line is dropped at once, not when the link would let it go.
            gaveUp = (giveUp && giveUp()) || (cancelled && cancelled());
            return gaveUp;
        },
        {}, QDeadlineTimer::Forever);
    if (gaveUp)
        onOwnerThread([&] { withdrawHeld(held); });
    if (held->load() != 1) {
        result.written = EndedWrite;
        result.keptBack = true;
        if (owedLine)
            *owedLine = 0;
        return result;
    }
    result.flushed = waitWritten();
    return result;
}

void QSerial::withdrawHeld(const Fate& fate)
{
    QMutexLocker lock(&mutex);
    for (auto it = m_outbox.begin(); it != m_outbox.end(); ++it) {
        if (it->fate != fate)
            continue;
        *fate = 2;
        m_owed.unsent(it->last, it->count);
        m_outbox.erase(it);
        break;
    }
    lock.unlock();
    // The lines behind it may go now.
    scheduleService();
}

void QSerial::scheduleService()
{
    if (m_linkMode != 1)
        m_recordClock.start(0);
}

void QSerial::serviceRecord()
{
    if (m_linkMode == 1)
        return;
    // A stop's end is judged on every answer that came: what the port already holds is read
    // first, however long this thread was kept from reading it (busy, or handling events inside
    // a delivery, when the port signals nothing). An "ok" that came behind the marker's tag then
    // ends the stop before the quiet window can, and no line goes out ahead of it.
    if (m_owed.holding())
        readWaiting();
    m_owed.expire();
    if (m_owed.markerDue())
        writeMarker();
    releaseHeld();
    const int ms = m_owed.msUntilDeadline();
    if (ms < 0)
        m_recordClock.stop();
    else
        m_recordClock.start(ms + 1);
}

void QSerial::writeMarker()
{
    QString marker;
    qint64 written = -1;
    {
        QMutexLocker lock(&mutex);
        if (!port.isOpen() || closePending)
            return;
        marker = m_owed.takeMarker();
        if (marker.isEmpty())
            return;
        written = port.write(marker.toUtf8() + '\n');
    }
    if (written > 0) {
        m_echoingMarker = true;
        emit sigMessage(SerialSent, marker);
        m_echoingMarker = false;
    }
}

void QSerial::releaseHeld()
{
    for (;;) {
        HeldLine line;
        qint64 written = -1;
        {
            QMutexLocker lock(&mutex);
            if (m_outbox.empty() || m_owed.holding())
                return;
            // A run's line waits for every other sender's line owed before it.
            const HeldLine& front = m_outbox.front();
            if (front.run != 0 && front.conversation == m_owed.conversation()
                && m_owed.owedToOthers(OwedAnswers::Run { front.conversation, front.run },
                       front.last - quint64(front.count) + 1)
                    > 0)
                return;
            line = m_outbox.front();
            m_outbox.pop_front();
            // Its conversation ended meanwhile, and settled it.
            if (line.conversation != m_owed.conversation() || !port.isOpen() || closePending) {
                *line.fate = 2;
                continue;
            }
            // Its run was stopped while it waited: it never goes out, and is owed nothing.
            if (line.cancelled && line.cancelled()) {
                *line.fate = 2;
                m_owed.unsent(line.last, line.count);
                continue;
            }
            if (line.secret)
                m_secretPending = true;
            // A wait's reply starts with its line on the wire, not with its keeping back.
            if (line.startsWait && waitingReply && waitingLine == line.last)
                replyBuffer.clear();
            written = port.write(line.bytes);
            *line.fate = written == line.bytes.size() ? 1 : 2;
        }
        if (written != line.bytes.size()) {
            portFailed(QStringLiteral("serial port %1 took no kept-back line; closing it")
                           .arg(currentPort.isEmpty() ? port.portName() : currentPort));
            return;
        }
        if (!line.echo.isEmpty())
            emit sigMessage(SerialSent, line.echo);
        m_owed.touch();
    }
}

void QSerial::dropOutbox()
{
    for (HeldLine& line : m_outbox)
        *line.fate = 2;
    m_outbox.clear();
    m_owed.touch();
}

void QSerial::drainInput()
{
    onOwnerThread([this] { OnReceive(); });
}

bool QSerial::send(const QString& cmd, quint64* owedLine)
{
    return sendLine(cmd, OwedAnswers::Run(), owedLine);
}

bool QSerial::send(const QString& cmd, const OwedAnswers::Run& run, quint64* owedLine,
    bool keep, const std::function<bool()>& cancelled)
{
    return sendLine(cmd, run, owedLine, keep, cancelled);
}

MoveSent QSerial::sendMove(const QString& cmd)
{
    MoveSent outcome = MoveSent::NoPort;
    const quint64 conversation = m_owed.conversation();
    // Asked before the write: a held line is waited for, and taken back by nothing but the
    // link (a further stop, the conversation's end).
    sendLine(cmd, OwedAnswers::Run(), nullptr, false, [] { return false; }, &outcome);
    if (outcome == MoveSent::Dropped
        && (!portIsOpen() || m_owed.conversation() != conversation))
        outcome = MoveSent::PortClosed;
    return outcome;
}

bool QSerial::sendLine(const QString& cmd, const OwedAnswers::Run& run, quint64* owedLine,
    bool keep, const std::function<bool()>& cancelled, MoveSent* move)
{
    if (owedLine)
        *owedLine = 0;
    if (move)
        *move = portIsOpen() ? MoveSent::NotWritten : MoveSent::NoPort;
    if (cmd.isEmpty())
        return false;
    // An ended run's line goes nowhere, the virtual robot included.
    if (run.isRun() && !m_owed.isCurrent(run))
        return false;
    const QString line = cmd + QLatin1Char('\n');
    modbus.mirrorCommand(toGbk(line));

    if (m_linkMode == 1) {
        // The made-up "ok" answers the line at once; with no device, a stop has nothing to
        // settle.
        const quint64 owed
            = OwedAnswers::isStop(cmd) ? 0 : m_owed.written(line, run.id, keep && owedLine);
        if (owedLine)
            *owedLine = owed;
        emit sigMessage(SerialSent, cmd);
        deliver(QStringLiteral("ok\n"), false);
        if (move)
            *move = MoveSent::Sent;
        return true;
    }
    if (!portIsOpen())
        return false;

    const bool homing = isHoming(line);
    // The firmware needs a short dwell before homing and a feed rate after it; both are the
    // homing's lines, dropped with it by a stop.
    if (homing && !sendLine(QStringLiteral("G4 P0.1"), run, nullptr, false, cancelled)
        && ((run.isRun() && !m_owed.isCurrent(run)) || (cancelled && cancelled())))
        return false;

    const QByteArray bytes = line.toUtf8();
    // Homing's number is that of its last line, the feed rate.
    const WriteResult r = writeLine(bytes, false, isSecretQuery(cmd),
        homing ? nullptr : owedLine, run, keep && !homing, cmd, cancelled);
    if (r.written == EndedWrite) {
        if (move)
            *move = MoveSent::Dropped;
        return false;
    }
    if (r.written == bytes.size()) {
        if (homing)
            return sendLine(QStringLiteral("G01 F2000"), run, owedLine, keep, cancelled, move);
        // A move's line counts once its bytes are out: the port takes them into its buffer
        // even when the device is gone, and fails only as it writes them.
        if (move && !r.flushed)
            return false;
        if (move)
            *move = MoveSent::Sent;
        return true;
    }
    if (owedLine)
        *owedLine = 0;
    emit sigMessage(SerialWriteError,
        QString::asprintf("error:comamnd length=%d,write=%d,pls check serial status",
            int(cmd.length()), int(r.written)));
    return false;
}

int QSerial::effectiveTimeout(const QString& cmd, int timeoutMs)
{
    return isHoming(cmd) ? HomingTimeoutMs : timeoutMs;
}

QByteArray QSerial::findStopWord(const QByteArray& reply)
{
    for (const char* word : kStopWords) {
        if (reply.contains(word))
            return QByteArray(word);
    }
    return QByteArray();
}

QSerial::WaitVerdict QSerial::judgeReply(
    const QByteArray& collected, const QByteArray& expect, bool pastTimeout)
{
    if (!findStopWord(collected).isEmpty())
        return WaitStopWord;
    // A reply that holds the expected text counts, even when the pass that sees it ran late.
    if (collected.contains(expect))
        return WaitReplied;
    return pastTimeout ? WaitTimedOut : WaitGoOn;
}

bool QSerial::sendAndWait(const QString& cmd, QByteArray& reply, int timeoutMs,
    const QByteArray& expect, const std::function<bool()>& cancelled, const OwedAnswers::Run& run)
{
    if (!portIsOpen() || cmd.isEmpty())
        return false;
    if (run.isRun() && !m_owed.isCurrent(run))
        return false;
    if (!beginWait(cmd))
        return false;
    if (cmd.contains(QLatin1String("M60"), Qt::CaseInsensitive))
        QThread::msleep(100);
    const int timeout = effectiveTimeout(cmd, timeoutMs);

    const QString line = cmd + QLatin1Char('\n');
    modbus.mirrorCommand(toGbk(line));

    if (m_linkMode == 1) {
        endWait();
        if (!OwedAnswers::isStop(cmd))
            m_owed.written(line, run.id);
        emit sigMessage(SerialSent, cmd);
        deliver(QStringLiteral("ok\n"), false);
        return true;
    }

    // What arrived before the line goes to its receivers now: the line's reply starts after it.
    drainInput();
    // The wait ends with the conversation it began in.
    const OwedAnswers::Run owner
        = run.isRun() ? run : OwedAnswers::Run { m_owed.conversation(), 0 };

    const bool secret = isSecretQuery(cmd);
    const QByteArray bytes = line.toUtf8();
    quint64 number = 0;
    // A line kept back waits through a stop's hold, which the link's clock bounds, and then,
    // while other senders' lines owed before it keep it back, for at most its time-out; the
    // time-out of its answer counts from its write. One that never went out is never written
    // afterwards: the caller is told "not sent", never "timeout".
    QElapsedTimer keptFree;
    keptFree.start();
    const auto giveUp = [&] {
        if ((cancelled && cancelled()) || !portIsOpen() || !m_owed.isCurrent(owner))
            return true;
        if (m_owed.holding()) {
            keptFree.restart();
            return false;
        }
        return timeout != 0 && keptFree.elapsed() > timeout;
    };
    // The echo goes out with the write, before the wait for it: that wait may already deliver
    // received lines, and they follow the command they answer.
    const WriteResult r = writeLine(bytes, true, secret, &number, owner, true, cmd, {}, giveUp);
    if (r.written == EndedWrite) {
        endWait();
        if (r.keptBack) {
            g_AppLog.log(QStringLiteral("serial: \"%1\" was kept back and not sent: %2")
                             .arg(maskSecrets(cmd),
                                 !portIsOpen() || !m_owed.isCurrent(owner)
                                     ? QStringLiteral("the conversation ended")
                                     : cancelled && cancelled()
                                     ? QStringLiteral("its sender stopped")
                                     : keptFree.elapsed() > timeout && timeout != 0
                                     ? QStringLiteral("lines owed before it were not answered in time")
                                     : QStringLiteral("a stop dropped it")));
            emit sigMessage(SerialReceived, QString::fromLatin1(NotSentReply));
            reply = NotSentReply;
        }
        return false;
    }
    if (r.written != bytes.size() || !r.flushed) {
        giveUpWait(number);
        return false;
    }

    const WaitOutcome outcome = awaitReply(number, expect, timeout, cancelled, owner, &reply);
    switch (outcome) {
    case WaitOutcome::Answered:
        endWait();
        return true;
    case WaitOutcome::Refused:
        endWait();
        // Shown again as the whole reply; it pays nothing and belongs to the line.
        deliverAgain(QString::fromUtf8(reply), secret, Shown { number, owner.id });
        return false;
    case WaitOutcome::StopWord:
        endWait();
        // A secret answer ahead of the error word stays a secret when shown again.
        deliverAgain(QString::fromUtf8(reply), secret, Shown());
        return false;
    case WaitOutcome::Settled:
        endWait();
        g_AppLog.log(
            QStringLiteral("serial: a stop settled the line awaited: %1").arg(maskSecrets(cmd)));
        return false;
    case WaitOutcome::Ended:
        g_AppLog.log(
            (portIsOpen() ? QStringLiteral("serial: the device restarted or the port changed while "
                                           "waiting for the reply to: %1")
                          : QStringLiteral("serial port closed while waiting for the reply to: %1"))
                .arg(maskSecrets(cmd)));
        giveUpWait(number);
        return false;
    case WaitOutcome::Cancelled:
        giveUpWait(number);
        return false;
    case WaitOutcome::TimedOut:
        break;
    }
    giveUpWait(number);
    emit sigMessage(SerialReceived, QStringLiteral("timeout"));
    reply = QByteArrayLiteral("timeout");
    return false;
}

bool QSerial::beginWait(const QString& cmd)
{
    // One reply buffer: a second wait would clear the reply that the running one collects.
    QMutexLocker lock(&mutex);
    if (waitingReply) {
        const QString running = waitingCommand;
        lock.unlock();
        g_AppLog.log(QStringLiteral("serial: \"%1\" refused: the reply to \"%2\" is awaited")
                         .arg(maskSecrets(cmd), maskSecrets(running)));
        return false;
    }
    waitingReply = true;
    waitingCommand = cmd;
    waitingStatusQuery = cmd.trimmed() == QLatin1String("?");
    waitingLine = OwedAnswers::PendingLine;
    return true;
}

QSerial::WaitOutcome QSerial::awaitReply(quint64 number, const QByteArray& expect, int timeout,
    const std::function<bool()>& cancelled, const OwedAnswers::Run& owner, QByteArray* reply)
{
    // A line that owes an answer ends with its own answer, paired by its number: an answer to
    // another line (a jog, a stopped run's) neither ends nor fails it. A line that owes none (a
    // question, a box read) ends once its own reply holds the expected text or an error word.
    const bool paired = number != 0 && !expect.isEmpty();
    WaitOutcome outcome = WaitOutcome::TimedOut;
    const qint64 start = monotonicSeconds();
    const auto decided = [&] {
        const bool pastTimeout = timeout != 0 && (monotonicSeconds() - start) * 1000 > timeout;
        if (paired) {
            // The answer first: the link pays a line and collects it in one step, so a reply
            // copied after the answer was taken holds that answer.
            QString answer;
            const bool came = m_owed.takeAnswer(number, &answer);
            *reply = replyCopy();
            if (came) {
                // Forgotten with the conversation, or settled by a stop: no answer comes.
                outcome = answer.isEmpty()           ? WaitOutcome::Settled
                    : OwedAnswers::isRefusal(answer) ? WaitOutcome::Refused
                                                     : WaitOutcome::Answered;
                return true;
            }
        } else {
            *reply = replyCopy();
            const WaitVerdict verdict = judgeReply(*reply, expect, pastTimeout);
            if (verdict == WaitStopWord || verdict == WaitReplied) {
                outcome = verdict == WaitStopWord ? WaitOutcome::StopWord : WaitOutcome::Answered;
                return true;
            }
        }
        outcome = WaitOutcome::TimedOut;
        return pastTimeout;
    };
    const OwedAnswers::StartWait end = m_owed.waitUntil(
        owner, decided, [&] { return (cancelled && cancelled()) || !portIsOpen(); },
        QDeadlineTimer::Forever);
    if (end == OwedAnswers::StartWait::Clear)
        // A settled line whose conversation ended is the conversation's end.
        return outcome == WaitOutcome::Settled && !(portIsOpen() && m_owed.isCurrent(owner))
            ? WaitOutcome::Ended
            : outcome;
    // Stopped by the caller, or the device went away or is another one now.
    return !portIsOpen() || !m_owed.isCurrent(owner) ? WaitOutcome::Ended : WaitOutcome::Cancelled;
}

void QSerial::giveUpWait(quint64 number)
{
    if (number != 0)
        m_owed.dropKept(number);
    endWait();
}

QByteArray QSerial::replyCopy()
{
    QMutexLocker lock(&mutex);
    return replyBuffer;
}

void QSerial::endWait()
{
    QMutexLocker lock(&mutex);
    waitingReply = false;
    waitingCommand.clear();
}

bool QSerial::isOwnReply(
    const QString& line, const OwedAnswers::Answer& answer, quint64 ownLine, bool statusQuery)
{
    // A stop's answer (a dropped line's, a marker's tag or "ok", however late) is no wait's; an
    // answer that paid a line belongs to that line.
    if (answer.stopped)
        return false;
    if (answer.line != 0)
        return answer.line == ownLine;
    return !OwedAnswers::isStatusReport(line) || statusQuery;
}

void QSerial::deliver(const QString& line, bool fromPort)
{
    OwedAnswers::Answer answer;
    bool secret = false;
    {
        // Paid and collected in one step: a waiter that finds its answer kept finds the line in
        // its reply too.
        QMutexLocker lock(&mutex);
        // Paid as each line is delivered, so that a receiver sees the line its answer belongs to.
        answer = m_owed.received(line);
        if (fromPort) {
            // A secret query's answer is the first line after it that answers no other line
            // nor a stop and is no status report ("ok" included: better masked once too often).
            if (m_secretPending && answer.line == 0 && !answer.stopped
                && !OwedAnswers::isStatusReport(line)) {
                secret = true;
                m_secretPending = false;
            }
            // The reply a wait collects is its line's own: never a status report someone else
            // asked for, nor an answer that paid another line.
            if (waitingReply && isOwnReply(line, answer, waitingLine, waitingStatusQuery))
                replyBuffer += line.toUtf8() + '\n';
        }
    }
    // A waiting thread looks again at the reply and the record.
    m_owed.touch();
    emitReceived(line, secret, Shown { answer.line, answer.run });
}

void QSerial::deliverAgain(const QString& text, bool secret, Shown answered)
{
    // From a script thread, on the link's thread: its receivers there read which line it
    // answers while it is delivered, as they do for a line read from the port.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, text, secret, answered] { emitReceived(text, secret, answered); },
            Qt::QueuedConnection);
        return;
    }
    emitReceived(text, secret, answered);
}

void QSerial::emitReceived(const QString& line, bool secret, Shown answered)
{
    // From a script thread (the virtual robot's made-up "ok") the receivers get the line
    // queued, after these marks are gone: they mark direct deliveries only.
    if (QThread::currentThread() != thread()) {
        emit sigMessage(SerialReceived, line);
        return;
    }
    // Kept and restored: a receiver may run a nested wait that delivers lines of its own.
    const bool previous = m_deliveringSecret.load();
    const quint64 previousLine = m_answeringLine.load();
    const quint64 previousRun = m_answeringRun.load();
    m_deliveringSecret = secret;
    m_answeringLine = answered.line;
    m_answeringRun = answered.run;
    emit sigMessage(SerialReceived, line);
    m_deliveringSecret = previous;
    m_answeringLine = previousLine;
    m_answeringRun = previousRun;
}

void QSerial::OnReceive()
{
    if (m_linkMode == 1) {
        emit sigMessage(SerialReceived, QStringLiteral("ok\n"));
        return;
    }
    // A wait inside a delivery lets the port read on into its buffer, but the port signals no
    // input while its signal is being handled: what it read meanwhile is taken here once the
    // delivery is over, not left until the device sends again. Bounded, so that a device that
    // never pauses cannot keep the thread here.
    for (int pass = 0; pass < kReadPasses && takeReceived(); ++pass)
        deliverReceived();
}

bool QSerial::takeReceived()
{
    bool startedDropping = false;
    {
        QMutexLocker lock(&mutex);
        const QByteArray data = port.readAll();
        if (data.isEmpty())
            return false;
        lineBuffer += decoder->toUnicode(data);
        int from = 0;
        int nl;
        while ((nl = lineBuffer.indexOf(QLatin1Char('\n'), from)) >= 0) {
            if (droppingLine) {
                droppingLine = false;
            } else if (nl - from > MaxPartialLine) {
                // The same line, had it come in smaller reads, would be dropped as it grew.
                startedDropping = true;
            } else {
                m_received.push_back(lineBuffer.mid(from, nl - from));
            }
            from = nl + 1;
        }
        lineBuffer.remove(0, from);
        if (!droppingLine && lineBuffer.size() > MaxPartialLine) {
            startedDropping = true;
            droppingLine = true;
        }
        if (droppingLine)
            lineBuffer.clear();
    }
    if (startedDropping)
        g_AppLog.log(QStringLiteral(
            "serial: received a line longer than %1 characters; dropping it up to its line end")
                         .arg(MaxPartialLine));
    return true;
}

void QSerial::deliverReceived()
{
    bool delivered = false;
    for (;;) {
        QString line;
        {
            QMutexLocker lock(&mutex);
            if (m_received.empty())
                break;
            line = m_received.front();
            m_received.pop_front();
        }
        deliver(line, true);
        delivered = true;
    }
    // An answer may have ended a stop's wait, asked for the marker again or ended the
    // conversation: the link's clock looks once this delivery is over.
    if (delivered)
        scheduleService();
}

void QSerial::readWaiting()
{
    if (m_linkMode == 1 || m_probing)
        return;
    // The port reads what the system holds into its buffer (and signals it, unless a delivery
    // is under way); whatever it holds then is delivered, after any line read before it.
    for (int pass = 0; pass < kReadPasses && inputWaiting(); ++pass)
        port.waitForReadyRead(0);
    OnReceive();
}

bool QSerial::inputWaiting()
{
#ifdef Q_OS_UNIX
    QMutexLocker lock(&mutex);
    if (!port.isOpen() || closePending)
        return false;
    pollfd fd {};
    fd.fd = int(port.handle());
    fd.events = POLLIN;
    return fd.fd >= 0 && ::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0;
#else
    return false;
#endif
}

void QSerial::onPortError(QSerialPort::SerialPortError error)
{
    if ((error != QSerialPort::ResourceError && error != QSerialPort::ReadError) || !port.isOpen())
        return;
    if (closePending)
        return;
    // The port reports a read that would block (the bytes a readiness report announced were
    // taken by another read of the port, such as the one inside a write wait, or by another
    // program reading the same node) as a resource or read error, as it does a line that hung
    // up. However many come, a live line stays open: the port is closed as lost only when the
    // device is gone, its node removed or the line reporting a hang-up or an error of its own.
    if (!deviceGone()) {
        port.clearError();
        // The port stops reading at a resource error; asking for its read buffer again starts
        // it, once control is back in the event loop (the error is reported from inside a read).
        QMetaObject::invokeMethod(
            this,
            [this] {
                QMutexLocker lock(&mutex);
                if (port.isOpen())
                    port.setReadBufferSize(port.readBufferSize());
            },
            Qt::QueuedConnection);
        return;
    }
    portFailed(QStringLiteral("serial port %1 failed (%2); closing it")
                   .arg(currentPort.isEmpty() ? port.portName() : currentPort, port.errorString()));
}

void QSerial::portFailed(const QString& why)
{
    closePending = true;
    g_AppLog.log(why);
    // The device is gone: its conversation ends now, so that no wait or run goes on into the
    // dead port. The port itself is closed from the event loop (the error is reported from
    // inside a port call), unless it was closed or opened again meanwhile.
    m_owed.forget(ConversationEnd::Lost);
    {
        QMutexLocker lock(&mutex);
        dropOutbox();
    }
    const int generation = m_portGeneration;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation != m_portGeneration)
                return;
            // Closing a failed port may report one more error; it is this same failure.
            closePort();
            emit sigMessage(SerialClosed, QStringLiteral("close serial success!"));
        },
        Qt::QueuedConnection);
}

bool QSerial::deviceGone()
{
    // The node is gone: the adapter was unplugged, or the simulated device's link removed.
    const QString node = currentPort.isEmpty() ? port.portName() : currentPort;
    if (!node.isEmpty()
        && !QFileInfo::exists(
            node.startsWith(QLatin1Char('/')) ? node : QStringLiteral("/dev/") + node))
        return true;
    return lineHungUp();
}

bool QSerial::lineHungUp()
{
#ifdef Q_OS_UNIX
    pollfd fd {};
    fd.fd = int(port.handle());
    fd.events = POLLIN;
    if (fd.fd < 0 || ::poll(&fd, 1, 0) < 0)
        return true;
    return (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#else
    return true;
#endif
}

bool QSerial::probe(const QString& /*portName*/, QByteArray& reply)
{
    if (!portIsOpen())
        return false;
    // The probe reads the port itself; the link's clock leaves it alone meanwhile.
    disconnect(&port, &QSerialPort::readyRead, this, &QSerial::OnReceive);
    m_probing = true;
    const auto probed = qScopeGuard([this] { m_probing = false; });
    QElapsedTimer timer;
    timer.start();
    bool last = false;
    while (!last) {
        {
            QMutexLocker lock(&mutex);
            port.write("$v\n");
        }
        port.waitForBytesWritten(kProbeWriteWaitMs);
        QCoreApplication::processEvents();
        if (timer.elapsed() > timing().probeMs)
            last = true;
        if (!portIsOpen())
            break;
        port.waitForReadyRead(timing().probeReadMs);
        QByteArray bytes;
        {
            QMutexLocker lock(&mutex);
            bytes = port.readAll();
        }
        // Each pass stands alone: "ok" and the tag must come in the same answer.
        if (!bytes.isEmpty() && bytes.contains("ok") && modelTagAt(bytes) >= 0) {
            reply = bytes;
            // Its answers are known by their shape now: a stop can be marked.
            m_owed.identified();
            connect(
                &port, &QSerialPort::readyRead, this, &QSerial::OnReceive, Qt::UniqueConnection);
            return true;
        }
    }
    connect(&port, &QSerialPort::readyRead, this, &QSerial::OnReceive, Qt::UniqueConnection);
    return false;
}

QString QSerial::autoConnect(QByteArray& reply)
{
    reply.clear();
    const QList<QextPortInfo> ports = getAvailablePorts();
    if (!ports.isEmpty())
        emit sigMessage(SerialReset, QString());
    for (const QextPortInfo& info : ports) {
        if (info.productID != QextSerialEnumerator::Ch340Product)
            continue;
        bool opened;
        {
            QMutexLocker lock(&mutex);
            port.setPortName(info.portName);
            port.setBaudRate(kBaud, QSerialPort::AllDirections);
            opened = port.open(QIODevice::ReadWrite);
        }
        if (!opened)
            continue;
        QThread::msleep(ulong(timing().settleMs));
        if (probe(info.portName, reply)) {
            m_owed.forget(ConversationEnd::Opened);
            m_owed.identified();
            currentPort = info.portName;
            // The same open event as every other road to a port: the receivers start a new
            // conversation (the arm's pose among it is unknown until it reports).
            const QByteArray portText = info.portName.toUtf8();
            emit sigMessage(SerialOpened,
                QString::asprintf("init serial with port:%s,baudrate:%d success!",
                    portText.constData(), kBaud));
            return info.portName;
        }
        QMutexLocker lock(&mutex);
        port.close();
    }
    return QString();
}

void QSerial::onDeviceDiscovered(const QextPortInfo& info)
{
    if (!isUsbPort(info))
        return;
    if (lastArrivedPort == lastRemovedPort)
        lastRemovedPort.clear();
    if (lastArrivedPort == info.portName)
        return;
    lastArrivedPort = info.portName;
    emit sigOnDeviceChanged(+1, info.portName);
}

void QSerial::onDeviceRemoved(const QextPortInfo& info)
{
    if (!isUsbPort(info))
        return;
    if (lastArrivedPort == lastRemovedPort)
        lastArrivedPort.clear();
    if (lastRemovedPort == info.portName)
        return;
    lastRemovedPort = info.portName;
    // A removal seen by the port list's last look, with the node back by now: the port was
    // opened again meanwhile (a dead one still fails on its own and closes as lost).
    const QString node = info.physName.isEmpty() ? info.portName : info.physName;
    if (info.portName == currentPort && !QFileInfo::exists(node))
        close(ConversationEnd::Lost);
    emit sigOnDeviceChanged(-1, info.portName);
}

bool QSerial::getIOADIValue(short index, ushort* value)
{
    return modbus.readDigitalInput(index, value);
}

bool QSerial::getIOAFIValue(short index, float* value)
{
    return modbus.readAnalogInput(index, value);
}

bool QSerial::setIOADOValue(short index, short value)
{
    return modbus.writeDigitalOutput(index, value);
}

bool QSerial::setIOAFOValue(short index, float value)
{
    return modbus.writeAnalogOutput(index, value);
}
