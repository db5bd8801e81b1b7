#pragma once

#include <QString>
#include <QUrl>
#include <QWebEnginePage>

// A web page confined to one folder of local files. The block and Scratch pages publish the
// host on a web channel, and whatever page the view shows can call it (and run Python or
// write files through it); so the view never navigates away from the page's own folder.
// Links elsewhere go to the desktop browser, and local content cannot reach remote URLs.
class LocalWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit LocalWebPage(const QString& rootFolder, QObject* parent = nullptr);

    QString rootFolder() const { return m_root; }

    // True when url is a file URL naming the root folder or something below it (after
    // resolving "..", symbolic links where the file exists, and the query).
    static bool isInsideFolder(const QString& rootFolder, const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    QString m_root;
};
