#include "tests/support/fulldisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// 0 once the namespace is the process's own, else the errno of the step that failed.
int g_namespaceErrno = -1;

QString systemError(const char* step, int error)
{
    return QStringLiteral("%1: %2").arg(
        QLatin1String(step), QString::fromLocal8Bit(std::strerror(error)));
}
}

bool FullDisk::enterOwnNamespace()
{
    if (g_namespaceErrno >= 0)
        return g_namespaceErrno == 0;
    g_namespaceErrno = 0;
    // Private from the root down: nothing mounted here reaches the system's own tree.
    if (::unshare(CLONE_NEWNS) != 0
        || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        g_namespaceErrno = errno;
    return g_namespaceErrno == 0;
}

FullDisk::FullDisk(const QString& folder, const QStringList& leftOut, const QString& size)
    : m_folder(folder)
{
    if (!enterOwnNamespace()) {
        m_error = QStringLiteral("no full filesystem can be made here: a mount namespace of the "
                                 "test's own needs root (CAP_SYS_ADMIN); ")
            + systemError("unshare", g_namespaceErrno);
        return;
    }
    struct Entry {
        QByteArray path;
        mode_t mode;
        int fd; // O_PATH, the entry itself
        QByteArray linkTarget;
    };
    QList<Entry> entries;
    const QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (leftOut.contains(name))
            continue;
        Entry entry { QFile::encodeName(folder + QLatin1Char('/') + name), 0, -1, {} };
        struct stat st { };
        if (::lstat(entry.path.constData(), &st) != 0)
            continue;
        entry.mode = st.st_mode;
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t got = ::readlink(entry.path.constData(), target, sizeof target);
            entry.linkTarget = QByteArray(target, int(qMax<ssize_t>(got, 0)));
        } else {
            entry.fd = ::open(entry.path.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        }
        entries << entry;
        m_kept << name;
    }
    const QByteArray where = QFile::encodeName(folder);
    const QByteArray options = "size=" + size.toLatin1() + ",mode=0755";
    if (::mount("tmpfs", where.constData(), "tmpfs", 0, options.constData()) != 0) {
        m_error = systemError("mount tmpfs", errno);
    } else {
        m_mounts << folder;
    }
    for (const Entry& entry : qAsConst(entries)) {
        if (m_error.isEmpty()) {
            if (S_ISLNK(entry.mode)) {
                if (::symlink(entry.linkTarget.constData(), entry.path.constData()) != 0)
                    m_error = systemError("symlink", errno);
            } else {
                const bool made = S_ISDIR(entry.mode)
                    ? ::mkdir(entry.path.constData(), 0755) == 0
                    : ::mknod(entry.path.constData(), S_IFREG | 0644, 0) == 0;
                // The entry as it stands on the disk, mounted through its own handle.
                const QByteArray handle = "/proc/self/fd/" + QByteArray::number(entry.fd);
                if (!made || entry.fd < 0
                    || ::mount(handle.constData(), entry.path.constData(), nullptr,
                           MS_BIND | MS_REC, nullptr)
                        != 0) {
                    m_error = systemError("bind mount", errno);
                } else {
                    m_mounts << QFile::decodeName(entry.path);
                }
            }
        }
        if (entry.fd >= 0)
            ::close(entry.fd);
    }
}

FullDisk::~FullDisk()
{
    for (int i = m_mounts.size() - 1; i >= 0; --i)
        ::umount2(QFile::encodeName(m_mounts.at(i)).constData(), MNT_DETACH);
}

bool FullDisk::fill()
{
    const QByteArray path = QFile::encodeName(m_folder + QLatin1Char('/') + filler());
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    static const char zeros[65536] = {};
    int error = 0;
    // Large pieces first, then ever smaller ones, until not even a byte fits.
    for (size_t piece = sizeof zeros; piece > 0; piece /= 2) {
        while (::write(fd, zeros, piece) > 0) { }
        error = errno;
        if (error != ENOSPC)
            break;
    }
    ::close(fd);
    return error == ENOSPC;
}

QStringList FullDisk::madeHere() const
{
    QStringList made;
    const QStringList names = QDir(m_folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!m_kept.contains(name) && name != filler())
            made << name;
    }
    return made;
}

bool FullDisk::makeReadOnly(const QString& path)
{
    if (!enterOwnNamespace())
        return false;
    const QByteArray file = QFile::encodeName(path);
    return ::mount(file.constData(), file.constData(), nullptr, MS_BIND, nullptr) == 0
        && ::mount(nullptr, file.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr)
        == 0;
}
