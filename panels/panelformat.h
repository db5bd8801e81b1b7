#pragma once

#include <QString>

// Number forms shared by the jog panel, its rows and the tool panel.
namespace PanelFormat {

// At most six significant digits, trailing zeros and point dropped, as printf's %g.
QString general(double value);

// A field text read as a number: C locale, blanks around ignored, anything else (also
// "nan" and "inf") 0.
double toNumber(const QString& text);

// Fills the lowest place marker (%1 .. %99) as QString::arg does; without any marker the
// text is returned unchanged instead of warning.
QString fillLowest(const QString& text, const QString& value);

}
