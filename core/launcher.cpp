#include "core/launcher.h"

#include <QDesktopServices>
#include <QProcess>

namespace {
DetachedStarter& starter()
{
    static DetachedStarter s;
    return s;
}
UrlOpener& opener()
{
    static UrlOpener o;
    return o;
}
}

bool startDetachedProcess(const QString& program, const QStringList& args)
{
    if (starter())
        return starter()(program, args);
    return QProcess::startDetached(program, args);
}

void setDetachedStarter(DetachedStarter s)
{
    starter() = std::move(s);
}

bool openDesktopUrl(const QUrl& url)
{
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

void setUrlOpener(UrlOpener o)
{
    opener() = std::move(o);
}
