#pragma once

// The last chance for a crash: on a fatal signal or an unhandled C++ exception it writes
// "app.dmp" into the current folder (the signal, the time and a backtrace) and lets the
// process end. Only async-signal-safe calls run inside the handler.
void installCrashHandler();

// The handler itself, installed for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT.
void unhandledExceptionFilter(int signal);
