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

RecordFile::~RecordFile() { closeFile(); }

int RecordFile::closeFile()
{
    if (m_fd < 0)
        return 0;
    // The descriptor is gone whatever close answers, EINTR included.
    const int error = ::close(m_fd) != 0 && errno != EINTR ? errno : 0;
    m_fd = -1;
    return error;
}

void RecordFile::setPath(const QString& path)
{
    closeFile();
    m_path = path;
    m_native = QFile::encodeName(path);
    m_openError = 0;
    m_device = 0;
    m_inode = 0;
    if (m_native.isEmpty())
        return;
    struct stat found;
    if (::stat(m_native.constData(), &found) != 0) {
        m_openError = errno;
        return;
    }
    if (!S_ISREG(found.st_mode))
        return;
    // Non-blocking, so that a pipe put in its place since the stat never holds the thread; its
    // kind is checked again on the open descriptor.
    const int fd
        = ::open(m_native.constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        m_openError = errno;
        return;
    }
    struct stat opened;
    const bool described = ::fstat(fd, &opened) == 0;
    if (!described || !S_ISREG(opened.st_mode)) {
        m_openError = described ? 0 : errno;
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_device = quint64(opened.st_dev);
    m_inode = quint64(opened.st_ino);
}

QString RecordFile::appendLine(const QByteArray& line) const
{
    struct stat found;
    if (::stat(m_native.constData(), &found) != 0)
        return failureText(m_path, qt_error_string(errno));
    if (!S_ISREG(found.st_mode))
        return failureText(m_path, notRegularReason());
    if (m_fd < 0) {
        // A regular file now where none could be opened as the run began: either another file,
        // or the one that refused the open.
        return failureText(m_path,
            m_openError == 0 || m_openError == ENOENT ? replacedReason()
                                                      : qt_error_string(m_openError));
    }
    if (quint64(found.st_dev) != m_device || quint64(found.st_ino) != m_inode)
        return failureText(m_path, replacedReason());
    if (::faccessat(AT_FDCWD, m_native.constData(), W_OK, AT_EACCESS) != 0)
        return failureText(m_path, qt_error_string(errno));
    char end = '\n';
    iovec parts[2] = { { const_cast<char*>(line.constData()), size_t(line.size()) }, { &end, 1 } };
    const int error = writeWhole(m_fd, parts, 2);
    if (error == 0)
        return QString();
    // A line cut by a full disk is taken out again; the size is the file's before this line.
    static_cast<void>(::ftruncate(m_fd, found.st_size));
    return failureText(m_path, qt_error_string(error));
}

QString RecordFile::finish()
{
    const QString path = m_path;
    const int error = closeFile();
    clear();
    return error == 0 ? QString() : failureText(path, qt_error_string(error));
}

QString RecordFile::failureText(const QString& path, const QString& reason)
{
    return RecordFileTexts::tr("The line could not be recorded in %1: %2")
        .arg(QFileInfo(path).fileName(), reason);
}
