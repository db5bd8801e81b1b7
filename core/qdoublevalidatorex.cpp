/*
 * Validates numeric text and may rewrite it in place: validate passes out-of-range or emptied
 * input to fixup, and leaves in-range numbers to Qt's own check.
 */
#include "core/qdoublevalidatorex.h"

QDoubleValidatorEx::QDoubleValidatorEx(double bottom, double top, int decimals, QObject* parent)
    : QDoubleValidator(bottom, top, decimals, parent)
{
    setNotation(QDoubleValidator::StandardNotation);
}

QDoubleValidatorEx::QDoubleValidatorEx(QObject* parent)
    : QDoubleValidator(parent)
{
}

QValidator::State QDoubleValidatorEx::validate(QString& input, int& pos) const
{
    // QString::toDouble reads the C locale only: a comma never makes a number here.
    bool ok = false;
    const double value = input.toDouble(&ok);
    if (ok) {
        // With bounds 0 to 100, "250" becomes "100" and is accepted.
        if (value > top() || value < bottom()) {
            fixup(input);
            return QValidator::Acceptable;
        }
        return QDoubleValidator::validate(input, pos);
    }
    if (input.isEmpty()) {
        // Zero may itself be out of range: with bounds 5 to 10, fixup turns it into "5".
        input = QStringLiteral("0");
        fixup(input);
        return QValidator::Acceptable;
    }
    return QValidator::Invalid;
}

void QDoubleValidatorEx::fixup(QString& input) const
{
    // Text within the bounds, limits included, stays untouched.
    const double value = input.toDouble();
    if (bottom() > value)
        input = QString::number(bottom(), 'g', 6);
    else if (value > top())
        input = QString::number(top(), 'g', 6);
}
