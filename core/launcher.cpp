#include "core/launcher.h"

#include <QDesktopServices>
#include <QProcess>

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>

namespace {
DetachedStarter& starter()
{
    static DetachedStarter s;
    return s;
}
UrlOpener& opener()
{
    static UrlOpener o;
    return o;
}

// Every descriptor but the standard three is closed in whatever this process starts from now
// on. A restarted instance would otherwise inherit the old one's files and sockets, and the web
// engine's helper processes, whose sockets it would then hold open, would wait for the old
// instance for as long as the new one runs.
void closeOnExecAll()
{
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return;
    const int own = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const int fd = std::atoi(entry->d_name);
        if (fd <= 2 || fd == own)
            continue;
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
    ::closedir(folder);
}
}

bool startDetachedProcess(const QString& program, const QStringList& args)
{
    if (starter())
        return starter()(program, args);
    // A detached start is how the program leaves (the restart, the updater): what it had open
    // stays its own.
    closeOnExecAll();
    return QProcess::startDetached(program, args);
}

void setDetachedStarter(DetachedStarter s)
{
    starter() = std::move(s);
}

bool openDesktopUrl(const QUrl& url)
{
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

void setUrlOpener(UrlOpener o)
{
    opener() = std::move(o);
}
