#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

// A throw-away application folder with "res/" and "data/", which the program's paths and the
// log are redirected to for the life of the object. Optionally filled with a copy of the
// shipped on-disk resources and the interpreter's home that the build makes.
class TempAppDir
{
public:
    enum Contents { Empty, ShippedResources };
    explicit TempAppDir(Contents contents = Empty, const QString& nameSuffix = QString());
    ~TempAppDir();

    bool isValid() const;
    QString path() const;
    QString resPath(const QString& name) const;
    QString dataPath(const QString& name) const;

    // Writes a file below the folder, creating its parent folders.
    bool writeFile(const QString& relativePath, const QByteArray& content) const;
    QByteArray readFile(const QString& relativePath) const;
    // Replaces texts of a file in turn (a settings element, say); false, with the file left
    // as it was, when one of the texts is not there.
    bool replaceInFile(const QString& relativePath,
                       const QList<QPair<QString, QString>>& changes) const;

    // The source tree's folder of shipped on-disk resources.
    static QString shippedResDir();

private:
    QTemporaryDir m_dir;
    QString m_root;
};

// Copies a folder tree; answers false on the first failure.
bool copyTree(const QString& from, const QString& to);
