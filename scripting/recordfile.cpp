#include "scripting/recordfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

QString replacedReason()
{
    return RecordFileTexts::tr(
        "it is no longer the file the run emptied: another file was put in its place");
}

QString notRegularReason()
{
    return RecordFileTexts::tr("it is no longer a regular file (a pipe, a device or a socket)");
}

// Writes both parts whole, through short writes; 0, or the errno of the write that failed.
int writeWhole(int fd, iovec* parts, int count)
{
    while (count > 0) {
        const ssize_t written = ::writev(fd, parts, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        size_t done = size_t(written);
        while (count > 0 && done >= parts->iov_len) {
            done -= parts->iov_len;
            ++parts;
            --count;
        }
        if (count > 0) {
            parts->iov_base = static_cast<char*>(parts->iov_base) + done;
            parts->iov_len -= done;
        }
    }
    return 0;
}

} // namespace

void RecordFile::setPath(const QString& path)
{
    m_path = path;
    m_native = QFile::encodeName(path);
    struct stat found;
    m_known = !m_native.isEmpty() && ::stat(m_native.constData(), &found) == 0;
    m_device = m_known ? quint64(found.st_dev) : 0;
    m_inode = m_known ? quint64(found.st_ino) : 0;
}

QString RecordFile::appendLine(const QByteArray& line) const
{
    struct stat found;
    if (::stat(m_native.constData(), &found) != 0)
        return failureText(m_path, qt_error_string(errno));
    if (!S_ISREG(found.st_mode))
        return failureText(m_path, notRegularReason());
    const int fd
        = ::open(m_native.constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failureText(m_path, qt_error_string(errno));
    if (::fstat(fd, &found) != 0 || !S_ISREG(found.st_mode)) {
        ::close(fd);
        return failureText(m_path, notRegularReason());
    }
    if (!m_known || quint64(found.st_dev) != m_device || quint64(found.st_ino) != m_inode) {
        ::close(fd);
        return failureText(m_path, replacedReason());
    }
    char end = '\n';
    iovec parts[2] = { { const_cast<char*>(line.constData()), size_t(line.size()) }, { &end, 1 } };
    int error = writeWhole(fd, parts, 2);
    // A line cut by a full disk is taken out again; the size is the file's before this line.
    if (error != 0)
        static_cast<void>(::ftruncate(fd, found.st_size));
    // Some file systems (NFS) report a failed write only here. The descriptor is gone
    // whatever close answers, EINTR included.
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    return error == 0 ? QString() : failureText(m_path, qt_error_string(error));
}

QString RecordFile::failureText(const QString& path, const QString& reason)
{
    return RecordFileTexts::tr("The line could not be recorded in %1: %2")
        .arg(QFileInfo(path).fileName(), reason);
}
