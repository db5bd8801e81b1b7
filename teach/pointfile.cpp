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
    return QStringLiteral("machine:") + machineName + QStringLiteral(",version:2.0");
}

QString pointLine(const TeachPoint& p)
{
    QString line
        = QString::number(p.motion) + QStringLiteral(", ") + cleanText(p.name) + QLatin1Char(',');
    line += QString::asprintf("%0.2f,%0.2f,%0.2f,%0.2f,%0.2f,%0.2f,%0.2f,%0.2f,", p.values[0],
        p.values[1], p.values[2], p.values[3], p.values[4], p.values[5], p.values[6], p.values[7]);
    line += cleanText(p.trigger) + QLatin1Char(',') + cleanText(p.triggerValue);
    QStringList accessoryValues;
    for (int i = 0; i < p.accessoryValues.size(); ++i) {
        QString value = cleanText(p.accessoryValues.at(i), true);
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
    const QStringList machine = fields.value(0).trimmed().split(QLatin1Char(':'));
    if (machine.size() != 2)
        return HeaderCheck::Malformed;
    if (machine.at(1) != machineName)
        return HeaderCheck::WrongMachine;
    const QStringList version = fields.value(1).trimmed().split(QLatin1Char(':'));
    if (version.size() != 2)
        return HeaderCheck::Malformed;
    if (version.at(1).toFloat() < 1)
        return HeaderCheck::WrongVersion;
    return HeaderCheck::Accepted;
}

bool readPoint(const QStringList& f, TeachPoint& point)
{
    if (f.size() != 15)
        return false;
    // One digit each, the motion 0 to 2 and the mode 0 or 1.
    const auto digitUpTo = [](const QString& field, char last) {
        const QStringRef t = QStringRef(&field).trimmed();
        return t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char(last);
    };
    if (!digitUpTo(f.at(0), '2') || !digitUpTo(f.at(14), '1'))
        return false;
    double v = 0;
    for (int i = 2; i < 8; ++i) {
        if (!TeachValues::axisValue(f.at(i), &v))
            return false;
    }
    if (!TeachValues::speedValue(f.at(8), &v))
        return false;
    if (!TeachValues::number(f.at(9), &v) || !TeachValues::pauseValue(pauseSeconds(float(v))))
        return false;
    const QStringList accessory = f.at(13).split(QLatin1Char('|'));
    if (accessory.size() != 3
        || !TeachValues::accessoryText(TeachValues::AccessoryField::Move, accessory.at(1))
        || !TeachValues::accessoryText(TeachValues::AccessoryField::Speed, accessory.at(2)))
        return false;
    point = parsePoint(f);
    return true;
}

float pauseSeconds(float stored) { return stored >= 200 ? stored / 1000 : stored; }

TeachPoint parsePoint(const QStringList& f)
{
    TeachPoint p;
    for (int i = 0; i < 6; ++i)
        p.values[i] = number(f.value(2 + i));
    const uint motion = f.value(0).toUInt();
    p.motion = motion > uint(std::numeric_limits<int>::max()) ? 0 : int(motion);
    p.name = cleanText(f.value(1)).trimmed();
    p.values[6] = number(f.value(8));
    p.values[7] = pauseSeconds(number(f.value(9)));
    // A carriage return inside a field (a file from elsewhere) must not reach a device line.
    p.trigger = cleanText(f.value(10));
    p.triggerValue = cleanText(f.value(11));
    p.accessory = cleanText(f.value(12));
    for (const QString& value : f.value(13).split(QLatin1Char('|')))
        p.accessoryValues << cleanText(value, true);
    p.mode = uint(f.value(14).toInt());
    return p;
}

}
