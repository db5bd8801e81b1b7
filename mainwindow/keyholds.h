#pragma once

#include <QHash>
#include <QtGlobal>

class QObject;

// The holds of the keys: which key is down since which press, and whose that hold is. A press
// the main window takes as its shortcut makes the hold the window's: its repeats are the
// shortcut's and its release acts, wherever they arrive. Any other press belongs to the window
// it arrived in (a dialog's mnemonic, Return on its button, a field that types it) until the
// key comes up: its repeats and release run no shortcut, and where they reach another window
// (the one behind the dialog that the press closed) nobody gets them. One exception: a letter
// typed in a window where the main window serves Alt+letter, which Alt then joins, is the
// chord from there on, so that a hurried Alt+S (S a little first) still stops.
//
// A held key repeats as a release followed by a press. Qt marks the pair as a repeat only when
// the press is already queued behind the release, which a loaded machine does not always
// manage; on X11 both carry one time stamp. So a press that follows its own key's release by
// at most SameHoldMs (sooner than a person lets a key go and presses it again) continues the
// hold, marked or not; a marked one also continues a hold still down (its release went
// elsewhere) whose last press is at most RepeatGapMs old. Nothing older continues: the record
// of a hold never outlives its key. Events without a time stamp (0: built by a program, not a
// keyboard) are compared by their arrival on a monotonic clock, counted from the end of the
// release's work, which may have held the thread while the press waited in the queue: a double
// tap whose events reached the program together then counts as one hold and acts once.
//
// Qt hands one event over several times (a press as its shortcut override and as the press,
// each to the widget and then its parents): each handing of a press or a release gets the same
// answer.
class KeyHolds {
public:
    static constexpr int SameHoldMs = 30;
    // Longer than any keyboard's repeat delay: a held key repeats sooner.
    static constexpr int RepeatGapMs = 5000;

    // When a key event happened: the window system's time stamp (ms, 32 bits that wrap; 0 for
    // none) and its arrival on a monotonic clock (ms).
    struct Moment {
        quint64 stamp = 0;
        qint64 arrival = 0;
    };

    // Where a press goes.
    enum class Press {
        Shortcut, // the main window's hold: the window takes the press, its release acts
        Left, // the hold of the window it arrived in: left to that window
        Dropped, // the hold of another window: taken, and nothing acts on it
    };

    // Keys that have holds: all but the modifiers, which act with other keys only and whose
    // state a web view keeps from their presses and releases.
    static bool isHeldKey(int key);

    // Judges a press arriving in window (compared, never dereferenced): one that continues a
    // hold goes with that hold; a fresh one is the shortcut's when windowTakes (the main window
    // serves the chord there), else the window's it arrived in. A hold left to window itself
    // becomes the shortcut's as soon as windowTakes: the letter typed before Alt joined it.
    Press judge(int key, bool autoRepeat, Moment at, const QObject* window, bool windowTakes);
    // The key press (not its override) of a press judged the shortcut's.
    void press(int key, bool autoRepeat, Moment at);
    // The key is down since a press the main window took.
    bool isDown(int key) const;
    // The release of a key that is down. Answers whether its hold had acted before; the hold
    // counts as acted from now on, and as let go just now until settle().
    bool release(int key, Moment at);
    // The release's work (the shortcut) ended at this arrival time.
    void settle(int key, qint64 arrival);
    // The release of a key that is not the main window's, arriving in window: it ends the key's
    // hold. Answers whether it is dropped there: the hold is another window's.
    bool releaseElsewhere(int key, Moment at, const QObject* window);

private:
    struct Hold {
        bool window = false; // the main window took its press
        const QObject* place = nullptr; // the window that has a hold that is not the window's
        bool down = false;
        bool acted = false;
        bool working = false; // the release's work runs (it may pump events)
        // Let go long after its last press: its release was no repeat's, and the press behind
        // it is a new hold's (whose press went to another program).
        bool lateRelease = false;
        Moment pressed;
        Moment released;
    };
    // Whether a press continues this hold: the same press handed over again, a repeat of it,
    // or right behind its last release.
    static bool continues(const Hold& hold, bool autoRepeat, Moment at);
    static void letGo(Hold& hold, Moment at);

    QHash<int, Hold> m_holds;
};
