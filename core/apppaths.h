#pragma once

#include <QString>

// The application folder: the folder of the running program. Tests point it at a
// temporary folder so that they never touch the real settings or log.
QString appDir();
void setAppDirOverride(const QString& dir);

// The on-disk resource folder beside the program ("<app>/res/") and a file in it.
QString getResDir();
QString getResPath(const QString& name);

// The user folder ("<app>/data/").
QString getDataDir();
