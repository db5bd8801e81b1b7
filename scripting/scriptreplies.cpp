#include "scripting/scriptreplies.h"

#include "core/owedanswers.h"

bool isScriptFailureReply(const QString& line)
{
    static const char* const words[] = { "Locked", "limit triggered", "error", "OUT OF WORKSPACE",
        "Undefined", "fail", "Using reset", "Soft limit" };
    for (const char* word : words) {
        if (line.contains(QLatin1String(word)))
            return true;
    }
    return OwedAnswers::isBanner(line);
}
