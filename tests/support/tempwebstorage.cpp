#include "tests/support/tempwebstorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

QString TempWebStorage::use()
{
    // A static, so that it is removed only after main returned.
    static QTemporaryDir folder(
        QDir::tempPath() + "/" + QCoreApplication::applicationName() + "-web-XXXXXX");
    if (!folder.isValid())
        return QString();
    // Through the standard locations rather than the profile: asking for the profile would
    // start the web engine, which a test may mean to see started by a page only.
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.path() + "/data"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(folder.path() + "/cache"));
    return folder.path();
}
