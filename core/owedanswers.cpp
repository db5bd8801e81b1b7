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

// What a board may send while it resets, ahead of its banner: control bytes, NUL, 0xFF (read
// as "ÿ" or, being invalid UTF-8, as the replacement character), blanks.
bool isNoise(QChar c)
{
    const ushort u = c.unicode();
    return u == 0xFF || u == 0xFFFD || c.isSpace() || c.category() == QChar::Other_Control
        || c.category() == QChar::Other_Format;
}

// The identification query: its answer carries the model tag, as a stop's marker's does.
bool isQueryLine(const QString& line)
{
    return line.trimmed().compare(OwedAnswers::markerLine(), Qt::CaseInsensitive) == 0;
}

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

int OwedAnswers::answersOwedIn(const QString& text)
{
    int count = 0;
    for (const QStringRef& ref : text.splitRef(QLatin1Char('\n')))
        count += answersOwed(ref.toString());
    return count;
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

const QStringList& OwedAnswers::modelTags()
{
    static const QStringList tags = { QStringLiteral("Kelvary,"), QStringLiteral("Norvo,"),
        QStringLiteral("Brix3,"), QStringLiteral("Q6,"), QStringLiteral("ZK7,") };
    return tags;
}

bool OwedAnswers::isModelTagLine(const QString& line)
{
    if (isValueLine(line) || isStatusReport(line))
        return false;
    for (const QString& tag : modelTags()) {
        // The tag as a word of its own: "XQ6," is none.
        const int at = line.indexOf(tag);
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

bool OwedAnswers::isErrorReply(const QString& line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1String("error"), Qt::CaseInsensitive)
        && (t.size() == 5 || !isWordChar(t.at(5)));
}

bool OwedAnswers::isStatusReport(const QString& line)
{
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(QLatin1Char('<')) && trimmed.endsWith(QLatin1Char('>'));
}

bool OwedAnswers::isBanner(const QString& line)
{
    int from = 0;
    while (from < line.size() && isNoise(line.at(from)))
        ++from;
    return line.midRef(from).startsWith(QLatin1String("ROVANA Robot"), Qt::CaseInsensitive);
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
    const qint64 now = nowMs();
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
                // An identification query the stop found owed answers as a marker does: if the
                // device took it, its tag may come before the marker's.
                if (o.query)
                    ++m_strays;
            }
            while (m_dropped.size() > kDroppedKept)
                m_dropped.pop_front();
            m_owed.clear();
            // The stop's own number, settled at once: an answer beyond the dropped lines is its.
            m_stopLine = ++m_written;
            m_paid = m_written;
            m_stopRun = run;
            // A marker awaited may have been dropped with the rest, or taken: its answer, should
            // it come, comes before the new one's. So may the "ok" of one whose tag came.
            if (m_stop == Stop::MarkerAwaited || m_stop == Stop::TagCame)
                ++m_strays;
            m_remarked = false;
            if (m_identified) {
                // Once the burst of stops is over (a held STOP repeats "%").
                m_stop = Stop::MarkerDue;
                m_since = now + markerDelayMs();
            } else {
                openWindowLocked(now);
            }
            continue;
        }
        if (answersOwed(line) == 0)
            continue;
        last = ++m_written;
        m_owed.push_back(Owed { run, false, false, isQueryLine(line) });
    }
    if (keep && last != 0)
        m_owed.back().keep = true;
    changedLocked();
    return last;
}

void OwedAnswers::notWritten(const QString& text)
{
    int count = answersOwedIn(text);
    QMutexLocker lock(&m_lock);
    // Never below what was paid: answers already read stay read.
    while (count-- > 0 && m_written > m_paid) {
        m_owed.pop_back();
        m_kept.remove(m_written);
        --m_written;
    }
    changedLocked();
}

void OwedAnswers::unsent(quint64 last, int count)
{
    QMutexLocker lock(&m_lock);
    for (quint64 n = last; count > 0 && n > m_paid && n <= m_written; --n, --count) {
        Owed& o = m_owed[size_t(n - m_paid - 1)];
        o.unsent = true;
        if (o.keep)
            m_kept.insert(n, QString());
        o.keep = false;
    }
    settleUnsentLocked();
    changedLocked();
}

void OwedAnswers::settleUnsentLocked()
{
    while (!m_owed.empty() && m_owed.front().unsent) {
        m_owed.pop_front();
        ++m_paid;
    }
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

OwedAnswers::Answer OwedAnswers::stopAnswerLocked() const
{
    Answer answer;
    answer.stopped = true;
    answer.line = m_stopLine;
    answer.run = m_stopRun;
    return answer;
}

OwedAnswers::Answer OwedAnswers::staleLocked()
{
    if (m_dropped.empty())
        return stopAnswerLocked();
    Answer answer;
    answer.stopped = true;
    answer.line = m_dropped.front().line;
    answer.run = m_dropped.front().run;
    m_dropped.pop_front();
    return answer;
}

OwedAnswers::Answer OwedAnswers::payLocked(const QString& line)
{
    Answer answer;
    if (m_paid >= m_written)
        return answer;
    const Owed paid = m_owed.front();
    m_owed.pop_front();
    // The device answers in order: once a query written after a marker given up has its
    // answer, that marker's answer came before it or is lost, and a tag behind this answer (a
    // device that sends its "ok" first) is the query's.
    if (paid.query)
        m_markerGivenUp = false;
    answer.line = ++m_paid;
    answer.run = paid.run;
    if (paid.keep)
        m_kept.insert(answer.line, line);
    settleUnsentLocked();
    return answer;
}

void OwedAnswers::openWindowLocked(qint64 now, bool closesOnStrays)
{
    m_stop = Stop::Window;
    m_closesOnStrays = closesOnStrays;
    m_since = now;
    m_lastAnswer = now;
    m_seen = StraysSeen();
}

OwedAnswers::Answer OwedAnswers::markerAnsweredLocked(qint64 now)
{
    // The device answers in order: what the stop dropped has answered by now.
    m_remarked = false;
    m_dropped.clear();
    // Only earlier markers' answers can come now: the window knows when all of them came.
    if (m_strays > 0)
        openWindowLocked(now, true);
    else
        m_stop = Stop::None;
    changedLocked();
    return stopAnswerLocked();
}

OwedAnswers::Answer OwedAnswers::markerRefusedLocked(qint64 now)
{
    // A dropped line's refusal on its way, or the marker's own: the marker once more tells
    // which. The first one's answer, should it still come, comes before the new one's.
    const Answer answer = staleLocked();
    if (!m_remarked) {
        m_remarked = true;
        ++m_strays;
        m_stop = Stop::MarkerDue;
        m_since = now;
    } else {
        giveUpMarkerLocked(now, QStringLiteral("refused it twice"));
    }
    return answer;
}

void OwedAnswers::giveUpMarkerLocked(qint64 now, const QString& why)
{
    g_AppLog.log(QStringLiteral("serial: the device %1 the stop's marker; answers pay lines in "
                                "order again, and later stops settle by a quiet window")
                     .arg(why));
    m_remarked = false;
    // Its answer may still come, right away or later.
    ++m_strays;
    m_markerGivenUp = true;
    openWindowLocked(now);
    m_dropped.clear();
    // Until the device's model tag comes again.
    m_identified = false;
    changedLocked();
}

OwedAnswers::Answer OwedAnswers::windowReceivedLocked(qint64 now, bool tag, bool answer)
{
    if (!tag && !answer)
        return Answer();
    m_lastAnswer = now;
    if (m_closesOnStrays) {
        // Markers' answers: each a tag and an "ok", in either order or on one line. The "ok"s
        // of the stops between them (an arm may answer "%") come too, so "ok"s are not
        // counted: the last marker's tag closes the window with an "ok" on its line or behind
        // it, which nothing but its own can be (nothing later is on the wire). Where its "ok"
        // came first, the quiet closes it.
        if (tag) {
            ++m_seen.tags;
            m_seen.okBehindTag = false;
        }
        if (answer)
            m_seen.okBehindTag = true;
        if (m_seen.tags >= m_strays && m_seen.okBehindTag) {
            m_strays = 0;
            m_stop = Stop::None;
        }
        return stopAnswerLocked();
    }
    // The stopped run's, however late: its dropped lines first.
    return answer && !tag ? staleLocked() : stopAnswerLocked();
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
    const bool tag = isModelTagLine(line);
    const bool isAns = isAnswer(line);
    if (tag)
        m_identified = true;
    switch (m_stop) {
    case Stop::MarkerAwaited:
        if (tag) {
            // Both on one line, or its "ok" first, or the "ok" next: whatever follows now
            // belongs to no line written after the stop, which the link keeps back.
            if (isAns)
                return markerAnsweredLocked(now);
            m_stop = Stop::TagCame;
            m_since = now;
            return stopAnswerLocked();
        }
        if (!isAns)
            return answer;
        if (isErrorReply(line))
            return markerRefusedLocked(now);
        // Before the marker's answer: the stopped run's, however late.
        return staleLocked();
    case Stop::TagCame:
        // Its "ok", when the tag came first; or the answer of an earlier marker right behind.
        if (isAns)
            return markerAnsweredLocked(now);
        return tag ? stopAnswerLocked() : answer;
    case Stop::MarkerDue:
        // The marker is not out yet: whatever comes is the stopped run's.
        if (isAns)
            return staleLocked();
        return tag ? stopAnswerLocked() : answer;
    case Stop::Window:
        // A marker given up answers before any later one: this tag is its, or it was lost.
        if (tag)
            m_markerGivenUp = false;
        return windowReceivedLocked(now, tag, isAns);
    case Stop::None:
        break;
    }
    // The answer of a marker given up, come after the window that followed it: the stop's, its
    // tag alone or with its "ok" on one line, so that it pays no line sent since. (An "ok" of
    // its own line cannot be told from the answer of a line sent since.) With an
    // identification query owed the tag may be that query's.
    if (tag && m_markerGivenUp && !queryOwedLocked()) {
        m_markerGivenUp = false;
        answer.stopped = true;
        return answer;
    }
    if (!isAns)
        return answer;
    m_dropped.clear();
    return payLocked(line);
}

bool OwedAnswers::queryOwedLocked() const
{
    for (const Owed& o : m_owed) {
        if (o.query && !o.unsent)
            return true;
    }
    return false;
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
    m_dropped.clear();
    // A restart leaves the same device on the port; another port may hold another one.
    if (why != ConversationEnd::Restarted)
        m_identified = false;
    m_stop = Stop::None;
    m_remarked = false;
    m_markerGivenUp = false;
    m_strays = 0;
    m_ends.insert(m_conversation, why);
    if (m_conversation > kEndsKept)
        m_ends.remove(m_conversation - kEndsKept);
    ++m_conversation;
    changedLocked();
}

bool OwedAnswers::takeAnswer(quint64 line, QString* answer)
{
    QMutexLocker lock(&m_lock);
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

bool OwedAnswers::holdingLocked() const { return m_stop != Stop::None; }

bool OwedAnswers::holding() const
{
    QMutexLocker lock(&m_lock);
    return holdingLocked();
}

bool OwedAnswers::markerDue() const
{
    QMutexLocker lock(&m_lock);
    return m_stop == Stop::MarkerDue && nowMs() >= m_since;
}

QString OwedAnswers::takeMarker()
{
    QMutexLocker lock(&m_lock);
    if (m_stop != Stop::MarkerDue)
        return QString();
    m_stop = Stop::MarkerAwaited;
    m_since = nowMs();
    changedLocked();
    return markerLine();
}

bool OwedAnswers::expire()
{
    QMutexLocker lock(&m_lock);
    const qint64 now = nowMs();
    switch (m_stop) {
    case Stop::MarkerAwaited:
        if (now - m_since < markerBoundMs())
            return false;
        giveUpMarkerLocked(now, QStringLiteral("did not answer within %1 ms").arg(markerBoundMs()));
        return true;
    case Stop::TagCame:
        // No "ok" behind the tag: it came before it.
        if (now - m_since < settleQuietMs())
            return false;
        markerAnsweredLocked(now);
        return true;
    case Stop::Window:
        if (now - m_lastAnswer < settleQuietMs() && now - m_since < settleBoundMs())
            return false;
        // No marker's answer is on its way any more.
        m_stop = Stop::None;
        m_strays = 0;
        changedLocked();
        return true;
    case Stop::None:
    case Stop::MarkerDue:
        break;
    }
    return false;
}

int OwedAnswers::msUntilDeadline() const
{
    QMutexLocker lock(&m_lock);
    qint64 at = 0;
    switch (m_stop) {
    case Stop::None:
        return -1;
    case Stop::MarkerDue:
        at = m_since;
        break;
    case Stop::MarkerAwaited:
        at = m_since + markerBoundMs();
        break;
    case Stop::TagCame:
        at = m_since + settleQuietMs();
        break;
    case Stop::Window:
        at = qMin(m_lastAnswer + settleQuietMs(), m_since + settleBoundMs());
        break;
    }
    return int(qBound<qint64>(0, at - nowMs(), 24 * 3600 * 1000));
}

void OwedAnswers::wantMarker()
{
    std::function<void()> wake;
    {
        QMutexLocker lock(&m_lock);
        const qint64 now = nowMs();
        if (m_stop != Stop::MarkerDue || m_since <= now)
            return;
        m_since = now;
        wake = m_wakeLink;
    }
    if (wake)
        wake();
}

void OwedAnswers::setWakeLink(std::function<void()> wake)
{
    QMutexLocker lock(&m_lock);
    m_wakeLink = std::move(wake);
}

int OwedAnswers::owed() const
{
    QMutexLocker lock(&m_lock);
    return int(m_written - m_paid);
}

int OwedAnswers::owedToOthers(const Run& run, quint64 before) const
{
    QMutexLocker lock(&m_lock);
    int count = 0;
    quint64 number = m_paid;
    for (const Owed& o : m_owed) {
        if (before != 0 && ++number >= before)
            break;
        if (!o.unsent && (!run.isRun() || o.run != run.id))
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
    return line <= m_paid;
}

bool OwedAnswers::isSettling() const
{
    QMutexLocker lock(&m_lock);
    return m_stop == Stop::Window;
}

bool OwedAnswers::isClear() const
{
    QMutexLocker lock(&m_lock);
    return m_written == m_paid && !holdingLocked();
}

int OwedAnswers::markersOwed() const
{
    QMutexLocker lock(&m_lock);
    return m_stop == Stop::MarkerDue || m_stop == Stop::MarkerAwaited ? 1 : 0;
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

int& OwedAnswers::markerDelayMs()
{
    static int delay = DefaultMarkerDelayMs;
    return delay;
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
            // Answers and the link's clock arrive as events of this thread; the tick bounds the
            // block, so that a stop flag or an ended conversation is noticed.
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

OwedAnswers::StartWait OwedAnswers::waitForStart(
    const Run& run, const std::function<bool()>& stopped, const Waiting& waiting)
{
    // Somebody waits for the stop's end: no reason to wait for more stops.
    wantMarker();
    bool told = false;
    bool timedOut = false;
    QElapsedTimer since;
    since.start();
    const StartWait end = waitUntil(
        run,
        [&] {
            if (isClear())
                return true;
            const bool lines = owed() > 0;
            // An owed answer may take long; a stop's end usually comes at once.
            if (!told && (lines || since.elapsed() >= WaitNoticeMs)) {
                told = true;
                if (waiting)
                    waiting(waitingText(run));
            }
            // A stop's end has the link's clock; lines owed without one have this bound.
            if (lines && !holding() && since.elapsed() >= startBoundMs()) {
                timedOut = true;
                return true;
            }
            return false;
        },
        stopped, QDeadlineTimer::Forever);
    return end == StartWait::Clear && timedOut ? StartWait::TimedOut : end;
}

OwedAnswers::StartWait OwedAnswers::waitSaying(const Run& run, const std::function<bool()>& done,
    const std::function<bool()>& stopped, QDeadlineTimer deadline, int noticeMs,
    const QString& text, const Waiting& waiting) const
{
    bool told = false;
    QElapsedTimer since;
    since.start();
    return waitUntil(
        run,
        [&] {
            if (done())
                return true;
            if (!told && since.elapsed() >= noticeMs) {
                told = true;
                if (waiting)
                    waiting(text);
            }
            return false;
        },
        stopped, deadline);
}

OwedAnswers::StartWait OwedAnswers::waitForStopsEnd(const Run& run, const Waiting& waiting) const
{
    return waitSaying(
        run, [this] { return !holding(); }, {},
        QDeadlineTimer(markerBoundMs() + settleBoundMs() + 1000), WaitNoticeMs,
        stoppedWaitingText(), waiting);
}

OwedAnswers::StartWait OwedAnswers::waitForNextLine(
    const Run& run, const std::function<bool()>& stopped) const
{
    return waitUntil(
        run, [&] { return owedToOthers(run) == 0; }, stopped, QDeadlineTimer::Forever);
}

bool OwedAnswers::waitsForAProgramLocked(const Run& run) const
{
    if (holdingLocked())
        return true;
    for (const Owed& o : m_owed) {
        if (!o.unsent && (!run.isRun() || o.run != run.id))
            return o.run != 0;
    }
    return false;
}

QString OwedAnswers::waitingText(const Run& run) const
{
    QMutexLocker lock(&m_lock);
    return waitsForAProgramLocked(run) ? stoppedWaitingText() : othersWaitingText();
}

QString OwedAnswers::timedOutText(const Run& run) const
{
    QMutexLocker lock(&m_lock);
    return waitsForAProgramLocked(run) ? stoppedTimedOutText() : othersTimedOutText();
}

QString OwedAnswers::stoppedWaitingText()
{
    return QCoreApplication::translate(
        "OwedAnswers", "Waiting for the arm to answer the stopped program's last line...");
}

QString OwedAnswers::othersWaitingText()
{
    return QCoreApplication::translate("OwedAnswers",
        "Waiting for the arm to answer a line sent before this program (from the console, a "
        "jog or homing)...");
}

QString OwedAnswers::stoppedTimedOutText()
{
    return QCoreApplication::translate("OwedAnswers",
        "The arm has not answered the stopped program's last line, so the program did not "
        "start. Press STOP, or reconnect the arm, then start again.");
}

QString OwedAnswers::othersTimedOutText()
{
    return QCoreApplication::translate("OwedAnswers",
        "The arm has not answered a line sent before this program (from the console, a jog "
        "or homing), so the program did not start. Press STOP, or reconnect the arm, then "
        "start again.");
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
