/*
 * Polls the device in a loop driven by one timer and the link's messages. sendQuery() arms the
 * timer as the answer's deadline; onSerialMessage() takes the answer and either ends the follow or
 * has sendWhenDue() send again or arm the same timer for the next query. m_inFlight tells onWake()
 * which of the two waits is over.
 */
#include "core/statusfollower.h"

#include "core/qserial.h"
#include "core/xsysconfig.h"

#include <chrono>

namespace {

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

bool StatusFollower::isMoving(const QString& report)
{
    // The state word runs from "<" to the first ",", ":" or "|" ("<Hold:0|..." included).
    const QString trimmed = report.trimmed();
    if (!trimmed.startsWith(QLatin1Char('<')))
        return false;
    // For "<Run|" the scan stops at index 4, so the state is the 3 characters from index 1.
    int end = 1;
    while (end < trimmed.size() && trimmed.at(end).isLetter())
        ++end;
    const QStringRef state = trimmed.midRef(1, end - 1);
    // A held arm still has its moves ahead of it: CONTINUE runs them.
    return state == QLatin1String("Run") || state == QLatin1String("Hold");
}

StatusFollower::StatusFollower(QObject* parent)
    : QObject(parent)
    , m_send([] { return g_QSerial.send(g_SysConfig.getGcodeQuery()); })
    , m_clock(steadyMs)
    , m_follows(isMoving)
{
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
    connect(&m_wake, &QTimer::timeout, this, &StatusFollower::onWake);
}

void StatusFollower::setSend(Send send)
{
    if (send)
        m_send = std::move(send);
}

void StatusFollower::setClock(Clock clock) { m_clock = clock ? std::move(clock) : Clock(steadyMs); }

void StatusFollower::setFollows(Follows follows)
{
    if (follows)
        m_follows = std::move(follows);
}

// On the object's own thread begin() runs before this returns; from another thread it is queued,
// so isActive() may still be false afterwards.
void StatusFollower::start()
{
    // A script thread ends its run with this call; the follow itself belongs to the GUI thread.
    QMetaObject::invokeMethod(this, [this] { begin(); });
}

void StatusFollower::stop()
{
    QMetaObject::invokeMethod(this, [this] { end(); });
}

void StatusFollower::begin()
{
    // Connected once only: a second connection would deliver each message twice.
    if (m_listensToLink && !m_connected) {
        connect(&g_QSerial, &QSerial::sigMessage, this, &StatusFollower::onSerialMessage);
        m_connected = true;
    }
    m_active = true;
    m_sent = 0;
    sendQuery();
}

void StatusFollower::end()
{
    m_wake.stop();
    m_inFlight = false;
    if (!m_active)
        return;
    // Cleared before the signal, so a slot that calls start() from ended() keeps its new follow.
    m_active = false;
    emit ended();
}

void StatusFollower::sendQuery()
{
    m_inFlight = true;
    m_lastSent = m_clock();
    const int number = ++m_sent;
    // The answer's deadline is set before the write: the answer may arrive while it writes.
    m_wake.start(AnswerTimeoutMs);
    // An answer handled during m_send() may already have sent the next query. If query 3 then
    // reports failure while m_sent is 4, the newer query must go on.
    if (!m_send() && m_active && m_sent == number)
        end();
}

void StatusFollower::sendWhenDue()
{
    // With an interval of 100, a query sent at 5000 and answered at 5030 leaves 70 ms to wait;
    // answered at 5140, the next goes out at once.
    const qint64 wait = m_lastSent + m_intervalMs - m_clock();
    if (wait <= 0)
        sendQuery();
    else
        m_wake.start(int(wait));
}

void StatusFollower::onWake()
{
    if (!m_active)
        return;
    if (!m_inFlight) {
        sendWhenDue();
        return;
    }
    // The clock decides, not the timer's firing: a wake 990 ms after the query waits 10 ms more.
    const qint64 left = m_lastSent + AnswerTimeoutMs - m_clock();
    if (left <= 0)
        end();
    else
        m_wake.start(int(left));
}

void StatusFollower::onSerialMessage(int type, const QString& message)
{
    if (!m_active)
        return;
    switch (type) {
    case SerialOpened:
    case SerialClosed:
    case SerialWriteError:
    case SerialReset:
        end();
        return;
    case SerialReceived:
        break;
    default:
        return;
    }
    if (!m_inFlight || !OwedAnswers::isStatusReport(message))
        return;
    // Cleared first, so further reports are ignored until the next query goes out.
    m_inFlight = false;
    if (m_follows(message))
        sendWhenDue();
    else
        end();
}
