#include "mainwindow/keyholds.h"

bool KeyHolds::continues(int key, bool autoRepeat, Moment at) const
{
    const auto it = m_holds.constFind(key);
    if (it == m_holds.constEnd())
        return false;
    if (autoRepeat)
        return true;
    // Down and pressed afresh: its release went to another program.
    if (it->down)
        return false;
    const Moment& released = it->released;
    if (released.stamp != 0 && at.stamp != 0) {
        // Modulo 32 bits, as the stamps wrap; a press stamped before the release is far off.
        const quint32 gap = quint32(at.stamp) - quint32(released.stamp);
        return gap <= quint32(SameHoldMs);
    }
    // Arrived while the release's work ran: it waited behind the release.
    if (it->working)
        return true;
    return at.arrival - released.arrival <= SameHoldMs;
}

void KeyHolds::press(int key, bool autoRepeat, Moment at)
{
    if (continues(key, autoRepeat, at)) {
        m_holds[key].down = true;
        return;
    }
    Hold hold;
    hold.down = true;
    m_holds.insert(key, hold);
}

bool KeyHolds::isDown(int key) const
{
    const auto it = m_holds.constFind(key);
    return it != m_holds.constEnd() && it->down;
}

bool KeyHolds::release(int key, Moment at)
{
    Hold& hold = m_holds[key];
    const bool actedBefore = hold.acted;
    hold.down = false;
    hold.acted = true;
    hold.working = true;
    hold.released = at;
    return actedBefore;
}

void KeyHolds::settle(int key, qint64 arrival)
{
    const auto it = m_holds.find(key);
    if (it == m_holds.end())
        return;
    it->working = false;
    it->released.arrival = arrival;
}

void KeyHolds::forget(int key) { m_holds.remove(key); }
