#include "core/owedanswers.h"

#include "core/qserial.h"

#include <QStringList>

void OwedAnswers::sent(int lines)
{
    QMutexLocker lock(&m_lock);
    m_current += qMax(0, lines);
}

void OwedAnswers::unsent(int lines)
{
    QMutexLocker lock(&m_lock);
    m_current = qMax(0, m_current - qMax(0, lines));
}

void OwedAnswers::endRun()
{
    QMutexLocker lock(&m_lock);
    m_stopped += m_current;
    m_current = 0;
}

void OwedAnswers::forgetStopped()
{
    QMutexLocker lock(&m_lock);
    m_stopped = 0;
}

void OwedAnswers::clear()
{
    QMutexLocker lock(&m_lock);
    m_current = 0;
    m_stopped = 0;
}

OwedAnswers::Answer OwedAnswers::pay()
{
    QMutexLocker lock(&m_lock);
    // The stopped run's lines went out first, so theirs are the first answers to come.
    if (m_stopped > 0) {
        --m_stopped;
        return Answer::Stopped;
    }
    if (m_current > 0) {
        --m_current;
        return Answer::Current;
    }
    return Answer::Unowed;
}

OwedAnswers::Answer OwedAnswers::take(int type, const QString& message, bool failure)
{
    if (type == SerialOpened || type == SerialClosed || type == SerialReset) {
        clear();
        return Answer::None;
    }
    if (type != SerialReceived)
        return Answer::None;
    if (message.contains(QLatin1String("ROVANA Robot"), Qt::CaseInsensitive)) {
        clear(); // a restarted device answers nothing it was sent before
        return Answer::None;
    }
    if (message.contains(QLatin1String("<Idle"))) {
        forgetStopped();
        return Answer::None;
    }
    if (failure || message.contains(QLatin1String("ok")))
        return pay();
    return Answer::None;
}

void OwedAnswers::followPortEvents()
{
    {
        QMutexLocker lock(&m_lock);
        if (m_following)
            return;
        m_following = true;
    }
    QObject::connect(&g_QSerial, &QSerial::sigMessage, &g_QSerial, [this](int type, QString) {
        if (type == SerialOpened || type == SerialClosed || type == SerialReset)
            clear();
    });
}

int OwedAnswers::owed() const
{
    QMutexLocker lock(&m_lock);
    return m_current;
}

int OwedAnswers::owedByStopped() const
{
    QMutexLocker lock(&m_lock);
    return m_stopped;
}

int OwedAnswers::lineCount(const QString& text)
{
    int count = 0;
    for (const QStringRef& line : text.splitRef(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            ++count;
    }
    return count;
}
