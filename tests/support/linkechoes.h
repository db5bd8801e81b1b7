#pragma once

#include "core/qserial.h"
#include "tests/support/simdevice.h"
#include "tests/support/testwaits.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTest>

#include <atomic>

// Counts the lines the link writes (their echo), so that a test knows when the simulated
// device has read them all: the device reads on a thread of its own, and a line it reads late
// would count as a later step's, or be missing from a list read at once. Made while nothing is
// on its way to the device.
class LinkEchoes : public QObject {
public:
    explicit LinkEchoes(const SimDevice& device)
        : m_device(device)
        , m_base(device.receivedInAll())
    {
        connect(
            &g_QSerial, &QSerial::sigMessage, this,
            [this](int type, const QString&) {
                // The virtual robot echoes its lines without writing them.
                if (type == SerialSent && g_QSerial.linkMode() != 1)
                    ++m_written;
            },
            Qt::DirectConnection);
    }

    // Waits, pumping events, until the device has read every line written since; false at
    // the bound.
    bool allRead(int ms = WaitBoundMs) const
    {
        QElapsedTimer clock;
        clock.start();
        while (!caughtUp() && clock.elapsed() < ms)
            QTest::qWait(5);
        return caughtUp();
    }

private:
    bool caughtUp() const { return m_device.receivedInAll() - m_base >= m_written; }

    const SimDevice& m_device;
    const qint64 m_base;
    std::atomic<qint64> m_written { 0 };
};
