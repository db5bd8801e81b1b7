#include "core/owedanswers.h"

#include "core/applog.h"
#include "core/qserial.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QVector>

namespace {

// Replies that stand in for the "ok" of a line the device refuses, beyond the link's own stop
// words: those the players and script runners add.
const char* const kPlayerErrorWords[] = { "Undefined", "Using reset" };

const char* const kModelTags[] = { "Kelvary,", "Norvo,", "Brix3,", "Q6,", "ZK7," };

// Ended conversations remembered for the runs that belonged to them.
constexpr quint64 kEndsKept = 64;
// Dropped lines remembered for the answers still on their way; older ones count as the stop's.
constexpr size_t kDroppedKept = 4096;
// The longest a wait blocks without an event or a change of the record.
constexpr int kTickMs = 10;

QStringRef withoutReturn(const QStringRef& line)
{
    return line.endsWith(QLatin1Char('\r')) ? line.left(line.size() - 1) : line;
}

bool holdsPlayerErrorWord(const QString& line)
{
    for (const char* word : kPlayerErrorWords) {
        if (line.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
}

int OwedAnswers::answersOwed(const QString& wireLine)
{
    const QStringRef line = withoutReturn(QStringRef(&wireLine));
    if (line.isEmpty())
        return 0;
    const QStringRef c = line.trimmed();
    if (c == QLatin1String("!") || c == QLatin1String("~") || c == QLatin1String("%"))
        return 0;
    // Questions ("?", the controller box's "o162?", "O163=?") and the box's reads are answered
    // with a report or their values, never with "ok".
    if (c.endsWith(QLatin1Char('?')) || c == QLatin1String("o101") || c == QLatin1String("o102")
        || c == QLatin1String("o110") || c.startsWith(QLatin1String("o114")))
        return 0;
    return 1;
}

bool OwedAnswers::isStop(const QString& wireLine)
{
    return withoutReturn(QStringRef(&wireLine)).trimmed() == QLatin1String("%");
}

bool OwedAnswers::isOk(const QString& line)
{
    const QString t = line.trimmed();
    const QLatin1String ok("ok");
    if (t.startsWith(ok) && (t.size() == 2 || !isWordChar(t.at(2))))
        return true;
    return t.endsWith(ok) && t.size() > 2 && t.at(t.size() - 3).isSpace();
}

bool OwedAnswers::isValueLine(const QString& line)
{
    const QString t = line.trimmed();
    if (t.size() >= 5 && (t.at(0) == QLatin1Char('o') || t.at(0) == QLatin1Char('O'))
        && t.at(1) == QLatin1Char('1') && t.at(2).isDigit() && t.at(3).isDigit()
        && (t.at(4) == QLatin1Char('=') || t.at(4) == QLatin1Char(',')))
        return true;
    if (t.startsWith(QLatin1Char('$'))) {
        int i = 1;
        while (i < t.size() && t.at(i).isDigit())
            ++i;
        return i > 1 && i < t.size() && t.at(i) == QLatin1Char('=');
    }
    return false;
}

bool OwedAnswers::isModelTagLine(const QString& line)
{
    if (isValueLine(line) || isStatusReport(line))
        return false;
    for (const char* tag : kModelTags) {
        // The tag as a word of its own: "XQ6," is none.
        const int at = line.indexOf(QLatin1String(tag));
        if (at == 0 || (at > 0 && !isWordChar(line.at(at - 1))))
            return true;
    }
    return false;
}

bool OwedAnswers::isAnswer(const QString& line)
{
    if (isStatusReport(line) || isValueLine(line))
        return false;
    if (isOk(line))
        return true;
    if (!QSerial::findStopWord(line.toUtf8()).isEmpty())
        return true;
    return holdsPlayerErrorWord(line);
}

bool OwedAnswers::isRefusal(const QString& line)
{
    if (!isAnswer(line))
        return false;
    return !isOk(line) || !QSerial::findStopWord(line.toUtf8()).isEmpty()
        || holdsPlayerErrorWord(line);
}

bool OwedAnswers::isStatusReport(const QString& line)
{
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(QLatin1Char('<')) && trimmed.endsWith(QLatin1Char('>'));
}

bool OwedAnswers::isBanner(const QString& line)
{
    return line.trimmed().startsWith(QLatin1String("ROVANA Robot"), Qt::CaseInsensitive);
}

QString OwedAnswers::markerLine() { return QStringLiteral("$v"); }

qint64 OwedAnswers::nowMs()
{
    static QElapsedTimer clock;
    static const bool started = (clock.start(), true);
    Q_UNUSED(started);
    return clock.elapsed();
}

OwedAnswers::Run OwedAnswers::beginRun()
{
    QMutexLocker lock(&m_lock);
    return Run { m_conversation, ++m_lastRun };
}

quint64 OwedAnswers::conversation() const
{
    QMutexLocker lock(&m_lock);
    return m_conversation;
}

bool OwedAnswers::isCurrent(const Run& run) const
{
    QMutexLocker lock(&m_lock);
    return run.conversation == m_conversation;
}

ConversationEnd OwedAnswers::endOf(quint64 conversation) const
{
    QMutexLocker lock(&m_lock);
    if (conversation == m_conversation)
        return ConversationEnd::None;
    // Too old to be remembered: it ended long ago, somehow.
    return m_ends.value(conversation, ConversationEnd::Lost);
}

quint64 OwedAnswers::written(const QString& text, quint64 run, bool keep)
{
    QMutexLocker lock(&m_lock);
    m_markerDue = false;
    quint64 last = 0;
    const QVector<QStringRef> lines = text.splitRef(QLatin1Char('\n'));
    for (const QStringRef& ref : lines) {
        const QString line = ref.toString();
        if (isStop(line)) {
            // Everything owed is settled: the device drops what it has not taken, and what is
            // on its way belongs to the dropped lines.
            for (quint64 n = m_paid + 1; n <= m_written; ++n) {
                const Owed& o = m_owed[size_t(n - m_paid - 1)];
                if (o.keep)
                    m_kept.insert(n, QString());
                m_dropped.push_back(Dropped { n, o.run });
            }
            while (m_dropped.size() > kDroppedKept)
                m_dropped.pop_front();
            m_owed.clear();
            // The stop's own number, settled at once: an answer beyond the dropped lines is its.
            m_stopLine = ++m_written;
            m_paid = m_written;
            m_stopRun = run;
            m_staleWhileOwed.clear();
            if (m_identified) {
                m_markerDue = true;
                m_settleFrom = -1;
            } else {
                m_settleFrom = m_lastSettleAnswer = nowMs();
            }
            continue;
        }
        if (answersOwed(line) == 0)
            continue;
        // A new line's answer is its own: the window closes.
        m_settleFrom = -1;
        last = ++m_written;
        m_owed.push_back(Owed { run, false });
    }
    if (keep && last != 0)
        m_owed.back().keep = true;
    changedLocked();
    return last;
}

QString OwedAnswers::stopMarker()
{
    QMutexLocker lock(&m_lock);
    if (!m_markerDue)
        return QString();
    m_markerDue = false;
    if (m_markers.empty()) {
        m_markerFrom = nowMs();
        m_markerTagCame = false;
    }
    m_markers.push_back(Dropped { m_stopLine, m_stopRun });
    return markerLine();
}

void OwedAnswers::notWritten(const QString& text, bool withMarker)
{
    int count = 0;
    for (const QStringRef& ref : text.splitRef(QLatin1Char('\n')))
        count += answersOwed(ref.toString());
    QMutexLocker lock(&m_lock);
    // Never below what was paid: answers already read stay read.
    while (count-- > 0 && m_written > m_paid) {
        m_owed.pop_back();
        m_kept.remove(m_written);
        --m_written;
    }
    if (withMarker && !m_markers.empty()) {
        m_markers.pop_back();
        if (m_markers.empty())
            m_markerFrom = -1;
    }
    changedLocked();
}

void OwedAnswers::identified()
{
    QMutexLocker lock(&m_lock);
    m_identified = true;
}

bool OwedAnswers::isIdentified() const
{
    QMutexLocker lock(&m_lock);
    return m_identified;
}

OwedAnswers::Answer OwedAnswers::staleLocked() const
{
    Answer answer;
    answer.stopped = true;
    if (!m_dropped.empty()) {
        answer.line = m_dropped.front().line;
        answer.run = m_dropped.front().run;
        m_dropped.pop_front();
    } else if (!m_markers.empty()) {
        answer.line = m_markers.front().line;
        answer.run = m_markers.front().run;
    } else {
        answer.line = m_stopLine;
        answer.run = m_stopRun;
    }
    return answer;
}

OwedAnswers::Answer OwedAnswers::payLocked(const QString& line) const
{
    Answer answer;
    if (m_paid >= m_written)
        return answer;
    const Owed paid = m_owed.front();
    m_owed.pop_front();
    answer.line = ++m_paid;
    answer.run = paid.run;
    if (paid.keep)
        m_kept.insert(answer.line, line);
    return answer;
}

void OwedAnswers::expireMarkersLocked(qint64 now) const
{
    if (m_markers.empty() || now - m_markerFrom <= markerBoundMs())
        return;
    g_AppLog.log(QStringLiteral(
        "serial: the device did not answer the stop's marker within %1 ms; answers pay lines in "
        "order again")
                     .arg(markerBoundMs()));
    m_markers.clear();
    m_markerTagCame = false;
    m_markerFrom = -1;
    m_dropped.clear();
    // Later stops settle by the window, until the device's model tag comes again.
    m_identified = false;
    // As though no marker had gone out: what came since the lines after it were written pays
    // them in order.
    while (!m_staleWhileOwed.empty() && m_paid < m_written) {
        payLocked(m_staleWhileOwed.front());
        m_staleWhileOwed.pop_front();
    }
    m_staleWhileOwed.clear();
    changedLocked();
}

OwedAnswers::Answer OwedAnswers::received(const QString& line)
{
    Answer answer;
    QMutexLocker lock(&m_lock);
    changedLocked();
    if (isBanner(line)) {
        // A restarted device answers nothing it was sent before.
        forgetLocked(ConversationEnd::Restarted);
        answer.restarted = true;
        return answer;
    }
    const qint64 now = nowMs();
    expireMarkersLocked(now);
    if (isModelTagLine(line)) {
        m_identified = true;
        // The oldest marker's answer has begun: its "ok" follows (on this line, or the next).
        if (!m_markers.empty()) {
            m_markerTagCame = true;
            answer.stopped = true;
            answer.line = m_markers.front().line;
            answer.run = m_markers.front().run;
        }
    }
    if (!isAnswer(line))
        return answer;
    if (!m_markers.empty()) {
        if (m_markerTagCame) {
            // The marker's own answer: what its stop dropped has answered by now, in order.
            m_markerTagCame = false;
            const Dropped stop = m_markers.front();
            m_markers.pop_front();
            while (!m_dropped.empty() && m_dropped.front().line < stop.line)
                m_dropped.pop_front();
            answer.stopped = true;
            answer.line = stop.line;
            answer.run = stop.run;
            if (m_markers.empty()) {
                m_markerFrom = -1;
                m_dropped.clear();
                m_staleWhileOwed.clear();
            } else {
                m_markerFrom = now;
            }
            return answer;
        }
        // Before the marker's answer: the stopped run's, however late.
        if (m_paid < m_written && m_staleWhileOwed.size() < kDroppedKept)
            m_staleWhileOwed.push_back(line);
        return staleLocked();
    }
    if (settlingLocked(now)) {
        m_lastSettleAnswer = now;
        return staleLocked();
    }
    m_settleFrom = -1;
    m_dropped.clear();
    return payLocked(line);
}

void OwedAnswers::forget(ConversationEnd why)
{
    QMutexLocker lock(&m_lock);
    forgetLocked(why);
}

void OwedAnswers::forgetLocked(ConversationEnd why)
{
    for (quint64 n = m_paid + 1; n <= m_written; ++n) {
        if (m_owed[size_t(n - m_paid - 1)].keep)
            m_kept.insert(n, QString());
    }
    m_owed.clear();
    m_paid = m_written;
    m_settleFrom = -1;
    m_dropped.clear();
    // A restart leaves the same device on the port; another port may hold another one.
    if (why != ConversationEnd::Restarted)
        m_identified = false;
    m_markerDue = false;
    m_markers.clear();
    m_markerTagCame = false;
    m_markerFrom = -1;
    m_staleWhileOwed.clear();
    m_ends.insert(m_conversation, why);
    if (m_conversation > kEndsKept)
        m_ends.remove(m_conversation - kEndsKept);
    ++m_conversation;
    changedLocked();
}

bool OwedAnswers::takeAnswer(quint64 line, QString* answer)
{
    QMutexLocker lock(&m_lock);
    expireMarkersLocked(nowMs());
    const auto it = m_kept.find(line);
    if (it == m_kept.end())
        return false;
    if (answer)
        *answer = it.value();
    m_kept.erase(it);
    return true;
}

void OwedAnswers::dropKept(quint64 line)
{
    QMutexLocker lock(&m_lock);
    m_kept.remove(line);
    if (line > m_paid && line <= m_written)
        m_owed[size_t(line - m_paid - 1)].keep = false;
}

int OwedAnswers::owed() const
{
    QMutexLocker lock(&m_lock);
    expireMarkersLocked(nowMs());
    return int(m_written - m_paid);
}

int OwedAnswers::owedToOthers(const Run& run) const
{
    QMutexLocker lock(&m_lock);
    expireMarkersLocked(nowMs());
    int count = 0;
    for (const Owed& o : m_owed) {
        if (!run.isRun() || o.run != run.id)
            ++count;
    }
    return count;
}

quint64 OwedAnswers::newest() const
{
    QMutexLocker lock(&m_lock);
    return m_written;
}

bool OwedAnswers::isAnswered(quint64 line) const
{
    QMutexLocker lock(&m_lock);
    expireMarkersLocked(nowMs());
    return line <= m_paid;
}

bool OwedAnswers::settlingLocked(qint64 now) const
{
    if (m_settleFrom < 0)
        return false;
    return now - m_lastSettleAnswer < settleQuietMs() && now - m_settleFrom < settleBoundMs();
}

bool OwedAnswers::isSettling() const
{
    QMutexLocker lock(&m_lock);
    return settlingLocked(nowMs());
}

bool OwedAnswers::isClear() const
{
    QMutexLocker lock(&m_lock);
    const qint64 now = nowMs();
    expireMarkersLocked(now);
    return m_written == m_paid && !settlingLocked(now);
}

int OwedAnswers::markersOwed() const
{
    QMutexLocker lock(&m_lock);
    expireMarkersLocked(nowMs());
    return int(m_markers.size());
}

void OwedAnswers::changedLocked() const { m_changed.wakeAll(); }

void OwedAnswers::touch()
{
    QMutexLocker lock(&m_lock);
    changedLocked();
}

int& OwedAnswers::startBoundMs()
{
    static int bound = DefaultStartBoundMs;
    return bound;
}

int& OwedAnswers::settleQuietMs()
{
    static int quiet = DefaultSettleQuietMs;
    return quiet;
}

int& OwedAnswers::settleBoundMs()
{
    static int bound = DefaultSettleBoundMs;
    return bound;
}

int& OwedAnswers::markerBoundMs()
{
    static int bound = DefaultMarkerBoundMs;
    return bound;
}

OwedAnswers::StartWait OwedAnswers::waitUntil(const Run& run, const std::function<bool()>& done,
    const std::function<bool()>& stopped, QDeadlineTimer deadline) const
{
    const bool owner = QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread();
    for (;;) {
        if (run.conversation != 0 && !isCurrent(run))
            return StartWait::Ended;
        if (done && done())
            return StartWait::Clear;
        if (stopped && stopped())
            return StartWait::Stopped;
        if (deadline.hasExpired())
            return StartWait::TimedOut;
        if (owner) {
            // Answers arrive as events of this thread; the tick bounds the block, so that a
            // clock, a stop flag or an ended conversation is noticed.
            QTimer tick;
            tick.setSingleShot(true);
            tick.start(kTickMs);
            if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
                dispatcher->processEvents(
                    QEventLoop::WaitForMoreEvents | QEventLoop::EventLoopExec);
        } else {
            QCoreApplication::processEvents();
            QMutexLocker lock(&m_lock);
            m_changed.wait(&m_lock, ulong(kTickMs));
        }
    }
}

OwedAnswers::StartWait OwedAnswers::waitForStart(const Run& run,
    const std::function<bool()>& stopped, const std::function<void()>& waiting) const
{
    bool told = false;
    return waitUntil(
        run,
        [&] {
            if (isClear())
                return true;
            // A stop's settle window is short and silent; an owed answer may take long.
            if (!told && owed() > 0) {
                told = true;
                if (waiting)
                    waiting();
            }
            return false;
        },
        stopped, QDeadlineTimer(startBoundMs()));
}

OwedAnswers::StartWait OwedAnswers::waitForNextLine(
    const Run& run, const std::function<bool()>& stopped) const
{
    return waitUntil(
        run, [&] { return owedToOthers(run) == 0; }, stopped, QDeadlineTimer::Forever);
}

QString OwedAnswers::waitingText()
{
    return QCoreApplication::translate(
        "OwedAnswers", "Waiting for the arm to answer the stopped program's last line...");
}

QString OwedAnswers::timedOutText()
{
    return QCoreApplication::translate("OwedAnswers",
        "The arm has not answered the stopped program's last line, so the program did not "
        "start. Press STOP, or reconnect the arm, then start again.");
}

QString OwedAnswers::endedText(ConversationEnd end)
{
    switch (end) {
    case ConversationEnd::None:
        return QString();
    case ConversationEnd::Closed:
        return QCoreApplication::translate(
            "OwedAnswers", "The program ended: the port was closed.");
    case ConversationEnd::Lost:
        return QCoreApplication::translate(
            "OwedAnswers", "The program ended: the connection to the device was lost.");
    case ConversationEnd::Opened:
    case ConversationEnd::Reopened:
        return QCoreApplication::translate(
            "OwedAnswers", "The program ended: the port was opened again.");
    case ConversationEnd::PortChanged:
        return QCoreApplication::translate(
            "OwedAnswers", "The program ended: another port was chosen.");
    case ConversationEnd::Restarted:
        return QCoreApplication::translate(
            "OwedAnswers", "The program ended: the device restarted.");
    }
    return QString();
}
