#pragma once

#include <QString>

// The embedded interpreter exists once per process, so only one script run (the Python page's
// or a block script's) may be under way at a time. A runner takes the guard before it starts
// its thread and gives it back once the interpreter is shut down; a second start is refused.
class ScriptRunGuard {
public:
    // True when the guard was free and now belongs to owner (a short name such as "Python").
    static bool tryAcquire(const QString& owner);
    // Frees the guard when owner holds it; a release by anyone else changes nothing.
    static void release(const QString& owner);
    // The owner of the run under way, or an empty text.
    static QString holder();
    // The text shown to the user when a start is refused.
    static QString refusalMessage();
};
