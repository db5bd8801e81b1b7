#include "scripting/scriptreplies.h"

bool isScriptFailureReply(const QString& line)
{
    static const char* const words[] = { "Locked", "limit triggered", "error", "OUT OF WORKSPACE",
        "Undefined", "fail", "Using reset", "Soft limit" };
    for (const char* word : words) {
        if (line.contains(QLatin1String(word)))
            return true;
    }
    return line.contains(QLatin1String("ROVANA Robot"), Qt::CaseInsensitive);
}
