/*
 * Builds a small ext4 file system in an image file and mounts it over a folder for the lifetime of
 * one object. The constructor is a chain of steps: mount namespace, mkfs, image, loop device,
 * mount. The first step to fail puts its text in m_error, which also decides validity, so it must
 * stay empty on success. Ownership passes along the chain, as each holder is closed once the next
 * one keeps the image alive. A separate probe tells whether a folder's file system reuses inode
 * numbers.
 */
#include "tests/support/ext4folder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 8388608 bytes; the file is only resized to this, not written, so it starts as a hole.
const qint64 ImageBytes = 8 * 1024 * 1024;

// The error number is passed in, so a caller can save errno before a later call overwrites it.
QString systemError(const QString& step, int error)
{
    return QStringLiteral("%1: %2").arg(step, QString::fromLocal8Bit(std::strerror(error)));
}

// Attaches the image to a free loop device that lets go of it once nothing holds the device.
// The device's open descriptor, or -1 with *error set.
int attachLoop(int image, QByteArray* device, QString* error)
{
    const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (control < 0) {
        *error = systemError(QStringLiteral("open /dev/loop-control"), errno);
        return -1;
    }
    int loop = -1;
    // Another process may take the free device between the question and the attach.
    for (int attempt = 0; attempt < 8 && loop < 0; ++attempt) {
        // This only names a free device and does not reserve it; an answer of 3 leads to
        // /dev/loop3.
        const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
        if (number < 0) {
            *error = systemError(QStringLiteral("ioctl(LOOP_CTL_GET_FREE)"), errno);
            break;
        }
        *device = "/dev/loop" + QByteArray::number(number);
        loop = ::open(device->constData(), O_RDWR | O_CLOEXEC);
        if (loop < 0) {
            *error = systemError(QStringLiteral("open ") + QString::fromLatin1(*device), errno);
            break;
        }
        loop_config config;
        // Zero in the remaining fields means no offset and no size limit, so the device covers the
        // whole image.
        std::memset(&config, 0, sizeof config);
        config.fd = quint32(image);
        config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
        if (::ioctl(loop, LOOP_CONFIGURE, &config) == 0)
            break;
        // Saved first, because close() may change errno.
        const int failure = errno;
        ::close(loop);
        loop = -1;
        *error = systemError(QStringLiteral("ioctl(LOOP_CONFIGURE)"), failure);
        // Only a device taken by someone else is worth another try; after eight such losses the
        // last EBUSY text stays in *error.
        if (failure != EBUSY)
            break;
    }
    ::close(control);
    // An earlier lost attempt may have left its text here, and the caller would take that for a
    // failure.
    if (loop >= 0)
        error->clear();
    return loop;
}

} // namespace

Ext4Folder::Ext4Folder(const QString& folder)
    : m_folder(folder)
{
    if (!FullDisk::enterOwnNamespace()) {
        m_error = QStringLiteral("no ext4 file system can be mounted here: the test's own mount "
                                 "namespace could not be made: ")
            + FullDisk::namespaceError();
        return;
    }
    // A user's PATH may leave out the system's programs.
    QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.ext4"));
    if (mkfs.isEmpty())
        mkfs = QStandardPaths::findExecutable(
            QStringLiteral("mkfs.ext4"), { QStringLiteral("/usr/sbin"), QStringLiteral("/sbin") });
    if (mkfs.isEmpty()) {
        m_error = QStringLiteral("mkfs.ext4 is not installed (Debian's e2fsprogs)");
        return;
    }
    // Beside the folder, and gone from there once attached: the loop device holds it.
    const QString image = QDir::cleanPath(folder) + QStringLiteral(".ext4");
    {
        // The inner scope closes the file before mkfs.ext4 opens it by name.
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(ImageBytes)) {
            m_error = QStringLiteral("the image could not be made: ") + file.errorString();
            return;
        }
    }
    QProcess format;
    // Error output joins the normal output, so the readAll() below picks up the reason for a
    // failure.
    format.setProcessChannelMode(QProcess::MergedChannels);
    // -F makes mkfs accept a regular file instead of a block device, and -q keeps its progress
    // text out of the output.
    format.start(mkfs, { QStringLiteral("-q"), QStringLiteral("-F"), image });
    // A program that did not start, ran longer than 60 seconds, crashed or returned a nonzero code
    // counts as not formatted.
    const bool formatted = format.waitForFinished(60000)
        && format.exitStatus() == QProcess::NormalExit && format.exitCode() == 0;
    if (!formatted) {
        m_error = QStringLiteral("mkfs.ext4 failed: ")
            + (format.error() == QProcess::FailedToStart
                    ? QStringLiteral("it did not start: ") + format.errorString()
                    : QString::fromLocal8Bit(format.readAll()).trimmed());
        QFile::remove(image);
        return;
    }
    const int imageFd = ::open(QFile::encodeName(image).constData(), O_RDWR | O_CLOEXEC);
    // The open descriptor keeps the image's data alive without its name, so no later exit has a
    // file to clean up.
    QFile::remove(image);
    if (imageFd < 0) {
        m_error = systemError(QStringLiteral("open the image"), errno);
        return;
    }
    QByteArray device;
    const int loop = attachLoop(imageFd, &device, &m_error);
    ::close(imageFd);
    if (loop < 0)
        return;
    if (::mount(device.constData(), QFile::encodeName(folder).constData(), "ext4",
            MS_NOSUID | MS_NODEV, nullptr)
        != 0) {
        // No return here: the loop descriptor below must be closed on this path too.
        m_error = systemError(QStringLiteral("mount ext4"), errno);
    } else {
        // Set only after a successful mount, so the destructor never unmounts something this
        // object did not put there.
        m_mounted = true;
    }
    // The mount holds the device from here; without it the device lets the image go now.
    ::close(loop);
}

Ext4Folder::~Ext4Folder()
{
    // MNT_DETACH takes the mount out of the tree at once even if files in it are still open; the
    // file system itself goes when the last of them closes.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

QString Ext4Folder::inodeReuse(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/.inode-probe"));
    ino_t numbers[2] = { 0, 0 };
    // Each round makes, measures, closes and unlinks the file, so the first number is free again
    // before the second file is made.
    for (ino_t& number : numbers) {
        // O_EXCL refuses an existing file, so the number read belongs to one made just now.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        struct stat made;
        const bool ok = fd >= 0 && ::fstat(fd, &made) == 0;
        // Kept for the message, since close() and unlink() may overwrite errno.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        ::unlink(path.constData());
        if (!ok)
            return systemError(QStringLiteral("the probe file could not be made"), error);
        number = made.st_ino;
    }
    // Numbers 12 and 12 give an empty string; 12 and 13 give the message with both.
    if (numbers[0] != numbers[1])
        return QStringLiteral("the file system does not give a removed file's inode number to "
                              "the next file made (inode %1, then %2)")
            .arg(numbers[0])
            .arg(numbers[1]);
    return QString();
}
