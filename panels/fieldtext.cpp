/*
 * Checks the text of input fields before it becomes part of a device command, and tells the user
 * which field to correct. judgeNumber sorts a text into a verdict without any dialog;
 * numberForWire, numbersForWire and steppedNumber build on it and turn each verdict but Number
 * into a warning and a false result. The warnings share one flag, so a check made while one is
 * open still fails, but silently. Callers must go by the returned bool, not by whether a warning
 * appeared.
 */
#include "panels/fieldtext.h"

#include "core/xmessagebox.h"
#include "panels/panelformat.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The warning takes the focus from the field, whose editing-finished handler may ask again
// while it is open: one warning at a time.
bool warningOpen = false;

void warnAbout(QWidget* parent, QLineEdit* field, const QString& text)
{
    // Set before the focus moves, because that move can itself finish the editing of another
    // field, whose handler may ask again.
    warningOpen = true;
    if (field) {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    }
    XMessageBox::warning(parent, FieldText::tr("Warning"), text);
    warningOpen = false;
}

} // namespace

// Line and paragraph separators (U+2028, U+2029) have categories of their own and are named beside
// the control characters. A tab counts as a control character, a plain space does not.
bool FieldText::isControlCharacter(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

bool FieldText::hasControlCharacters(const QString& text)
{
    return std::any_of(text.begin(), text.end(), isControlCharacter);
}

// Stops at the first bad field and skips null entries. With trimmed set, "abc" followed by a line
// break passes, so the caller must then send the trimmed text.
bool FieldText::acceptForWire(QWidget* parent, const QList<QLineEdit*>& fields, bool trimmed)
{
    for (QLineEdit* field : fields) {
        if (!field || !hasControlCharacters(trimmed ? field->text().trimmed() : field->text()))
            continue;
        if (!warningOpen)
            warnAbout(parent, field,
                tr("A field holds a line break or another control character, which the device "
                   "would read as a further command. Nothing was sent; please correct the "
                   "selected field."));
        return false;
    }
    return true;
}

// The checks run from the most basic to the range, and the first that fails gives the verdict.
// number and value are optional and are written only for the verdict Number.
FieldText::NumberVerdict FieldText::judgeNumber(
    const QString& text, const NumberRange& range, QString* number, double* value)
{
    // ASCII digits only: the device reads no other.
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)$"));
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return NumberVerdict::Empty;
    // Asked before the pattern, which would reject an inner line break too but only as "not a
    // number".
    if (hasControlCharacters(trimmed))
        return NumberVerdict::ControlCharacter;
    if (!(range.whole ? whole : decimal).match(trimmed).hasMatch())
        return NumberVerdict::NotANumber;
    if (trimmed.size() > MaxNumberLength)
        return NumberVerdict::TooLong;
    bool ok = false;
    const double read = trimmed.toDouble(&ok);
    // Both ends belong to the range: with 0 to 100, "100" passes and "100.5" does not.
    if (!ok || read < range.minimum || read > range.maximum)
        return NumberVerdict::OutOfRange;
    // Handed on as typed apart from the trimming: "+5." stays "+5.".
    if (number)
        *number = trimmed;
    if (value)
        *value = read;
    return NumberVerdict::Number;
}

QString FieldText::refusal(const NumberField& field, NumberVerdict verdict)
{
    switch (verdict) {
    // Nothing to refuse: falls through to the empty string at the end.
    case NumberVerdict::Number:
        break;
    case NumberVerdict::Empty:
        return tr("The field \"%1\" is empty. Nothing was sent; please enter a number in the "
                  "selected field.")
            .arg(field.name);
    case NumberVerdict::ControlCharacter:
        return tr("The field \"%1\" holds a line break or another control character, which the "
                  "device would read as a further command. Nothing was sent; please correct the "
                  "selected field.")
            .arg(field.name);
    case NumberVerdict::NotANumber:
        return field.range.whole
            ? tr("The field \"%1\" holds no whole number. Nothing was sent; please enter a whole "
                 "number in the selected field.")
                  .arg(field.name)
            : tr("The field \"%1\" holds no number. Nothing was sent; please enter a number such "
                 "as 12.5 in the selected field.")
                  .arg(field.name);
    case NumberVerdict::TooLong:
        return tr("The field \"%1\" holds a number of more than %2 characters, longer than the "
                  "device reads. Nothing was sent; please correct the selected field.")
            .arg(field.name)
            .arg(MaxNumberLength);
    case NumberVerdict::OutOfRange:
        return tr("The field \"%1\" holds a number outside its range of %2 to %3. Nothing was "
                  "sent; please correct the selected field.")
            .arg(field.name, PanelFormat::general(field.range.minimum),
                PanelFormat::general(field.range.maximum));
    }
    return QString();
}

void FieldText::refuseNumber(QWidget* parent, const NumberField& field, NumberVerdict verdict)
{
    if (!warningOpen)
        warnAbout(parent, field.edit, refusal(field, verdict));
}

// All or nothing: the first refused field ends the loop and leaves numbers untouched. On success
// the list is replaced, with one entry per field in the order given.
bool FieldText::numbersForWire(
    QWidget* parent, const QList<NumberField>& fields, QStringList* numbers)
{
    QStringList taken;
    for (const NumberField& field : fields) {
        QString number;
        if (!numberForWire(parent, field, &number))
            return false;
        taken << number;
    }
    if (numbers)
        *numbers = taken;
    return true;
}

// A missing edit counts as an empty field, and its warning then has no field to select.
bool FieldText::numberForWire(
    QWidget* parent, const NumberField& field, QString* number, double* value)
{
    const NumberVerdict verdict = field.edit
        ? judgeNumber(field.edit->text(), field.range, number, value)
        : NumberVerdict::Empty;
    if (verdict == NumberVerdict::Number)
        return true;
    refuseNumber(parent, field, verdict);
    return false;
}

bool FieldText::steppedNumber(
    QWidget* parent, const NumberField& field, double delta, QString* next)
{
    // Judged as numberForWire judges the field: a missing field counts as empty.
    return steppedNumber(parent, field, field.edit ? field.edit->text() : QString(), delta, next);
}

// Here from supplies the start value, while field gives the range, the name and the edit to
// select. The start and the result are both judged, and a step past the range is refused, not
// clamped: from 99.5 by 1 in a range of 0 to 100 changes nothing. next must not be null.
bool FieldText::steppedNumber(QWidget* parent, const NumberField& field, const QString& from,
    double delta, QString* next)
{
    double current = 0;
    NumberVerdict verdict = judgeNumber(from, field.range, nullptr, &current);
    if (verdict != NumberVerdict::Number) {
        refuseNumber(parent, field, verdict);
        return false;
    }
    // The formatted text is judged rather than the sum, because the text is what the caller gets;
    // an exponent form would be refused as no number.
    const QString text = PanelFormat::general(current + delta);
    verdict = judgeNumber(text, field.range);
    if (verdict != NumberVerdict::Number) {
        refuseNumber(parent, field, verdict);
        return false;
    }
    *next = text;
    return true;
}

// Strips trailing colons, the full-width one (U+FF1A) included, and then the space before them:
// "Speed :" becomes "Speed".
QString FieldText::nameOf(const QString& labelText)
{
    QString name = labelText.trimmed();
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QChar(0xFF1A)))
        name.chop(1);
    return name.trimmed();
}
