#include "core/crashhandler.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <pthread.h>
#include <unistd.h>

namespace {

const int kFatalSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };

void writeText(int fd, const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        ssize_t n = ::write(fd, text, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

// Decimal without stdio, which is not async-signal-safe.
void writeNumber(int fd, long long value)
{
    char digits[24];
    int i = sizeof(digits) - 1;
    digits[i] = '\0';
    bool negative = value < 0;
    unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value)
                                    : static_cast<unsigned long long>(value);
    do {
        digits[--i] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v && i > 1);
    if (negative)
        digits[--i] = '-';
    writeText(fd, digits + i);
}

void onTerminate()
{
    unhandledExceptionFilter(SIGABRT);
}

}

void unhandledExceptionFilter(int signal)
{
    // Written in place with plain system calls: a signal handler may not allocate or lock, as
    // the save road does. Replace an older dump, never follow a link planted in its place.
    int fd = ::open("app.dmp", O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // An older dump keeps its mode through the truncation; the new one is private.
        ::fchmod(fd, 0600);
        writeText(fd, "signal ");
        writeNumber(fd, signal);
        writeText(fd, "\ntime ");
        writeNumber(fd, static_cast<long long>(::time(nullptr)));
        writeText(fd, "\nbacktrace\n");
        void* frames[64];
        int count = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    // Let the default action end the process (and leave a core where the system keeps one).
    ::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

void installCrashHandler()
{
    // backtrace() loads libgcc on first use, which is not safe inside a handler.
    void* warmup[1];
    ::backtrace(warmup, 1);
    for (int sig : kFatalSignals) {
        struct sigaction action;
        std::memset(&action, 0, sizeof(action));
        action.sa_handler = unhandledExceptionFilter;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(sig, &action, nullptr);
    }
    std::set_terminate(onTerminate);
}
