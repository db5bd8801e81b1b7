#pragma once

// Reading what the simulated arm received, for the settings dialog's device tests.
#include "tests/support/simdevice.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QStringList>
#include <QTest>

// Waits (pumping events) until the device has received the line count times, within ms.
inline bool received(SimDevice& device, const QByteArray& line, int count = 1, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if (device.receivedLines().count(line) >= count)
            return true;
        QTest::qWait(5);
    }
    return device.receivedLines().count(line) >= count;
}

// The lines joined for a failure message that shows the whole list.
inline QString describe(const QList<QByteArray>& lines)
{
    QStringList out;
    for (const QByteArray& l : lines)
        out << QString::fromUtf8(l);
    return out.join(QStringLiteral(" | "));
}
