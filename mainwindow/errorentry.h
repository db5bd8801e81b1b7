#pragma once

#include <QString>

// One device error or warning code.
struct ErrorEntry {
    int grade = 0; // 0 for the E codes, 1 for the A codes; picks the log row's icon
    QString code; // as it occurs in device lines
    QString type; // "Error" or "Warning"
    QString explain;
    QString solution;
};
