/*
 * Turns a page and a language into a URL. The built-in entry supplies both the configuration key
 * and the starting value, and a configured address replaces that value only if it passes
 * acceptable(). The configuration is read anew on each call, so an edited address counts from the
 * next call on.
 */
#include "core/webaddress.h"

#include "core/apppaths.h"
#include "core/xmlconfig.h"

namespace {

struct AddressEntry {
    const char* key;
    const char* fallback;
};

// Defaults until the product's real addresses are configured in config.xml ("web" element).
AddressEntry addressEntry(WebPage page, bool chinese)
{
    switch (page) {
    case WebPage::Download:
        return chinese ? AddressEntry { "download_cn", "https://rovana.example/cn/download/" }
                       : AddressEntry { "download", "https://rovana.example/download/" };
    case WebPage::Site:
        return chinese ? AddressEntry { "site_cn", "https://rovana.example/cn/" }
                       : AddressEntry { "site", "https://rovana.example/" };
    case WebPage::Manual:
        return chinese ? AddressEntry { "manual_cn", "https://rovana.example/cn/manual/" }
                       : AddressEntry { "manual", "https://rovana.example/manual/" };
    case WebPage::Calibration:
        return chinese
            ? AddressEntry { "calibration_cn", "https://rovana.example/cn/manual/calibration/" }
            : AddressEntry { "calibration", "https://rovana.example/manual/calibration/" };
    // The update server has one address for both languages, so chinese plays no part in it.
    case WebPage::UpdateServer:
        break;
    }
    return AddressEntry { "update", "https://rovana.example/update/" };
}

bool acceptable(WebPage page, const QUrl& url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (page == WebPage::UpdateServer)
        return scheme == QLatin1String("https");
    return scheme == QLatin1String("https") || scheme == QLatin1String("http");
}

} // namespace

QUrl webAddress(WebPage page, bool chinese)
{
    const AddressEntry entry = addressEntry(page, chinese);
    QUrl url(QString::fromLatin1(entry.fallback));

    XmlConfig config(getResPath(QStringLiteral("config.xml")));
    if (config.load()) {
        // The path starts below the root element, so the key "site_cn" is sought as web, then
        // site_cn.
        const tinyxml2::XMLElement* element
            = config.find(QStringLiteral("web.") + QLatin1String(entry.key));
        // GetText() gives null for an element without leading text, such as an empty one; the
        // default then stays.
        if (element && element->GetText()) {
            // XmlConfig preserves white space, so line breaks around the address must be trimmed,
            // and strict parsing rejects a malformed address instead of repairing it.
            const QUrl configured(
                QString::fromUtf8(element->GetText()).trimmed(), QUrl::StrictMode);
            if (acceptable(page, configured))
                url = configured;
        }
    }
    // A configured path "/update" becomes "/update/", so file names can be added to it as to a
    // folder.
    if (page == WebPage::UpdateServer && !url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    return url;
}
