#include "core/checkedsave.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What QIODevice says when no reason was set.
const QString& noReason()
{
    static const QString text = QFile().errorString();
    return text;
}

} // namespace

CheckedSave::CheckedSave(const QString& path)
    : m_file(path)
{
}

CheckedSave::~CheckedSave()
{
    cancel();
    if (m_inPlaceFd >= 0)
        ::close(m_inPlaceFd);
}

void CheckedSave::setDirectWriteFallback(bool enabled)
{
    m_fallback = enabled;
    m_file.setDirectWriteFallback(enabled);
}

void CheckedSave::fail(const QString& reason)
{
    if (m_failure.isEmpty())
        m_failure = reason.isEmpty() ? m_file.errorString() : reason;
}

QString CheckedSave::systemReason()
{
    const int error = errno;
    if (m_file.error() != QFileDevice::NoError && m_file.errorString() != noReason())
        return m_file.errorString();
    // A flush that the file took only in part sets no reason either: the rest, pushed again,
    // meets the system's.
    if (m_file.bytesToWrite() > 0 && !m_file.flush() && m_file.errorString() != noReason())
        return m_file.errorString();
    return error != 0 ? qt_error_string(error) : m_file.errorString();
}

void CheckedSave::keepOldText()
{
    m_oldText.clear();
    m_oldKnown = false;
    const QByteArray native = QFile::encodeName(m_file.fileName());
    struct stat found { };
    // Only a regular file is opened: the gate refuses anything else after this.
    if (native.isEmpty() || ::stat(native.constData(), &found) != 0 || !S_ISREG(found.st_mode))
        return;
    // Where a temporary file can be made beside it (the usual case; beside a link's target,
    // where the save file makes it), the old text is not needed.
    const QString folder = QFileInfo(QFileInfo(m_file.fileName()).canonicalFilePath()).path();
    if (::access(QFile::encodeName(folder).constData(), W_OK) == 0)
        return;
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    bool whole = ::fstat(fd, &found) == 0 && S_ISREG(found.st_mode);
    QByteArray text;
    if (whole)
        text.reserve(int(qMin<off_t>(found.st_size, 1 << 30)));
    char chunk[65536];
    while (whole) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            whole = got == 0;
            break;
        }
        text.append(chunk, int(got));
    }
    ::close(fd);
    if (!whole)
        return;
    m_oldText = text;
    m_oldKnown = true;
    m_oldDevice = quint64(found.st_dev);
    m_oldInode = quint64(found.st_ino);
}

void CheckedSave::noteInPlace()
{
    struct stat opened { };
    struct stat atPath { };
    const int fd = m_file.handle();
    // The temporary file is another file than the one at the path.
    if (fd < 0 || ::fstat(fd, &opened) != 0
        || ::stat(QFile::encodeName(m_file.fileName()).constData(), &atPath) != 0
        || atPath.st_dev != opened.st_dev || atPath.st_ino != opened.st_ino)
        return;
    m_inPlace = true;
    m_inPlaceFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    m_oldKnown = m_oldKnown && m_oldDevice == quint64(opened.st_dev)
        && m_oldInode == quint64(opened.st_ino);
}

void CheckedSave::putBack()
{
    if (!m_inPlace)
        return;
    m_inPlace = false;
    int error = m_oldKnown && m_inPlaceFd >= 0 ? 0 : EBADF;
    for (qint64 at = 0; error == 0 && at < m_oldText.size();) {
        const ssize_t put
            = ::pwrite(m_inPlaceFd, m_oldText.constData() + at, size_t(m_oldText.size() - at), at);
        if (put > 0)
            at += put;
        else if (put == 0)
            error = EIO;
        else if (errno != EINTR)
            error = errno;
    }
    if (error == 0 && ::ftruncate(m_inPlaceFd, off_t(m_oldText.size())) != 0)
        error = errno;
    if (error == 0)
        static_cast<void>(::fdatasync(m_inPlaceFd));
    if (m_inPlaceFd >= 0)
        ::close(m_inPlaceFd);
    m_inPlaceFd = -1;
    m_oldText.clear();
    if (error == 0)
        return;
    m_damaged = true;
    const QString damage = error == EBADF && !m_oldKnown
        ? UserTextFileTexts::tr("the file is damaged: it was rewritten in place, and its old "
                                "text could not be read to be put back")
        : UserTextFileTexts::tr("the file is damaged: it was rewritten in place, and its old "
                                "text could not be put back (%1)")
              .arg(qt_error_string(error));
    m_failure = m_failure.isEmpty() ? damage : m_failure + QStringLiteral("; ") + damage;
}

bool CheckedSave::open(QIODevice::OpenMode mode)
{
    if (m_fallback)
        keepOldText();
    if (m_seams.beforeOpen)
        m_seams.beforeOpen();
    const QString refusal = UserTextFile::openForWritingLogged(m_file, mode, &m_verdict);
    if (m_file.isOpen()) {
        if (m_fallback)
            noteInPlace();
        return true;
    }
    m_oldText.clear();
    // A folder refused before any open: its reason alone, as the system's would be given; the
    // caller names the file.
    const QString folder
        = m_verdict == UserTextFile::Verdict::NotOpened && m_file.error() == QFileDevice::NoError
        ? UserTextFile::check(m_file.fileName()).error
        : QString();
    fail(folder.isEmpty() ? UserTextFile::writeFailure(m_file, refusal) : folder);
    return false;
}

bool CheckedSave::write(const QByteArray& bytes)
{
    if (!m_failure.isEmpty() || !m_file.isOpen())
        return false;
    for (qint64 done = 0; done < bytes.size();) {
        errno = 0;
        const qint64 written = m_file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            fail(systemReason());
            return false;
        }
        done += written;
    }
    return true;
}

bool CheckedSave::commit()
{
    if (!m_file.isOpen()) {
        fail(QString());
        return false;
    }
    // The reason is taken before the cancel, which puts its own text in the file's place.
    errno = 0;
    if (m_failure.isEmpty() && !m_file.flush())
        fail(systemReason());
    if (!m_failure.isEmpty()) {
        cancel();
        return false;
    }
    if (m_seams.commit ? m_seams.commit(m_file) : m_file.commit()) {
        m_inPlace = false;
        m_oldText.clear();
        if (m_inPlaceFd >= 0)
            ::close(m_inPlaceFd);
        m_inPlaceFd = -1;
        return true;
    }
    // A failed rename has removed the temporary file already.
    fail(m_file.errorString());
    putBack();
    return false;
}

void CheckedSave::cancel()
{
    if (!m_file.isOpen())
        return;
    m_file.cancelWriting();
    // A cancelled commit removes the temporary file and answers false; in place it closes the
    // file, which flushes what is left in the buffer before the old text goes back.
    m_file.commit();
    putBack();
}

QString CheckedSave::failureLine(const QString& failed) const
{
    return UserTextFile::failureLine(failed, m_verdict, m_failure);
}

bool CheckedSave::saveWhole(const QByteArray& bytes, QIODevice::OpenMode mode)
{
    return open(mode) && write(bytes) && commit();
}

QString CheckedSave::save(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode,
    bool directWriteFallback)
{
    CheckedSave file(path);
    file.setDirectWriteFallback(directWriteFallback);
    file.saveWhole(bytes, mode);
    return file.failure();
}
