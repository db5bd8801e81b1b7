#pragma once

#include "core/launcher.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// Stands in for the detached start and the desktop browser while it lives, and records what
// the program asked of them; nothing is spawned or opened.
class LauncherRecorder
{
public:
    struct Start {
        QString program;
        QStringList args;
    };

    LauncherRecorder()
    {
        setDetachedStarter([this](const QString& program, const QStringList& args) {
            starts.append({ program, args });
            return true;
        });
        setUrlOpener([this](const QUrl& url) {
            urls.append(url);
            return true;
        });
    }
    ~LauncherRecorder()
    {
        setDetachedStarter(nullptr);
        setUrlOpener(nullptr);
    }
    LauncherRecorder(const LauncherRecorder&) = delete;
    LauncherRecorder& operator=(const LauncherRecorder&) = delete;

    QList<Start> starts;
    QList<QUrl> urls;
};
