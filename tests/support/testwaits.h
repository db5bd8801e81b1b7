#pragma once

#include "tests/support/simdevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

// The bound of a wait that ends on what it waits for: long enough for a machine that runs the
// whole suite in parallel on two cores; a wait that succeeds ends long before it.
constexpr int WaitBoundMs = 30000;

// A bound or a time of the link set for one test; the usual value again however the test ends.
struct ScopedMs {
    ScopedMs(int& value, int ms)
        : value(value)
        , saved(value)
    {
        value = ms;
    }
    ~ScopedMs() { value = saved; }
    ScopedMs(const ScopedMs&) = delete;
    ScopedMs& operator=(const ScopedMs&) = delete;
    int& value;
    const int saved;
};

// Waits (pumping events) until the device has received the line count times, within ms.
inline bool received(
    SimDevice& device, const QByteArray& line, int count = 1, int ms = WaitBoundMs)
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

// Runs the application's event loop, as main does, until something ends it or until the bound;
// answers its exit code (-1 at the bound). The application's own loop also clears the quit
// state that an exit leaves behind, so later modal loops of the test still run.
inline int runLoop(int boundMs)
{
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    bound.start(boundMs);
    return QCoreApplication::exec();
}
