#pragma once

#include <functional>

#include "core/exitcodes.h"

// The whole start-up, run and shut-down road of the program; main() only calls this.
int rovanaMain(int argc, char** argv);

// Test seam: called once right after the application object exists, before the settings
// are loaded, so a test can arm its dialog answerer and timers.
void setStartupHook(std::function<void()> hook);
