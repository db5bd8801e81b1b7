/*
 * Builds a disposable application folder for tests and points the program's global path override
 * and log at it. The constructor settles the root, makes "res" and "data" below it, optionally
 * fills "res" from two source trees through copyTree(), then sets the override and reopens the
 * log. The other methods resolve names against that root. The override and the log are
 * process-wide state, so two of these objects alive together would compete for them.
 */
#include "tests/support/tempappdir.h"

#include "core/applog.h"
#include "core/apppaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

bool copyTree(const QString& from, const QString& to)
{
    QDir source(from);
    if (!source.exists())
        return false;
    if (!QDir().mkpath(to))
        return false;
    // Without the follow-symlinks flag the iterator does not descend into linked folders, so the
    // link made below stands for the whole subtree.
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // With from "/a" and to "/b", the entry "/a/x/y.xml" becomes "/b/x/y.xml".
        const QString target = to + "/" + source.relativeFilePath(path);
        // A linked folder (the interpreter's standard library) stays a link, not a copy.
        if (it.fileInfo().isSymLink() && it.fileInfo().isDir()) {
            if (!QFile::link(it.fileInfo().symLinkTarget(), target))
                return false;
            continue;
        }
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else {
            QDir().mkpath(QFileInfo(target).absolutePath());
            // QFile::copy() refuses to overwrite, so an existing target has to go first.
            QFile::remove(target);
            if (!QFile::copy(path, target))
                return false;
            // The copy takes over the source's permissions; a read-only source would otherwise
            // give a file that writeFile() cannot open.
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
        }
    }
    return true;
}

TempAppDir::TempAppDir(Contents contents, const QString& nameSuffix)
{
    m_root = m_dir.path();
    if (!nameSuffix.isEmpty()) {
        m_root += "/" + nameSuffix;
        QDir().mkpath(m_root);
    }
    QDir().mkpath(m_root + "/res");
    QDir().mkpath(m_root + "/data");
    if (contents == ShippedResources) {
        copyTree(shippedResDir(), m_root + "/res");
        copyTree(QStringLiteral(ROVANA_BUILD_APP_DIR "/res/controlbox/Python387"),
            m_root + "/res/controlbox/Python387");
    }
    setAppDirOverride(m_root);
    g_AppLog.reopen();
}

TempAppDir::~TempAppDir()
{
    g_AppLog.reopen();
    setAppDirOverride(QString());
}

bool TempAppDir::isValid() const
{
    return m_dir.isValid();
}

QString TempAppDir::path() const
{
    return m_root;
}

QString TempAppDir::resPath(const QString& name) const
{
    return m_root + "/res/" + name;
}

QString TempAppDir::dataPath(const QString& name) const
{
    return m_root + "/data/" + name;
}

bool TempAppDir::writeFile(const QString& relativePath, const QByteArray& content) const
{
    const QString target = m_root + "/" + relativePath;
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(content) == content.size();
}

// A file that cannot be opened and an empty file both give an empty array.
QByteArray TempAppDir::readFile(const QString& relativePath) const
{
    QFile file(m_root + "/" + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool TempAppDir::replaceInFile(const QString& relativePath,
                               const QList<QPair<QString, QString>>& changes) const
{
    QString text = QString::fromUtf8(readFile(relativePath));
    // Each change replaces every occurrence and sees the result of those before it: with a to b,
    // then b to c, an "a" ends as "c".
    for (const auto& change : changes) {
        if (!text.contains(change.first))
            return false;
        text.replace(change.first, change.second);
    }
    return writeFile(relativePath, text.toUtf8());
}

QString TempAppDir::shippedResDir()
{
    return QStringLiteral(ROVANA_SOURCE_DIR "/res/app");
}
