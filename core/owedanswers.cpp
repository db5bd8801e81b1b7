#include "core/owedanswers.h"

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

bool OwedAnswers::isAnswer(const QString& line)
{
    if (isStatusReport(line))
        return false;
    if (line.contains(QLatin1String("ok")))
        return true;
    if (!QSerial::findStopWord(line.toUtf8()).isEmpty())
        return true;
    return holdsPlayerErrorWord(line);
}

bool OwedAnswers::isRefusal(const QString& answer)
{
    return !answer.contains(QLatin1String("ok"))
        || !QSerial::findStopWord(answer.toUtf8()).isEmpty() || holdsPlayerErrorWord(answer);
}

bool OwedAnswers::isStatusReport(const QString& line)
{
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(QLatin1Char('<')) && trimmed.endsWith(QLatin1Char('>'));
}

bool OwedAnswers::isBanner(const QString& line)
{
    return line.contains(QLatin1String("ROVANA Robot"), Qt::CaseInsensitive);
}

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
    quint64 last = 0;
    const QVector<QStringRef> lines = text.splitRef(QLatin1Char('\n'));
    for (const QStringRef& ref : lines) {
        const QString line = ref.toString();
        if (isStop(line)) {
            // Everything owed is settled: the device drops what it has not taken, and what is
            // on its way pays nothing while the window is open.
            for (quint64 n = m_paid + 1; n <= m_written; ++n) {
                if (m_owed[size_t(n - m_paid - 1)].keep)
                    m_kept.insert(n, QString());
            }
            m_owed.clear();
            m_paid = m_written;
            m_settleFrom = m_lastSettleAnswer = nowMs();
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
    return last;
}

void OwedAnswers::notWritten(const QString& text)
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
}

OwedAnswers::Answer OwedAnswers::received(const QString& line)
{
    Answer answer;
    if (isBanner(line)) {
        // A restarted device answers nothing it was sent before.
        QMutexLocker lock(&m_lock);
        forgetLocked(ConversationEnd::Restarted);
        answer.restarted = true;
        return answer;
    }
    if (!isAnswer(line))
        return answer;
    QMutexLocker lock(&m_lock);
    const qint64 now = nowMs();
    if (settlingLocked(now)) {
        m_lastSettleAnswer = now;
        return answer;
    }
    m_settleFrom = -1;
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
    m_ends.insert(m_conversation, why);
    if (m_conversation > kEndsKept)
        m_ends.remove(m_conversation - kEndsKept);
    ++m_conversation;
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

int OwedAnswers::owed() const
{
    QMutexLocker lock(&m_lock);
    return int(m_written - m_paid);
}

int OwedAnswers::owedToOthers(const Run& run) const
{
    QMutexLocker lock(&m_lock);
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
    return m_written == m_paid && !settlingLocked(nowMs());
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

OwedAnswers::StartWait OwedAnswers::waitForStart(const Run& run,
    const std::function<bool()>& stopped, const std::function<void()>& waiting) const
{
    const auto ended = [&] { return run.isRun() && !isCurrent(run); };
    if (ended())
        return StartWait::Ended;
    if (isClear())
        return StartWait::Clear;
    bool told = false;
    QDeadlineTimer deadline(startBoundMs());
    const bool gui = QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread();
    for (;;) {
        if (stopped && stopped())
            return StartWait::Stopped;
        if (ended())
            return StartWait::Ended;
        if (isClear())
            return StartWait::Clear;
        if (deadline.hasExpired())
            return StartWait::TimedOut;
        // A stop's settle window is short and silent; an owed answer may take long.
        if (!told && owed() > 0) {
            told = true;
            if (waiting)
                waiting();
        }
        if (gui) {
            // Answers arrive as events of this thread; the tick bounds the block.
            QTimer tick;
            tick.setSingleShot(true);
            tick.start(10);
            if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
                dispatcher->processEvents(
                    QEventLoop::WaitForMoreEvents | QEventLoop::EventLoopExec);
        } else {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
    }
}

OwedAnswers::StartWait OwedAnswers::waitForNextLine(
    const Run& run, const std::function<bool()>& stopped) const
{
    const bool gui = QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread();
    for (;;) {
        if (run.isRun() && !isCurrent(run))
            return StartWait::Ended;
        if (owedToOthers(run) == 0)
            return StartWait::Clear;
        if (stopped && stopped())
            return StartWait::Stopped;
        if (gui) {
            QTimer tick;
            tick.setSingleShot(true);
            tick.start(10);
            if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
                dispatcher->processEvents(
                    QEventLoop::WaitForMoreEvents | QEventLoop::EventLoopExec);
        } else {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
    }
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
