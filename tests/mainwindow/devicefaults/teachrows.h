#pragma once

// The teaching page's rows of the table start from the same few points.

#include "teach/wndteach.h"

// Appends count joint points (J1 = 1, 2, ...; speed 2000; no trigger, no accessory).
inline void appendTeachPoints(WndTeach& page, int count)
{
    for (int i = 1; i <= count; ++i) {
        TeachPoint p;
        p.values[0] = float(i);
        p.values[6] = 2000;
        p.trigger = QStringLiteral("None");
        p.accessory = QStringLiteral("None");
        page.appendRow(p);
    }
}
