#pragma once

// The controller box on the window's link in place of the bench's arm: the box pages send
// their programs to it. Opened behind the window's back, as the bench opens its arm.
#include "core/qserial.h"
#include "tests/mainwindow/devicefaults/faultbench.h"
#include "tests/support/simcontrolbox.h"

#include <QSignalBlocker>
#include <QtTest>

#include <memory>

class BoxLink {
public:
    BoxLink() = default;
    BoxLink(const BoxLink&) = delete;
    BoxLink& operator=(const BoxLink&) = delete;
    // The link lets go of the port before the box hangs up.
    ~BoxLink() { release(); }

    // A fresh box on a fresh port, replacing the one before; false with a test failure
    // recorded when it cannot be reached.
    bool connect()
    {
        release();
        m_box.reset(new SimControlBox());
        return openOnLink(*m_box);
    }

    SimControlBox* box() const { return m_box.get(); }

private:
    void release()
    {
        const QSignalBlocker quiet(&g_QSerial);
        g_QSerial.close();
        m_box.reset();
    }

    std::unique_ptr<SimControlBox> m_box;
};
