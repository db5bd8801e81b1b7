#pragma once

// The event-loop exit code that asks main to start the program again.
constexpr int RestartExitCode = 2020;
