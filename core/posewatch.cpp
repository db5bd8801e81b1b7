#include "core/posewatch.h"

#include "core/owedanswers.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"

namespace {

// The state word of a report: from "<" up to the first character that is no letter.
QStringRef stateWord(const QString& trimmed)
{
    int end = 1;
    while (end < trimmed.size() && trimmed.at(end).isLetter())
        ++end;
    return trimmed.midRef(1, end - 1);
}

// A report that carries the whole pose, as the arm writes it into the panel's fields.
bool carriesPose(const QString& trimmed)
{
    return trimmed.count(QLatin1Char(',')) == 16 && !trimmed.startsWith(QLatin1String("<Home"));
}

} // namespace

PoseWatch::PoseWatch(QSerial* link)
    : m_link(link)
{
    m_quiet.setSingleShot(true);
    connect(&m_quiet, &QTimer::timeout, this, &PoseWatch::onQuiet);
}

bool PoseWatch::isStatusQuery(const QString& wireLine)
{
    const QString line = wireLine.trimmed();
    if (line.isEmpty())
        return false;
    const QString query = g_SysConfig.getGcodeQuery().trimmed();
    return line == QLatin1String("?") || (!query.isEmpty() && line == query);
}

bool PoseWatch::isReadOnly(const QString& wireLine)
{
    const QString line = wireLine.trimmed();
    if (line.isEmpty() || isStatusQuery(line))
        return true;
    // Questions are answered with their values; "$v" is also the stop's marker.
    if (line.endsWith(QLatin1Char('?')))
        return true;
    static const char* const reads[] = { "$v", "$V", "$$", "$I", "o101", "o102", "o110" };
    for (const char* read : reads) {
        if (line == QLatin1String(read))
            return true;
    }
    return line.startsWith(QLatin1String("o114"));
}

MoveSent PoseWatch::sendOwnJog(const QString& line)
{
    // By its text: while a kept-back jog is waited for, other senders' lines go out first.
    m_ownJog = line.trimmed();
    const MoveSent sent = m_link->sendMove(line);
    m_ownJog.clear();
    return sent;
}

void PoseWatch::reset()
{
    m_known = true;
    // Whatever was written so far is before the conversation: a query from now on is after it.
    m_lastMove = m_written;
    m_queries.clear();
    m_followPending = false;
    m_quiet.stop();
}

void PoseWatch::beginConversation()
{
    reset();
    if (m_link->linkMode() != 1)
        lose();
}

void PoseWatch::lose()
{
    if (!m_known)
        return;
    m_known = false;
    emit poseLost();
}

void PoseWatch::onSerialMessage(int type, const QString& message)
{
    switch (type) {
    case SerialOpened:
        beginConversation();
        return;
    case SerialClosed:
    case SerialReset:
        // Nothing more comes of what was written: no report answers its queries.
        m_queries.clear();
        m_followPending = false;
        m_quiet.stop();
        return;
    case SerialSent:
        // One echo may hold several lines, in the order they went out.
        for (const QString& line : message.split(QLatin1Char('\n')))
            takeSent(line);
        return;
    case SerialReceived:
        if (OwedAnswers::isStatusReport(message))
            takeReport(message.trimmed());
        // An answer: once the link is quiet the arm is followed.
        if (m_followPending)
            m_quiet.start(QuietMs);
        return;
    default:
        return;
    }
}

void PoseWatch::takeSent(const QString& wireLine)
{
    if (wireLine.trimmed().isEmpty())
        return;
    ++m_written;
    if (isStatusQuery(wireLine)) {
        m_queries.push_back(m_written);
        if (int(m_queries.size()) > MaxQueriesInFlight)
            m_queries.pop_front();
    } else if (!isReadOnly(wireLine) && m_link->linkMode() != 1) {
        m_lastMove = m_written;
        if (m_ownJog.isEmpty() || wireLine.trimmed() != m_ownJog) {
            lose();
            m_followPending = true;
        }
    }
    // The link is not quiet yet.
    if (m_followPending)
        m_quiet.start(QuietMs);
}

void PoseWatch::takeReport(const QString& report)
{
    quint64 query = 0;
    if (!m_queries.empty()) {
        query = m_queries.front();
        m_queries.pop_front();
    }
    if (!carriesPose(report))
        return;
    m_lastReportAsked = query;
    const bool stands = stateWord(report) == QLatin1String("Idle");
    OwedAnswers& owed = m_link->owedAnswers();
    if (stands && query > m_lastMove && owed.owed() == 0 && !owed.holding()) {
        m_known = true;
        m_followPending = false;
        m_quiet.stop();
        emit poseKnown();
        return;
    }
    // The fields take this report's pose, which is not where the arm stands still.
    lose();
}

void PoseWatch::onQuiet()
{
    if (!m_followPending)
        return;
    if (m_known) {
        m_followPending = false;
        return;
    }
    // The other sender's line is not answered yet: the follow starts once it is.
    if (m_link->owedAnswers().owed() > 0 || m_link->owedAnswers().holding()) {
        m_quiet.start(QuietMs);
        return;
    }
    m_followPending = false;
    emit followWanted();
}
