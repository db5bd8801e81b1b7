#pragma once

#include <QHash>
#include <QtGlobal>

// The holds of the keys that the main window takes: which key is down since a press the window
// saw, whether its hold has acted, and whether a press continues a hold or starts a new one.
//
// A held key repeats as a release followed by a press. Qt marks the pair as a repeat only when
// the press is already queued behind the release, which a loaded machine does not always
// manage; on X11 both carry one time stamp. So a press that follows its own key's release by
// at most SameHoldMs (sooner than a person lets a key go and presses it again) continues the
// hold. Events without a time stamp (0: built by a program, not a keyboard) are compared by
// their arrival on a monotonic clock, counted from the end of the release's work, which may
// have held the thread while the press waited in the queue: a double tap whose events reached
// the program together then counts as one hold and acts once, never twice for one press.
class KeyHolds {
public:
    static constexpr int SameHoldMs = 30;

    // When a key event happened: the window system's time stamp (ms, 32 bits that wrap; 0 for
    // none) and its arrival on a monotonic clock (ms).
    struct Moment {
        quint64 stamp = 0;
        qint64 arrival = 0;
    };

    // Whether a press continues a hold that this record took: marked as a repeat of it, or right
    // behind its last release.
    bool continues(int key, bool autoRepeat, Moment at) const;
    // A press the window takes: it continues the key's hold or starts a new one.
    void press(int key, bool autoRepeat, Moment at);
    // The key is down since a press the window took.
    bool isDown(int key) const;
    // The release of a key that is down. Answers whether its hold had acted before; the hold
    // counts as acted from now on, and as let go just now until settle().
    bool release(int key, Moment at);
    // The release's work (the shortcut) ended at this arrival time.
    void settle(int key, qint64 arrival);
    // A press that the window does not take: the key's hold, if any, ended elsewhere.
    void forget(int key);

private:
    struct Hold {
        bool down = false;
        bool acted = false;
        bool working = false; // the release's work runs (it may pump events)
        Moment released;
    };
    QHash<int, Hold> m_holds;
};
