#pragma once

// The process's exit codes besides 0 (a normal end, a start the user declined at the welcome
// dialog, a restart handed to a new instance) and the event loop's own (Qt's exit() with 1 when
// the display goes away). Each stays apart from those, so a caller (run.sh, a desktop launcher)
// can tell why the program ended.

// The event-loop exit code that asks main to start the program again.
constexpr int RestartExitCode = 2020;

// The window system cannot be reached (no display, or one that does not run): sysexits'
// EX_UNAVAILABLE, told apart from a crash and from the event loop's codes.
constexpr int NoDisplayExitCode = 69;

// The start was refused: the settings file is missing, not a regular file, unreadable or not
// the XML it should be. Sysexits' EX_CONFIG; never 1, which Qt's exit() gives a lost display.
constexpr int RefusedStartExitCode = 78;
