#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// The two ways the program reaches outside itself without a shell: starting a detached
// process (the restart) and opening the desktop browser. Tests replace either to observe
// the call without spawning anything.
using DetachedStarter = std::function<bool(const QString& program, const QStringList& args)>;
using UrlOpener = std::function<bool(const QUrl& url)>;

// The started program inherits no descriptor of this process but the standard three: every
// other one is marked close-on-exec first, which holds for later starts too.
bool startDetachedProcess(const QString& program, const QStringList& args);
void setDetachedStarter(DetachedStarter starter); // empty restores the real one

bool openDesktopUrl(const QUrl& url);
void setUrlOpener(UrlOpener opener); // empty restores the real one
