#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;
class QWidget;

// Field texts that go onto the wire as part of a device line. The link ends each line with a
// line feed, so a line break typed or pasted into a field would start a second command; every
// other control character is refused with it, as no setting or move holds one.
//
// A field whose text becomes a number in a device line passes one stricter test: a plain
// decimal number (blanks around it dropped) within the field's range. Anything else is refused
// with the field named, never sent as 0 or as a clipped value, and the text that the test took
// is the text that is sent.
class FieldText {
    Q_DECLARE_TR_FUNCTIONS(FieldText)
public:
    // Control characters (C0, DEL, C1) and the Unicode line and paragraph separators.
    static bool isControlCharacter(QChar c);
    static bool hasControlCharacters(const QString& text);

    // True when none of the fields holds a control character. Otherwise the first such field
    // takes the focus with its text selected, a warning says why nothing is sent, and the
    // answer is false: the caller sends none of its lines.
    // With trimmed, the fields' texts are judged without the blanks and line ends around them,
    // for callers that send them trimmed: the text that is judged is the text that is sent.
    static bool acceptForWire(
        QWidget* parent, const QList<QLineEdit*>& fields, bool trimmed = false);

    // The range of a number field; whole fields take no decimals.
    struct NumberRange {
        double minimum;
        double maximum;
        bool whole = false;
    };

    // Longer number texts are refused: no device line holds one, and a device reads a line
    // into a small buffer.
    static constexpr int MaxNumberLength = 20;

    enum class NumberVerdict { Number, Empty, ControlCharacter, NotANumber, TooLong, OutOfRange };

    // Judges a text as a number of the range. The text is trimmed first (blanks and line ends
    // around it go); on Number, *number gets that trimmed text and *value its value.
    static NumberVerdict judgeNumber(const QString& text, const NumberRange& range,
        QString* number = nullptr, double* value = nullptr);

    // A field whose text becomes a number, and the name the user knows it by.
    struct NumberField {
        QLineEdit* edit;
        QString name;
        NumberRange range;
    };

    // The trimmed number texts of the fields, in order, when every field holds a number of its
    // range. Otherwise the first field that does not takes the focus with its text selected, a
    // warning names it and says why, and the answer is false: the caller sends nothing.
    static bool numbersForWire(
        QWidget* parent, const QList<NumberField>& fields, QStringList* numbers);
    // The same for one field; *value gets its value.
    static bool numberForWire(
        QWidget* parent, const NumberField& field, QString* number, double* value = nullptr);
    // The field's number moved by delta, as the field shows numbers, when the field holds a
    // number of its range and the result stays within it; otherwise the warning and false: a
    // step past the range leaves the field and the arm where they are, never a clipped value.
    static bool steppedNumber(
        QWidget* parent, const NumberField& field, double delta, QString* next);
    // The same from a text that is not the field's own (where the field's axis was sent or
    // reported); the warning still names the field.
    static bool steppedNumber(QWidget* parent, const NumberField& field, const QString& from,
        double delta, QString* next);

    // The warning for a field that fails as verdict says (also for a value computed from the
    // field, such as a jog step past the range); the field takes the focus.
    static void refuseNumber(
        QWidget* parent, const NumberField& field, NumberVerdict verdict);

    // The warning's text.
    static QString refusal(const NumberField& field, NumberVerdict verdict);

    // A label's text as a field name: without the colon and blanks that end it.
    static QString nameOf(const QString& labelText);
};
