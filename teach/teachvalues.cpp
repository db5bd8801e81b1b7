#include "teach/teachvalues.h"

#include <QIntValidator>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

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
    static const QRegularExpression plain(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString t = text.trimmed();
    if (!plain.match(t).hasMatch())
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

bool accessoryNumber(AccessoryField field, const QString& text)
{
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]{1,9}$"));
    const QString t = text.trimmed();
    if (!whole.match(t).hasMatch() || (field == AccessoryField::Speed && t.startsWith('-')))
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
