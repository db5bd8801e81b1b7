/*
 * Shortens long lines for display and measures a text's longest line, both counting UTF-16 units.
 */
#include "core/textlines.h"

namespace TextLines {

QString shown(const QString& line)
{
    if (line.size() <= MaxShownChars)
        return line;
    // A line of 10000 loses its middle 1808 and comes out 8195 long.
    return line.left(MaxShownChars / 2) + QStringLiteral(" \u2026 ")
        + line.right(MaxShownChars / 2);
}

int longestLine(const QString& text)
{
    int longest = 0;
    int from = 0;
    for (;;) {
        const int end = text.indexOf(QLatin1Char('\n'), from);
        longest = qMax(longest, (end < 0 ? text.size() : end) - from);
        if (end < 0)
            return longest;
        from = end + 1;
    }
}

}
