/*
 * Builds device lines and file names purely from the arguments: no state is kept, so the calls
 * need no order. Except for the motion line, an empty string means there is nothing to send.
 */
#include "teach/teachgcode.h"

#include "teach/teachvalues.h"

namespace TeachGcode {

QString motionLine(const TeachPoint& point, const float offsets[6])
{
    float axes[6];
    for (int i = 0; i < 6; ++i)
        axes[i] = point.values[i] + offsets[i];
    QString line = QString::asprintf("X%0.2f Y%0.2f Z%0.2f A%0.2f B%0.2f C%0.2f F%0.2f",
        double(axes[0]), double(axes[1]), double(axes[2]), double(axes[3]), double(axes[4]),
        double(axes[5]), double(point.values[6]));
    static const char* const motions[] = { "G00 ", "G01 ", "G05 " };
    // An index outside the table adds no motion word, and the line then starts at the mode prefix
    // or at X.
    if (point.motion >= 0 && point.motion < 3)
        line.prepend(QLatin1String(motions[point.motion]));
    // Prepended last so that it ends up in front: mode 1 with motion 1 gives "M20 G90 G01 X...".
    if (point.mode == 0)
        line.prepend(QLatin1String("M21 G90 "));
    else if (point.mode == 1)
        line.prepend(QLatin1String("M20 G90 "));
    return line;
}

QString triggerText(const QString& commands, const QString& accessory)
{
    if (commands.isEmpty())
        return QString();
    QString text = commands;
    text.replace(QLatin1Char(';'), QLatin1Char('\n'));
    if (!accessory.isEmpty())
        text += QLatin1Char('\n') + accessory;
    return text;
}

QString accessoryCommand(
    const QString& gcode, const QString& kind, const QString& value, const QString& speed)
{
    if (gcode != QLatin1String("G01")
        || (kind != QLatin1String("G90") && kind != QLatin1String("G91"))
        || !TeachValues::accessoryNumber(TeachValues::AccessoryField::Move, value)
        || !TeachValues::accessoryNumber(TeachValues::AccessoryField::Speed, speed))
        return QString();
    // The checks above trim only their own view of the text, so it is trimmed again here.
    return gcode + kind + QLatin1Char('D') + value.trimmed() + QLatin1Char('F') + speed.trimmed();
}

QString pauseLine(float pauseSeconds)
{
    // Written as a negation so that NaN, which fails every comparison, also gives no line.
    if (!(pauseSeconds > 0))
        return QString();
    return QString::asprintf("G4 P%g", double(pauseSeconds));
}

namespace {
    QString swapSuffix(const QString& path, const QString& from, const QString& to)
    {
        // The match is case-sensitive: "a.pmt" becomes "a.gcode", but "a.PMT" becomes
        // "a.PMT.gcode".
        if (path.endsWith(from))
            return path.left(path.size() - from.size()) + to;
        return path + to;
    }
}

QString gcodePathFor(const QString& pointPath)
{
    return swapSuffix(pointPath, QStringLiteral(".pmt"), QStringLiteral(".gcode"));
}

QString pointPathFor(const QString& gcodePath)
{
    return swapSuffix(gcodePath, QStringLiteral(".gcode"), QStringLiteral(".pmt"));
}

}
