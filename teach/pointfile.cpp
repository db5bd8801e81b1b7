/*
 * Turns taught points into comma-separated lines and reads such text back. read cuts the text into
 * lines, passes two-field lines to checkHeader and fifteen-field lines through badField and
 * parsePoint, and hands each resulting point to the caller's handler, whose answer decides whether
 * reading goes on. badField judges and parsePoint converts: parsePoint by itself turns an
 * unreadable axis or speed into 0, so the check has to come first where a bad value must be
 * noticed. pointLine and pauseText are the writing side, and cleanText serves both directions
 * because the format has no quoting.
 */
#include "teach/pointfile.h"

#include "panels/fieldtext.h"
#include "teach/teachvalues.h"


#include <cmath>
#include <limits>

namespace {

// Huge, infinite or unreadable numbers read as 0, so no value in the table stops being finite.
float number(const QString& text)
{
    bool ok = false;
    // toFloat accepts words such as "nan" and "inf" as numbers, so ok alone does not prove a
    // finite value.
    const float v = text.toFloat(&ok);
    return ok && std::isfinite(v) ? v : 0.0f;
}

}

namespace PointFile {

QString cleanText(const QString& text, bool accessoryPart)
{
    auto dropped = [accessoryPart](QChar c) {
        return c == QLatin1Char(',') || (accessoryPart && c == QLatin1Char('|'));
    };
    // A first pass looks for anything to change, so that ordinary text is returned as it is,
    // without building a new string.
    bool clean = true;
    for (QChar c : text) {
        if (dropped(c) || FieldText::isControlCharacter(c)) {
            clean = false;
            break;
        }
    }
    if (clean)
        return text;
    QString out;
    out.reserve(text.size());
    // True while inside a run of control characters, so that the run gives one blank: "a\r\n,b"
    // becomes "a b". A dropped comma ends the run, so a break on each side of it gives two blanks.
    bool inBreak = false;
    for (QChar c : text) {
        if (FieldText::isControlCharacter(c)) {
            if (!inBreak)
                out += QLatin1Char(' ');
            inBreak = true;
            continue;
        }
        inBreak = false;
        if (!dropped(c))
            out += c;
    }
    return out;
}

QString headerLine(const QString& machineName)
{
    // Holds exactly one comma, and read recognises a header by its two fields. A comma in the
    // machine name would break that.
    return QStringLiteral("machine:") + machineName + QStringLiteral(",version:2.0");
}

QString pointLine(const TeachPoint& p)
{
    QString line
        = QString::number(p.motion) + QStringLiteral(", ") + cleanText(p.name) + QLatin1Char(',');
    // asprintf formats in the C locale, so the decimal sign is a point and cannot add a field.
    // These are fields 2 to 8: six axis values, then the speed.
    line += QString::asprintf("%0.2f,%0.2f,%0.2f,%0.2f,%0.2f,%0.2f,%0.2f,", p.values[0],
        p.values[1], p.values[2], p.values[3], p.values[4], p.values[5], p.values[6]);
    line += pauseText(p.values[7]) + QLatin1Char(',');
    line += cleanText(p.trigger) + QLatin1Char(',') + cleanText(p.triggerValue);
    QStringList accessoryValues;
    for (int i = 0; i < p.accessoryValues.size(); ++i) {
        QString value = cleanText(p.accessoryValues.at(i), true);
        // The first part keeps its outer blanks, as it is a text; the move value and speed are
        // trimmed before they are checked.
        if (i > 0)
            value = value.trimmed();
        if ((i == 1 && !TeachValues::accessoryText(TeachValues::AccessoryField::Move, value))
            || (i == 2 && !TeachValues::accessoryText(TeachValues::AccessoryField::Speed, value)))
            value.clear();
        accessoryValues << value;
    }
    line += QLatin1Char(',') + cleanText(p.accessory) + QLatin1Char(',')
        + accessoryValues.join(QLatin1Char('|'));
    line += QLatin1Char(',') + QString::number(p.mode);
    return line;
}

HeaderCheck checkHeader(const QStringList& fields, const QString& machineName)
{
    // Exactly one colon is required: "machine:a:b" splits into three parts and is malformed. The
    // words before the colons are not compared.
    const QStringList machine = fields.value(0).trimmed().split(QLatin1Char(':'));
    if (machine.size() != 2)
        return HeaderCheck::Malformed;
    if (machine.at(1) != machineName)
        return HeaderCheck::WrongMachine;
    const QStringList version = fields.value(1).trimmed().split(QLatin1Char(':'));
    if (version.size() != 2)
        return HeaderCheck::Malformed;
    // A version that is no number reads as 0 and so is refused here as too low.
    if (version.at(1).toFloat() < 1)
        return HeaderCheck::WrongVersion;
    return HeaderCheck::Accepted;
}

// Checks in field order and returns the first index refused. The text fields 1, 10, 11 and 12 are
// not judged here. A missing field reads as empty, so a short list cannot run out of bounds.
int badField(const QStringList& f)
{
    // One digit each, the motion 0 to 2 and the mode 0 or 1.
    const auto digitUpTo = [](const QString& field, char last) {
        // Blanks around the digit are allowed, but "01" and "+1" are refused for their length.
        const QStringRef t = QStringRef(&field).trimmed();
        return t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char(last);
    };
    if (!digitUpTo(f.value(0), '2'))
        return 0;
    double v = 0;
    for (int i = 2; i < 8; ++i) {
        if (!TeachValues::axisValue(f.value(i), &v))
            return i;
    }
    if (!TeachValues::speedValue(f.value(8), &v))
        return 8;
    // The order matters: number fills v, then the millisecond rule applies, then the range check.
    // "5000" is thus judged as 5 seconds.
    if (!TeachValues::number(f.value(9), &v) || !TeachValues::pauseValue(pauseSeconds(v)))
        return 9;
    const QStringList accessory = f.value(13).split(QLatin1Char('|'));
    if (accessory.size() != 3
        || !TeachValues::accessoryFileText(TeachValues::AccessoryField::Move, accessory.at(1))
        || !TeachValues::accessoryFileText(TeachValues::AccessoryField::Speed, accessory.at(2)))
        return 13;
    if (!digitUpTo(f.value(14), '1'))
        return 14;
    return -1;
}

bool readPoint(const QStringList& f, TeachPoint& point)
{
    // The count is tested before the fields, and point stays untouched when the line is refused.
    if (f.size() != 15 || badField(f) >= 0)
        return false;
    point = parsePoint(f);
    return true;
}

Reading read(const QString& text, const QString& machineName, const PointHandler& take)
{
    Reading reading;
    // Returns the reading with what was counted so far, so a refused file still reports its header
    // and unreadable lines.
    const auto refuse = [&reading](Verdict verdict, int line) {
        reading.verdict = verdict;
        reading.line = line;
        return reading;
    };
    int from = 0;
    int lineNumber = 0;
    int points = 0;
    while (from < text.size()) {
        ++lineNumber;
        int end = text.indexOf(QLatin1Char('\n'), from);
        // Kept for the end of the loop. A cut can only take fields away, so an unreadable last
        // line with more than fifteen counts as unreadable, not as cut short.
        const bool lastWithoutEnd = end < 0;
        if (lastWithoutEnd)
            end = text.size();
        const QString line = text.mid(from, end - from).trimmed();
        // After a last line without a line feed this lies one past the end, which stops the loop.
        // A text ending in a line feed gives no extra empty line.
        from = end + 1;
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        int field = -1;
        if (fields.size() == 2) {
            // Without a machine to compare with, the header's own stands in.
            const QString machine = machineName.isEmpty()
                ? fields.value(0).trimmed().section(QLatin1Char(':'), 1)
                : machineName;
            // The continue goes on to the next line of the text, while a break only leaves the
            // switch and drops to the unreadable count below.
            switch (checkHeader(fields, machine)) {
            case HeaderCheck::Accepted:
                reading.headerSeen = true;
                continue;
            case HeaderCheck::Malformed:
                break; // not a header after all: the head of a point line a line break split
            case HeaderCheck::WrongMachine:
                return refuse(Verdict::WrongMachine, lineNumber);
            case HeaderCheck::WrongVersion:
                return refuse(Verdict::WrongVersion, lineNumber);
            }
        } else if (fields.size() == 15) {
            // Stays -1 when the values pass but the handler finds the point unreadable, so the
            // recorded fault tells the two cases apart.
            field = badField(fields);
            if (field < 0) {
                TeachPoint point = parsePoint(fields);
                switch (take(fields, point, lineNumber)) {
                case Take::Taken:
                    ++points;
                    continue;
                case Take::Stop:
                    return refuse(Verdict::Stopped, lineNumber);
                case Take::Unreadable:
                    break;
                }
            }
        }
        // A last line without its line end that cannot be read: the file was cut short.
        if (lastWithoutEnd && fields.size() <= 15)
            return refuse(Verdict::CutShort, lineNumber);
        // The old count is compared, so only the first unreadable line is recorded while all of
        // them are counted.
        if (reading.unreadable++ == 0)
            reading.firstUnreadable = LineFault { lineNumber, int(fields.size()), field };
    }
    // An empty or blank text has no unreadable line and so still ends as Read, with no points.
    if (!reading.headerSeen && points == 0 && reading.unreadable > 0)
        return refuse(Verdict::NoPointLine, reading.firstUnreadable.line);
    return reading;
}

double pauseSeconds(double stored) { return stored >= 200 ? stored / 1000 : stored; }

QString pauseText(float seconds)
{
    const QString inSeconds = QString::asprintf("%0.2f", double(seconds));
    // Decided on the text: 199.999 s is written "200.00", which would read as milliseconds.
    if (!(inSeconds.toDouble() >= 200))
        return inSeconds;
    // 199.999 seconds gives "199999.00", which pauseSeconds turns back into 199.999. The product
    // is taken in double so that the milliseconds survive.
    return QString::asprintf("%0.2f", std::round(double(seconds) * 1000));
}

TeachPoint parsePoint(const QStringList& f)
{
    TeachPoint p;
    for (int i = 0; i < 6; ++i)
        p.values[i] = number(f.value(2 + i));
    // toUInt gives 0 for negative or unreadable text; a number beyond int's range becomes 0 too.
    const uint motion = f.value(0).toUInt();
    p.motion = motion > uint(std::numeric_limits<int>::max()) ? 0 : int(motion);
    // Trimming also removes the blank that pointLine puts before the name.
    p.name = cleanText(f.value(1)).trimmed();
    p.values[6] = number(f.value(8));
    double pause = 0;
    if (TeachValues::number(f.value(9), &pause))
        p.values[7] = float(pauseSeconds(pause));
    // A pause too large for a float must not stay in the point as infinity.
    if (!std::isfinite(p.values[7]))
        p.values[7] = 0;
    // A carriage return inside a field (a file from elsewhere) must not reach a device line.
    p.trigger = cleanText(f.value(10));
    p.triggerValue = cleanText(f.value(11));
    p.accessory = cleanText(f.value(12));
    // The move value and speed as the edits hold them: whole numbers.
    const QStringList accessory = f.value(13).split(QLatin1Char('|'));
    // Keeps as many parts as the field has; an empty field splits into one empty part, so the list
    // then holds one entry.
    for (int i = 0; i < accessory.size(); ++i) {
        QString value = cleanText(accessory.at(i), true);
        if (i == 1)
            value = TeachValues::accessoryCellText(TeachValues::AccessoryField::Move, value);
        else if (i == 2)
            value = TeachValues::accessoryCellText(TeachValues::AccessoryField::Speed, value);
        p.accessoryValues << value;
    }
    p.mode = uint(f.value(14).toInt());
    return p;
}

}
