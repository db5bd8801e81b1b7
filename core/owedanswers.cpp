#include "core/owedanswers.h"

#include "core/qserial.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <QVector>

namespace {

// Replies that stand in for the "ok" of a line the device refuses, beyond the link's own stop
// words: those the players and script runners add.
const char* const kPlayerErrorWords[] = { "Undefined", "Using reset" };

QStringRef withoutReturn(const QStringRef& line)
{
    return line.endsWith(QLatin1Char('\r')) ? line.left(line.size() - 1) : line;
}

}

int OwedAnswers::answersOwed(const QString& wireLine)
{
    const QStringRef line = withoutReturn(QStringRef(&wireLine));
    if (line.isEmpty())
        return 0;
    const QStringRef c = line.trimmed();
    if (c == QLatin1String("!") || c == QLatin1String("~"))
        return 0;
    // Questions ("?", the controller box's "o162?", "O163=?") and the box's reads are answered
    // with a report or their values, never with "ok".
    if (c.endsWith(QLatin1Char('?')) || c == QLatin1String("o101") || c == QLatin1String("o102")
        || c == QLatin1String("o110") || c.startsWith(QLatin1String("o114")))
        return 0;
    return 1;
}

bool OwedAnswers::isAnswer(const QString& line)
{
    if (isStatusReport(line))
        return false;
    if (line.contains(QLatin1String("ok")))
        return true;
    if (!QSerial::findStopWord(line.toUtf8()).isEmpty())
        return true;
    for (const char* word : kPlayerErrorWords) {
        if (line.contains(QLatin1String(word)))
            return true;
    }
    return false;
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

quint64 OwedAnswers::written(const QString& text)
{
    QMutexLocker lock(&m_lock);
    quint64 last = 0;
    const QVector<QStringRef> lines = text.splitRef(QLatin1Char('\n'));
    for (const QStringRef& ref : lines) {
        const QString line = ref.toString();
        if (answersOwed(line) == 0)
            continue;
        last = ++m_written;
        if (withoutReturn(ref).trimmed() == QLatin1String("%"))
            m_drop = last;
    }
    return last;
}

void OwedAnswers::notWritten(const QString& text)
{
    int count = 0;
    for (const QStringRef& ref : text.splitRef(QLatin1Char('\n')))
        count += answersOwed(ref.toString());
    QMutexLocker lock(&m_lock);
    // Never below what was paid: answers already read stay read.
    m_written = qMax(m_paid, m_written - quint64(qMin<qint64>(count, qint64(m_written))));
    if (m_drop > m_written)
        m_drop = 0;
}

quint64 OwedAnswers::received(const QString& line)
{
    if (isBanner(line)) {
        forget(); // a restarted device answers nothing it was sent before
        return 0;
    }
    if (!isAnswer(line))
        return 0;
    QMutexLocker lock(&m_lock);
    if (m_paid >= m_written)
        return 0;
    if (m_drop > m_paid) {
        // The device dropped what it had not taken when "%" came; this answer is taken for the
        // stop's own, which settles every line before it.
        m_paid = m_drop;
        m_drop = 0;
        return m_paid;
    }
    return ++m_paid;
}

void OwedAnswers::forget()
{
    QMutexLocker lock(&m_lock);
    m_paid = m_written;
    m_drop = 0;
}

int OwedAnswers::owed() const
{
    QMutexLocker lock(&m_lock);
    return int(m_written - m_paid);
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

int& OwedAnswers::startBoundMs()
{
    static int bound = DefaultStartBoundMs;
    return bound;
}

OwedAnswers::StartWait OwedAnswers::waitForStart(
    const std::function<bool()>& stopped, const std::function<void()>& waiting) const
{
    if (owed() == 0)
        return StartWait::Clear;
    if (waiting)
        waiting();
    QDeadlineTimer deadline(startBoundMs());
    const bool gui = QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread();
    for (;;) {
        if (stopped && stopped())
            return StartWait::Stopped;
        if (owed() == 0)
            return StartWait::Clear;
        if (deadline.hasExpired())
            return StartWait::TimedOut;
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
