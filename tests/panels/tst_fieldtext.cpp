// The one number test of the fields whose text becomes a number in a device line: which texts
// pass, the text that is sent for them, and why the others fail.
#include "panels/fieldtext.h"

#include <QtTest>

using Verdict = FieldText::NumberVerdict;
// Lets the verdict travel through QVariant, which the data table needs for a column of this type.
Q_DECLARE_METATYPE(FieldText::NumberVerdict)

class TestFieldText : public QObject {
    Q_OBJECT
private slots:
    void judgeNumber_data();
    void judgeNumber();
    void refusalNamesTheFieldAndTheRange();
};

// The rows are judged against the range -100 to 100 set in judgeNumber(). They also settle which
// reason wins: 21 characters starting with "0." are too long although the value is small, while 20
// nines still count as a number and fail by the range. A line break inside is named as a control
// character, before the question whether the text is a number.
void TestFieldText::judgeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("sent"); // the text that goes out when it passes
    // A row that passes holds the exact text to send: "007" and "0.100" keep their zeros, and only
    // blanks and line ends around the number go. Refused rows leave it empty.
    const struct {
        const char* name;
        QString text;
        bool whole;
        Verdict verdict;
        const char* sent;
    } rows[] = {
        { "plain", "12.5", false, Verdict::Number, "12.5" },
        { "signs and bare points", "+.5", false, Verdict::Number, "+.5" },
        { "trailing point", "-1.", false, Verdict::Number, "-1." },
        { "trailing zeros kept", "0.100", false, Verdict::Number, "0.100" },
        { "blanks and line ends around", " \t12.5\r\n", false, Verdict::Number, "12.5" },
        { "edges of the range", "-100", false, Verdict::Number, "-100" },
        { "whole", "007", true, Verdict::Number, "007" },
        { "empty", "", false, Verdict::Empty, "" },
        { "blanks only", " \n ", false, Verdict::Empty, "" },
        { "two lines", "12.5\n7", false, Verdict::ControlCharacter, "" },
        { "a separator inside", QStringLiteral("1\u20282"), false, Verdict::ControlCharacter, "" },
        { "blank inside", "12 5", false, Verdict::NotANumber, "" },
        { "a word", "abc", false, Verdict::NotANumber, "" },
        { "stuck together", "10X500", false, Verdict::NotANumber, "" },
        { "a sign alone", "-", false, Verdict::NotANumber, "" },
        { "a point alone", ".", false, Verdict::NotANumber, "" },
        { "decimal comma", "1,5", false, Verdict::NotANumber, "" },
        { "exponent", "1e2", false, Verdict::NotANumber, "" },
        { "nan", "nan", false, Verdict::NotANumber, "" },
        { "inf", "-inf", false, Verdict::NotANumber, "" },
        { "hexadecimal", "0x10", false, Verdict::NotANumber, "" },
        { "other digits", QStringLiteral("\u0661\u0662"), false, Verdict::NotANumber, "" },
        { "full-width digits", QStringLiteral("\uFF11\uFF12"), false, Verdict::NotANumber, "" },
        { "decimals in a whole field", "12.0", true, Verdict::NotANumber, "" },
        { "longer than a device reads", "0." + QString(19, QLatin1Char('1')), false,
            Verdict::TooLong, "" },
        { "past the top", "100.001", false, Verdict::OutOfRange, "" },
        { "past the bottom", "-100.5", false, Verdict::OutOfRange, "" },
        { "huge", QString(20, QLatin1Char('9')), false, Verdict::OutOfRange, "" },
    };
    // The row name is what a failure report shows, so each one says what is special about its
    // text.
    for (const auto& r : rows)
        QTest::newRow(r.name) << r.text << r.whole << r.verdict << QString::fromLatin1(r.sent);
}

void TestFieldText::judgeNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, whole);
    QFETCH(Verdict, verdict);
    QFETCH(QString, sent);
    // Both outputs start with marker values, so the refusal branch can tell that neither was
    // written.
    QString number = QStringLiteral("untouched");
    double value = -1;
    QCOMPARE(FieldText::judgeNumber(text, { -100, 100, whole }, &number, &value), verdict);
    if (verdict == Verdict::Number) {
        QCOMPARE(number, sent);
        // The number must agree with the text that goes out and not merely with what was typed: "
        // \t12.5\r\n" gives "12.5" and 12.5.
        QCOMPARE(value, sent.toDouble());
    } else {
        // Nothing to send comes out of a refusal.
        QCOMPARE(number, QStringLiteral("untouched"));
        QCOMPARE(value, -1.0);
    }
}

void TestFieldText::refusalNamesTheFieldAndTheRange()
{
    // The wording depends on the name and the range alone, so the field needs no control and the
    // first member can stay null.
    const FieldText::NumberField field { nullptr, QStringLiteral("Speed"), { 0.5, 2000 } };
    // The whole sentence is compared because the user reads it as it stands; the bounds appear as
    // 0.5 and 2000, without added decimals.
    QCOMPARE(FieldText::refusal(field, Verdict::OutOfRange),
        QStringLiteral("The field \"Speed\" holds a number outside its range of 0.5 to 2000. "
                       "Nothing was sent; please correct the selected field."));
    QVERIFY(FieldText::refusal(field, Verdict::Empty).startsWith("The field \"Speed\" is empty."));
    FieldText::NumberField whole = field;
    // The same verdict reads differently for a whole-number field: it asks for a whole number, so
    // that 12.0 is not refused with a puzzling reason.
    whole.range.whole = true;
    QVERIFY(FieldText::refusal(whole, Verdict::NotANumber)
                .startsWith("The field \"Speed\" holds no whole number."));
    // A field's name comes from its label: outer blanks and the closing colon go, while the blanks
    // between the words stay.
    QCOMPARE(FieldText::nameOf(QStringLiteral(" Custom tool offset: ")),
        QStringLiteral("Custom tool offset"));
    // The full-width colon U+FF1A, usual in Chinese labels, is taken off like the plain one.
    QCOMPARE(FieldText::nameOf(QStringLiteral("\u901F\u5EA6\uFF1A")), QStringLiteral("\u901F\u5EA6"));
}

QTEST_MAIN(TestFieldText)
#include "tst_fieldtext.moc"
