// own-mount-namespace COMMAND [ARGUMENT...]
// Runs the command in a mount namespace of its own, made private from this machine's tree as
// the full-disk fixture makes it (in a chroot whose "/" is no mount point too), so that nothing
// the command mounts is left on this machine. Where no such namespace can be made it runs
// nothing, says which call failed and why, and ends with 77 (a skip for ctest); a command that
// does not start ends it with 127.
#include "tests/support/fulldisk.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: own-mount-namespace COMMAND [ARGUMENT...]\n");
        return 2;
    }
    if (!FullDisk::enterOwnNamespace()) {
        std::printf("no private mount namespace can be made here: %s\n",
            qPrintable(FullDisk::namespaceError()));
        return 77;
    }
    // The test programs the command runs make their own namespaces, as they do anywhere.
    FullDisk::letChildrenMakeTheirOwn();
    std::fflush(nullptr);
    ::execvp(argv[1], argv + 1);
    std::fprintf(
        stderr, "own-mount-namespace: %s did not start: %s\n", argv[1], std::strerror(errno));
    return 127;
}
