#pragma once

#include "teach/pointfile.h"

#include <QByteArray>
#include <QStringList>

// A taught program of the given length as the teaching page writes it: the three motion kinds,
// both run modes, axis values with hundredths that seldom repeat (as taught poses do), pauses
// of 0 to 1.5 s, a gripper on every third point and a conveyor move on every fifth.
inline QByteArray benchPointFile(int points)
{
    QByteArray text = PointFile::headerLine(QStringLiteral("Kelvary")).toUtf8() + '\n';
    for (int i = 0; i < points; ++i) {
        TeachPoint p;
        p.motion = i % 3;
        p.mode = uint(i % 2);
        p.name = QStringLiteral("p%1").arg(i);
        for (int a = 0; a < 6; ++a)
            p.values[a] = float((i * 7 + a * 13) % 170) + float(i % 97) * 0.01f + float(a) * 0.37f;
        p.values[6] = 2000;
        p.values[7] = float(i % 4) * 0.5f;
        p.trigger = i % 3 ? QStringLiteral("None") : QStringLiteral("Gripper");
        p.triggerValue = i % 3 ? QString() : QStringLiteral("On");
        p.accessory = i % 5 ? QStringLiteral("None") : QStringLiteral("Conveyor");
        p.accessoryValues
            = i % 5 ? QStringList({ "", "", "" }) : QStringList({ "Relative", "10", "500" });
        text += PointFile::pointLine(p).toUtf8() + '\n';
    }
    return text;
}
