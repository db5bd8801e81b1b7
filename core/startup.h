#pragma once

#include <functional>

#include "core/exitcodes.h"

// The process's exit code when the window system cannot be reached (no display, or one that
// does not run): sysexits' EX_UNAVAILABLE, told apart from a crash and from the event loop's codes.
constexpr int NoDisplayExitCode = 69;

// The whole start-up, run and shut-down road of the program; main() only calls this.
int rovanaMain(int argc, char** argv);

// Test seam: called once right after the application object exists, before the settings
// are loaded, so a test can arm its dialog answerer and timers.
void setStartupHook(std::function<void()> hook);
