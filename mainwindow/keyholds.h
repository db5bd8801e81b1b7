#pragma once

#include <QHash>
#include <QtGlobal>

class QObject;

// The holds of the shortcut letters: which key is down since which press, and whose that hold
// is. A press the main window takes as its shortcut makes the hold the window's: its repeats
// are the shortcut's and its release acts, wherever they arrive. A press the window leaves to
// the window it arrived in (a dialog's mnemonic, a field that types it) makes the hold that
// window's until the key comes up: its repeats and release run no shortcut, and where they
// reach another window (the dialog the press closed is gone) nobody gets them.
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

    // Where a press goes.
    enum class Press {
        Shortcut, // the window's hold: the window takes the press, its release acts
        Left, // the hold of the window it arrived in: left to that window, no shortcut
        Dropped, // the hold of another window: taken, and nothing acts on it
    };

    // Judges a press of a shortcut letter arriving in window (compared, never dereferenced):
    // one that continues a hold goes with that hold; a fresh one is the shortcut's when
    // windowTakes (the main window serves the chord there), else the window's it arrived in.
    // Only another window keeps a hold from the main window: a letter that a field of the main
    // window (home) typed and that Alt then joins is the chord, so a sloppy Alt+S still stops.
    // Qt hands one press over several times (its shortcut override, the press, each to the
    // widget and then its parents), and each time gets the same answer: only a fresh press left
    // to a window is recorded here, a shortcut's press by press() once, a continued hold that
    // is not the window's not at all (its last release tells the next repeat).
    Press judge(int key, bool autoRepeat, Moment at, const QObject* window, bool windowTakes,
        const QObject* home);
    // The key press (not its override) of a press judged the shortcut's.
    void press(int key, bool autoRepeat, Moment at);
    // The key is down since a press the window took.
    bool isDown(int key) const;
    // The release of a key that is down. Answers whether its hold had acted before; the hold
    // counts as acted from now on, and as let go just now until settle().
    bool release(int key, Moment at);
    // The release's work (the shortcut) ended at this arrival time.
    void settle(int key, qint64 arrival);
    // The release of a key that is not the window's: a repeat of a hold held elsewhere, or its end.
    void releaseElsewhere(int key, Moment at);

private:
    struct Hold {
        bool window = false; // the main window took its press
        const QObject* place = nullptr; // the window that has a hold that is not the window's
        bool down = false;
        bool acted = false;
        bool working = false; // the release's work runs (it may pump events)
        Moment released;
    };
    // Whether a press continues this hold: marked as a repeat of it, or right behind its last
    // release.
    static bool continues(const Hold& hold, bool autoRepeat, Moment at);

    QHash<int, Hold> m_holds;
};
