#include "teach/teachvalues.h"

#include <QIntValidator>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Whether the text, already trimmed, is a plain number: an optional sign, digits with an
// optional point (or a point and digits), an optional exponent. Scanned by hand: a point file
// of 10,000 rows checks 100,000 values, and a regular expression per value cost a redo of the
// table a fifth of its time.
bool isPlainNumber(const QStringRef& t)
{
    const int n = t.size();
    int i = 0;
    if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        ++i;
    int whole = 0;
    while (i < n && isDigit(t.at(i))) {
        ++i;
        ++whole;
    }
    bool point = false;
    int fraction = 0;
    if (i < n && t.at(i) == QLatin1Char('.')) {
        point = true;
        ++i;
        while (i < n && isDigit(t.at(i))) {
            ++i;
            ++fraction;
        }
    }
    if (whole == 0 && !(point && fraction > 0))
        return false;
    if (i < n && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
            ++i;
        int exponent = 0;
        while (i < n && isDigit(t.at(i))) {
            ++i;
            ++exponent;
        }
        if (exponent == 0)
            return false;
    }
    return i == n;
}

// Whether the text, already trimmed, is 1 to 9 digits with an optional leading minus.
bool isWholeNumber(const QStringRef& t)
{
    const int from = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    const int digits = t.size() - from;
    if (digits < 1 || digits > 9)
        return false;
    for (int i = from; i < t.size(); ++i) {
        if (!isDigit(t.at(i)))
            return false;
    }
    return true;
}

int bottomOf(TeachValues::AccessoryField field)
{
    return field == TeachValues::AccessoryField::Move ? -2000 : 0;
}

int topOf(TeachValues::AccessoryField field)
{
    return field == TeachValues::AccessoryField::Move ? 2000 : 9000;
}

// Digits only while typing: an int validator also takes the locale's group separator (a comma
// would split the point's line in the file) and a plus sign; what it finally accepts is what
// the joiner accepts.
class AccessoryValidator : public QIntValidator {
public:
    AccessoryValidator(TeachValues::AccessoryField field, QObject* parent)
        : QIntValidator(bottomOf(field), topOf(field), parent)
        , m_field(field)
    {
        QLocale plain = QLocale::c();
        plain.setNumberOptions(QLocale::RejectGroupSeparator);
        setLocale(plain);
    }

    State validate(QString& input, int& pos) const override
    {
        if (input.isEmpty())
            return Acceptable;
        static const QRegularExpression typed(QStringLiteral("^-?[0-9]*$"));
        if (!typed.match(input).hasMatch())
            return Invalid;
        const State state = QIntValidator::validate(input, pos);
        if (state == Acceptable && !TeachValues::accessoryNumber(m_field, input))
            return Intermediate;
        return state;
    }

    void fixup(QString& input) const override
    {
        if (!TeachValues::accessoryText(m_field, input))
            input.clear();
    }

private:
    TeachValues::AccessoryField m_field;
};

}

namespace TeachValues {

bool number(const QString& text, double* value)
{
    const QStringRef t = QStringRef(&text).trimmed();
    if (!isPlainNumber(t))
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

bool axisValue(const QString& text, double* value)
{
    double v = 0;
    if (!number(text, &v) || std::fabs(v) > AxisLimit)
        return false;
    *value = v;
    return true;
}

bool speedValue(const QString& text, double* value)
{
    double v = 0;
    if (!number(text, &v) || !(v == 0 || (v >= MinSpeed && v <= MaxSpeed)))
        return false;
    *value = v;
    return true;
}

bool pauseValue(double seconds)
{
    return std::isfinite(seconds) && std::fabs(seconds) <= PauseLimit;
}

bool accessoryValue(AccessoryField field, const QString& text, double* value)
{
    double v = 0;
    if (!number(text, &v) || v < bottomOf(field) || v > topOf(field))
        return false;
    *value = v;
    return true;
}

bool accessoryFileText(AccessoryField field, const QString& text)
{
    double v = 0;
    return text.trimmed().isEmpty() || accessoryValue(field, text, &v);
}

QString accessoryCellText(AccessoryField field, const QString& text)
{
    if (accessoryNumber(field, text))
        return text.trimmed();
    double v = 0;
    if (!accessoryValue(field, text, &v))
        return text.trimmed().isEmpty() ? QString() : text;
    // The range's ends are whole, so the rounded value stays within it.
    return QString::number(std::lround(v));
}

bool accessoryNumber(AccessoryField field, const QString& text)
{
    const QStringRef t = QStringRef(&text).trimmed();
    if (!isWholeNumber(t) || (field == AccessoryField::Speed && t.startsWith(QLatin1Char('-'))))
        return false;
    const int v = t.toInt();
    return v >= bottomOf(field) && v <= topOf(field);
}

bool accessoryText(AccessoryField field, const QString& text)
{
    return text.trimmed().isEmpty() || accessoryNumber(field, text);
}

QValidator* newAccessoryValidator(AccessoryField field, QObject* parent)
{
    return new AccessoryValidator(field, parent);
}

}
