#include "scripting/scriptwaits.h"

#include "core/qserial.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace ScriptWaits {

OwedAnswers::StartWait beforeFirstLine(const OwedAnswers::Run& run,
    const std::function<bool()>& stopped, const OwedAnswers::Waiting& waiting, QString* why)
{
    OwedAnswers& owed = g_QSerial.owedAnswers();
    const OwedAnswers::StartWait wait = owed.waitForStart(run, stopped, waiting);
    if (wait == OwedAnswers::StartWait::TimedOut && why)
        *why = owed.timedOutText(run);
    return wait;
}

OwedAnswers::StartWait lastAnswer(const OwedAnswers::Run& run, quint64 line,
    const std::function<bool()>& stopped, const OwedAnswers::Waiting& waiting)
{
    const OwedAnswers& owed = g_QSerial.owedAnswers();
    // Said within about a second: a dwell or homing answers only once it is over.
    return owed.waitSaying(
        run, [&owed, line] { return owed.isAnswered(line); }, stopped,
        QDeadlineTimer(lastAnswerBoundMs()), LastAnswerNoticeMs, lastAnswerWaitingText(), waiting);
}

bool closeDownload(const OwedAnswers::Run& run, const OwedAnswers::Waiting& waiting)
{
    // After STOP the closing line goes once the arm has answered the stop; the page says so
    // when that takes a while.
    g_QSerial.owedAnswers().waitForStopsEnd(run, waiting);
    QByteArray reply;
    return g_QSerial.sendAndWait(QStringLiteral("o121"), reply, 3000, "ok", {}, run);
}

int& lastAnswerBoundMs()
{
    static int bound = DefaultLastAnswerBoundMs;
    return bound;
}

QString lastAnswerWaitingText()
{
    return QCoreApplication::translate(
        "ScriptWaits", "Waiting for the arm to answer the script's last line...");
}

} // namespace ScriptWaits
