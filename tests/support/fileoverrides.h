#pragma once

#include <QtGlobal>

#include <functional>
#include <thread>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Drops, for the calling thread only, the capabilities that let root read and write a file or
// folder whatever its mode (and that a program it started would inherit), so that a folder
// made read-only holds for root as for anyone: a save there must write in place or fail. The
// rows that need it run it on a thread of their own, which leaves the test's thread as it was.
inline bool dropFileOverrides()
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[2] {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    const quint32 bypass
        = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    data[0].effective &= ~bypass;
    data[0].permitted &= ~bypass;
    data[0].inheritable &= ~bypass;
    return syscall(SYS_capset, &header, data) == 0;
}

// Runs work on a thread of its own without those overrides (as root; as anyone else the thread
// has none to drop), once locked() holds there: the folder or file the row made read-only is
// read-only for that thread. False, work not run, when it could not be arranged: the row skips.
inline bool runWithoutFileOverrides(
    const std::function<bool()>& locked, const std::function<void()>& work)
{
    bool arranged = false;
    std::thread worker([&] {
        arranged = (::geteuid() != 0 || dropFileOverrides()) && locked();
        if (arranged)
            work();
    });
    worker.join();
    return arranged;
}
