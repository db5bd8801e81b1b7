#include "mainwindow/keyholds.h"

bool KeyHolds::continues(const Hold& hold, bool autoRepeat, Moment at)
{
    if (autoRepeat)
        return true;
    // Down and pressed afresh: its release went to another program.
    if (hold.down)
        return false;
    const Moment& released = hold.released;
    if (released.stamp != 0 && at.stamp != 0) {
        // Modulo 32 bits, as the stamps wrap; a press stamped before the release is far off.
        const quint32 gap = quint32(at.stamp) - quint32(released.stamp);
        return gap <= quint32(SameHoldMs);
    }
    // Arrived while the release's work ran: it waited behind the release.
    if (hold.working)
        return true;
    return at.arrival - released.arrival <= SameHoldMs;
}

KeyHolds::Press KeyHolds::judge(int key, bool autoRepeat, Moment at, const QObject* window,
    bool windowTakes, const QObject* home)
{
    const auto it = m_holds.constFind(key);
    if (it != m_holds.constEnd() && continues(*it, autoRepeat, at)) {
        if (it->window)
            return Press::Shortcut;
        const bool homeChord = windowTakes && window == home && it->place == home;
        if (!homeChord)
            return it->place == window ? Press::Left : Press::Dropped;
    }
    if (windowTakes)
        return Press::Shortcut;
    // Recorded down, so that the same press handed over again is judged fresh again, alike.
    Hold hold;
    hold.place = window;
    hold.down = true;
    m_holds.insert(key, hold);
    return Press::Left;
}

void KeyHolds::press(int key, bool autoRepeat, Moment at)
{
    const auto it = m_holds.find(key);
    if (it != m_holds.end() && it->window && continues(*it, autoRepeat, at)) {
        it->down = true;
        return;
    }
    Hold hold;
    hold.window = true;
    hold.down = true;
    m_holds.insert(key, hold);
}

bool KeyHolds::isDown(int key) const
{
    const auto it = m_holds.constFind(key);
    return it != m_holds.constEnd() && it->window && it->down;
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

void KeyHolds::releaseElsewhere(int key, Moment at)
{
    const auto it = m_holds.find(key);
    if (it == m_holds.end() || it->window)
        return;
    it->down = false;
    it->released = at;
}
