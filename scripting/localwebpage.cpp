/*
 * Each navigation is judged against a root folder resolved once, at construction. Targets inside
 * it load here; http and https targets go to the desktop browser and are refused here. Anything
 * else is refused too, apart from about and data URLs in subframes. A request for a new window
 * gets a short-lived page that loads nothing.
 */
#include "localwebpage.h"

#include "core/launcher.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEngineSettings>

namespace {

QString canonicalOrClean(const QString& path)
{
    const QFileInfo info(path);
    // Empty for a path that does not exist; the cleaned absolute path then still has its ".."
    // collapsed, but symbolic links stay unresolved.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Hands a link that asked for a new window to the desktop browser and goes away.
class OutsideLinkPage : public QWebEnginePage
{
public:
    explicit OutsideLinkPage(QObject* parent) : QWebEnginePage(parent) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            openDesktopUrl(url);
        // Deferred, because the page is still inside its own virtual call here.
        deleteLater();
        return false;
    }
};

} // namespace

LocalWebPage::LocalWebPage(const QString& rootFolder, QObject* parent)
    : QWebEnginePage(parent), m_root(canonicalOrClean(rootFolder))
{
    QWebEngineSettings* s = settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
}

bool LocalWebPage::isInsideFolder(const QString& rootFolder, const QUrl& url)
{
    if (!url.isLocalFile() || !url.host().isEmpty())
        return false;
    const QString root = canonicalOrClean(rootFolder);
    const QString path = canonicalOrClean(url.toLocalFile());
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

bool LocalWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(type)
    if (isInsideFolder(m_root, url))
        return true;
    // Frames inside the page may show about:blank or data the page made itself; anything
    // that replaces the page does not.
    if (!isMainFrame && (url.scheme() == QLatin1String("about") || url.scheme() == QLatin1String("data")))
        return true;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        openDesktopUrl(url);
    return false;
}

QWebEnginePage* LocalWebPage::createWindow(WebWindowType type)
{
    Q_UNUSED(type)
    return new OutsideLinkPage(this);
}
