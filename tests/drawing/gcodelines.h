#pragma once

#include <QByteArray>
#include <QRegularExpression>

// True when the line has one of the five forms of a drawing run's G-code file: travel and pen
// down ("G00 ... Z5" / "Z0"), draw and lift ("G01 ... Z0" / "Z5"), and the cubic comment.
inline bool isDrawingGcodeLine(const QByteArray& line)
{
    // A number as a standard stream prints it by default: six significant digits at most,
    // fixed or with a two-digit (or longer) exponent.
    static const QString number = QStringLiteral(R"(-?\d+(\.\d+)?(e[+-]\d{2,3})?)");
    static const QRegularExpression move(
        QStringLiteral("^G0[01] X%1 Y%1 Z[05]$").arg(number));
    static const QRegularExpression comment(
        QStringLiteral("^\\(cubic( %1 %1  ){4}\\)$").arg(number));
    const QString text = QString::fromLatin1(line);
    return move.match(text).hasMatch() || comment.match(text).hasMatch();
}
