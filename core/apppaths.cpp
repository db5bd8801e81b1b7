/*
 * Builds the program's folder paths, all from appDir(), so one override moves them together.
 */
#include "core/apppaths.h"

#include <QCoreApplication>

namespace {
QString& appDirOverride()
{
    static QString dir;
    return dir;
}
}

QString appDir()
{
    if (!appDirOverride().isEmpty())
        return appDirOverride();
    return QCoreApplication::applicationDirPath();
}

void setAppDirOverride(const QString& dir)
{
    // An empty string ends the override: appDir() then answers the program's own folder again.
    appDirOverride() = dir;
}

QString getResDir()
{
    return appDir() + "/res/";
}

QString getResPath(const QString& name)
{
    return getResDir() + name;
}

QString getDataDir()
{
    return appDir() + "/data/";
}
