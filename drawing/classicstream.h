#pragma once

#include <QByteArray>

#include <locale>
#include <sstream>

// A text output stream that prints numbers with the classic "C" defaults (6 significant digits,
// exponent below 1e-04 and from 1e+06, a point as decimal separator) whatever locale the user
// or QCoreApplication has set: the drawing pipeline's texts and G-code files depend on it.
class ClassicStream : public std::ostringstream
{
public:
    ClassicStream() { imbue(std::locale::classic()); }
    QByteArray bytes() const { return QByteArray::fromStdString(str()); }
};
