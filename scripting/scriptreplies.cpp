#include "scripting/scriptreplies.h"

#include "core/owedanswers.h"

#include <QCoreApplication>

bool isScriptFailureReply(const QString& line)
{
    static const char* const words[] = { "Locked", "limit triggered", "error", "OUT OF WORKSPACE",
        "Undefined", "fail", "Using reset", "Soft limit" };
    if (OwedAnswers::isBanner(line))
        return true;
    // Only an answer fails a line: a value the device reads back ("o161=...", "$46=...") or a
    // status report holds any words.
    if (!OwedAnswers::isAnswer(line))
        return false;
    for (const char* word : words) {
        if (line.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

QString downloadNotClosedText()
{
    return QCoreApplication::translate("ScriptReplies",
        "The controller box did not accept the end of the download: the program it holds may "
        "not be whole.");
}
