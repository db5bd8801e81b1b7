#pragma once

#include <QDoubleValidator>

// A number validator that clamps out-of-range input to the nearer bound instead of refusing
// it, and turns an emptied field into 0 (clamped into the range).
class QDoubleValidatorEx : public QDoubleValidator {
public:
    QDoubleValidatorEx(double bottom, double top, int decimals, QObject* parent);
    explicit QDoubleValidatorEx(QObject* parent);

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};
