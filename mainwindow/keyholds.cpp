#include "mainwindow/keyholds.h"

namespace {

using Moment = KeyHolds::Moment;

// Whether later came at most ms after earlier: by the window system's stamps where both have
// one (modulo 32 bits, as the stamps wrap; one stamped before is far off), else by arrival.
bool within(const Moment& earlier, const Moment& later, int ms)
{
    if (earlier.stamp != 0 && later.stamp != 0)
        return quint32(quint32(later.stamp) - quint32(earlier.stamp)) <= quint32(ms);
    const qint64 gap = later.arrival - earlier.arrival;
    return gap >= 0 && gap <= ms;
}

// The same event handed over again: one stamp, or without stamps, arrived together.
bool sameEvent(const Moment& first, const Moment& again)
{
    if (first.stamp != 0 && again.stamp != 0)
        return first.stamp == again.stamp;
    return within(first, again, KeyHolds::SameHoldMs);
}

} // namespace

bool KeyHolds::isHeldKey(int key)
{
    switch (key) {
    case 0:
    case Qt::Key_unknown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
        return false;
    default:
        return true;
    }
}

bool KeyHolds::continues(const Hold& hold, bool autoRepeat, Moment at)
{
    if (hold.down) {
        // A repeat whose release went elsewhere; unmarked, the same press handed over again
        // (a fresh one means the key's release went to another program).
        return autoRepeat ? within(hold.pressed, at, RepeatGapMs) : sameEvent(hold.pressed, at);
    }
    if (hold.lateRelease)
        return false;
    if (hold.released.stamp != 0 && at.stamp != 0)
        return within(hold.released, at, SameHoldMs);
    // Arrived while the release's work ran: it waited behind the release.
    if (hold.working)
        return true;
    return within(hold.released, at, SameHoldMs);
}

void KeyHolds::letGo(Hold& hold, Moment at)
{
    hold.lateRelease = !within(hold.pressed, at, RepeatGapMs);
    hold.down = false;
    hold.released = at;
}

KeyHolds::Press KeyHolds::judge(
    int key, bool autoRepeat, Moment at, const QObject* window, bool windowTakes)
{
    const auto it = m_holds.find(key);
    if (it != m_holds.end() && continues(*it, autoRepeat, at)) {
        if (it->window)
            return Press::Shortcut;
        // Else the letter typed before Alt joined it: the chord from now on (press() records).
        if (!windowTakes || it->place != window) {
            it->down = true;
            it->pressed = at;
            it->lateRelease = false;
            return it->place == window ? Press::Left : Press::Dropped;
        }
    }
    if (windowTakes)
        return Press::Shortcut;
    Hold hold;
    hold.place = window;
    hold.down = true;
    hold.pressed = at;
    m_holds.insert(key, hold);
    return Press::Left;
}

void KeyHolds::press(int key, bool autoRepeat, Moment at)
{
    const auto it = m_holds.find(key);
    if (it != m_holds.end() && it->window && continues(*it, autoRepeat, at)) {
        it->down = true;
        it->pressed = at;
        it->lateRelease = false;
        return;
    }
    Hold hold;
    hold.window = true;
    hold.down = true;
    hold.pressed = at;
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
    letGo(hold, at);
    hold.acted = true;
    hold.working = true;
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

bool KeyHolds::releaseElsewhere(int key, Moment at, const QObject* window)
{
    const auto it = m_holds.find(key);
    if (it == m_holds.end() || it->window)
        return false;
    if (it->down) {
        letGo(*it, at);
        return it->place != window;
    }
    // Let go already: the same release handed on to a parent. Any other is the release of a
    // press that went to another program, which no hold here owns.
    return sameEvent(it->released, at) && it->place != window;
}
