#include "tests/support/fulldisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// Set in the environment once a process is in a mount namespace of its own, private from the
// system's tree: the namespace's name ("mnt:[...]"). The process started again there, and the
// children a test starts in it, share that namespace instead of making another.
const char NamespaceMarker[] = "ROVANA_TEST_MOUNT_NAMESPACE";
const char UnshareStep[] = "unshare(CLONE_NEWNS)";

// The outcome of enterOwnNamespace(): untried, done, or the call that failed with its errno.
bool g_namespaceTried = false;
const char* g_namespaceStep = nullptr;
int g_namespaceErrno = 0;

QString systemError(const char* step, int error)
{
    return QStringLiteral("%1: %2").arg(
        QLatin1String(step), QString::fromLocal8Bit(std::strerror(error)));
}

// A symbolic link's text ("" when it cannot be read): plain calls, as the test's static objects
// are made before anything else.
std::string linkText(const char* path)
{
    char text[4096];
    const ssize_t size = ::readlink(path, text, sizeof text);
    return size > 0 && size < ssize_t(sizeof text) ? std::string(text, size_t(size))
                                                   : std::string();
}

std::string wholeFile(const char* path)
{
    std::string all;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return all;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        all.append(buffer, size_t(got));
    ::close(fd);
    return all;
}

std::vector<std::string> commandLine()
{
    std::vector<std::string> arguments;
    const std::string all = wholeFile("/proc/self/cmdline");
    for (size_t begin = 0; begin < all.size();) {
        const size_t end = all.find('\0', begin);
        arguments.push_back(all.substr(begin, end == std::string::npos ? end : end - begin));
        begin = end == std::string::npos ? all.size() : end + 1;
    }
    return arguments;
}

// False in a chroot of a folder: no mount of the process's table is mounted on "/" (the fifth
// field of a line of mountinfo).
bool rootIsMountPoint()
{
    const std::string table = wholeFile("/proc/self/mountinfo");
    for (size_t begin = 0; begin < table.size();) {
        size_t end = table.find('\n', begin);
        if (end == std::string::npos)
            end = table.size();
        size_t field = begin;
        for (int skip = 0; skip < 4 && field < end; ++skip) {
            const size_t space = table.find(' ', field);
            field = space < end ? space + 1 : end;
        }
        if (field < end && table.compare(field, 2, "/ ") == 0)
            return true;
        begin = end + 1;
    }
    return false;
}

bool hasCapability(int capability)
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] {};
    return ::syscall(SYS_capget, &header, data) == 0
        && (data[capability / 32].effective & (1u << (capability % 32))) != 0;
}

bool failed(const char* step)
{
    g_namespaceStep = step;
    g_namespaceErrno = errno;
    return false;
}

// Makes every mount of the new namespace private, so that nothing mounted in it reaches the
// system's tree. In a chroot "/" is no mount point (EINVAL) and the mount that holds it is out of
// sight: the process steps out to the namespace's own root for the call (setns to the namespace
// it is in moves it there), then goes back into the chroot through a handle of its root.
bool makePrivate()
{
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
        return true;
    if (errno != EINVAL)
        return failed("mount(\"/\", MS_REC | MS_PRIVATE)");
    const int self = ::open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC);
    const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int cwd = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    bool done = false;
    if (self < 0 || root < 0 || cwd < 0)
        failed("open (the namespace, the root and the working folder)");
    else if (::setns(self, CLONE_NEWNS) != 0)
        failed("setns (to the namespace's root, \"/\" being no mount point)");
    else if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        failed("mount(the namespace's root, MS_REC | MS_PRIVATE)");
    else if (::fchdir(root) != 0 || ::chroot(".") != 0 || ::fchdir(cwd) != 0)
        failed("chroot (back into the root)");
    else
        done = true;
    for (const int fd : { self, root, cwd }) {
        if (fd >= 0)
            ::close(fd);
    }
    return done;
}
}

bool FullDisk::enterOwnNamespace()
{
    if (g_namespaceTried)
        return g_namespaceStep == nullptr;
    g_namespaceTried = true;
    const std::string name = linkText("/proc/self/ns/mnt");
    const char* marker = std::getenv(NamespaceMarker);
    if (!name.empty() && marker && name == marker)
        return true;

    // What takes the process back as it was when a step fails, and what starts it again.
    const std::string program = linkText("/proc/self/exe");
    const int oldNamespace = ::open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC);
    const int oldRoot = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int oldCwd = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    const auto closeAll = [&] {
        for (const int fd : { oldNamespace, oldRoot, oldCwd }) {
            if (fd >= 0)
                ::close(fd);
        }
    };
    if (name.empty() || program.empty() || oldNamespace < 0 || oldRoot < 0 || oldCwd < 0) {
        failed("open /proc/self (the namespace and the program)");
        closeAll();
        return false;
    }
    // Where "/" is no mount point the way in takes setns, and so does any way back; setns needs
    // CAP_SYS_CHROOT, without which a failed step would leave the process in the new namespace.
    if (!rootIsMountPoint() && !hasCapability(CAP_SYS_CHROOT)) {
        errno = EPERM;
        failed("setns (needs CAP_SYS_CHROOT where \"/\" is no mount point, as in a chroot)");
        closeAll();
        return false;
    }
    if (::unshare(CLONE_NEWNS) != 0) {
        failed(UnshareStep);
        closeAll();
        return false;
    }
    bool inside = makePrivate();
    const std::string ownName = inside ? linkText("/proc/self/ns/mnt") : std::string();
    if (inside && (ownName.empty() || ::setenv(NamespaceMarker, ownName.c_str(), 1) != 0))
        inside = failed("setenv (the namespace's name)");
    // The program's file was opened in the old namespace: in a chroot /proc/self/exe then names
    // it by the system's path, which the root does not hold, and so does
    // QCoreApplication::applicationFilePath(). The program starts again by its path here.
    if (inside && linkText("/proc/self/exe") != program) {
        std::vector<std::string> arguments = commandLine();
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(&argument[0]);
        argv.push_back(nullptr);
        std::fflush(nullptr);
        if (arguments.empty())
            errno = ENOENT;
        else
            ::execv(program.c_str(), argv.data());
        inside = failed("execv (the test again, in its namespace)");
        ::unsetenv(NamespaceMarker);
    }
    if (!inside) {
        // Back in the old namespace, root and working folder: the process is as it was.
        if (::setns(oldNamespace, CLONE_NEWNS) != 0 || ::fchdir(oldRoot) != 0
            || ::chroot(".") != 0 || ::fchdir(oldCwd) != 0)
            std::fprintf(stderr, "fulldisk: cannot go back to the old mount namespace: %s\n",
                std::strerror(errno));
    }
    closeAll();
    return inside;
}

QString FullDisk::namespaceError()
{
    if (enterOwnNamespace())
        return QString();
    QString error = systemError(g_namespaceStep, g_namespaceErrno);
    if (g_namespaceErrno == EPERM && std::strcmp(g_namespaceStep, UnshareStep) == 0)
        error += QStringLiteral(" (it needs CAP_SYS_ADMIN)");
    return error;
}

void FullDisk::letChildrenMakeTheirOwn() { ::unsetenv(NamespaceMarker); }

FullDisk::FullDisk(const QString& folder, const QStringList& leftOut, const QString& size)
    : m_folder(folder)
{
    if (!enterOwnNamespace()) {
        m_error = QStringLiteral("no full filesystem can be made here: the test's own mount "
                                 "namespace could not be made: ")
            + namespaceError();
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
