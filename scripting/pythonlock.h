#pragma once

// Include after Python.h.

// Runs fn with the interpreter lock released, so that threads the script started keep running.
template <typename Fn> void withoutInterpreterLock(Fn fn)
{
    Py_BEGIN_ALLOW_THREADS fn();
    Py_END_ALLOW_THREADS
}
