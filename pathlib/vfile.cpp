/*
 * Wraps a QFile that one constructor opens by flags and the other merely checks for existence; the
 * object owns it until destruction. getLength(), flush() and close() use the pointer without a
 * null test, so they must not be called after a quiet failure. The static helpers need no object.
 */
#include "pathlib/vfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {
QString toQString(const std::string& path)
{
    return QString::fromUtf8(path.data(), int(path.size()));
}
}

VFile::VFile(const std::string& path, quint16 flags, bool noThrow)
    : path(path)
    , file(new QFile(toQString(path)))
{
    QIODevice::OpenMode mode = QIODevice::NotOpen;
    // The flags add up: WRITE | READ is 5 and opens read-write, truncated. With neither flag the
    // mode stays NotOpen, which QFile refuses, so that ends as a failed open.
    if (flags & WRITE)
        mode |= QIODevice::WriteOnly | QIODevice::Truncate;
    if (flags & READ)
        mode |= QIODevice::ReadOnly;
    if (flags & WRITE)
        QDir().mkpath(QFileInfo(*file).absolutePath());
    if (!file->open(mode)) {
        // A constructor that throws gets no destructor call, so the QFile is freed here. The null
        // also tells a noThrow caller of the failure.
        delete file;
        file = nullptr;
        if (noThrow)
            return;
        throw std::exception();
    }
    // A stream for the path library's archives, written in place as the caller goes; no file of
    // the program is saved through it (saves go through CheckedSave).
    if (flags & WRITE)
        file->resize(0);
}

VFile::VFile(const std::string& path)
    : path(path)
    , file(new QFile(toQString(path)))
{
    if (!file->exists()) {
        delete file;
        file = nullptr;
        throw std::exception();
    }
}

VFile::~VFile()
{
    delete file;
}

qint64 VFile::getLength() const
{
    return file->size();
}

void VFile::close()
{
    file->close();
}

bool VFile::flush()
{
    return file->flush();
}

bool VFile::createFolder(const std::string& path)
{
    // mkdir makes just the last level: false when the parent is missing or the folder already
    // exists.
    return QDir(QString()).mkdir(toQString(path));
}

bool VFile::doesFileExist(const std::string& path)
{
    return QFile::exists(toQString(path));
}

bool VFile::doesFolderExist(const std::string& path)
{
    return QDir(toQString(path)).exists();
}

void VFile::eraseFile(const std::string& path)
{
    try {
        QFile::remove(toQString(path));
    } catch (const std::exception& e) {
        reportException(e);
    }
}

void VFile::reportException(const std::exception& e)
{
    std::printf("File exception error: %s\n", e.what());
}
