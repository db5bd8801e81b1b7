#pragma once

#include <QString>

// The settings and the forms name Windows fonts ("Arial", "Microsoft YaHei", "SimSun"), and the
// fixed geometries of the forms were drawn for them. Where a family is not installed, these
// substitutions make it resolve to a face of the same metrics (Liberation Sans for Arial) or,
// for the Chinese families, to the Noto CJK face of the running language, whatever the
// desktop's font configuration would pick. Must run before the application font is set.
void registerFontSubstitutions(int language);

// The Noto Sans CJK face for a language id of the settings (2 Chinese, 3 Korean, 4 Japanese;
// any other id gets the Chinese face, as "Microsoft YaHei" is a Chinese font).
QString cjkSansFamily(int language);
