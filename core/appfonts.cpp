#include "core/appfonts.h"

#include <QFont>
#include <QStringList>

namespace {

QString cjkRegion(int language)
{
    switch (language) {
    case 3:
        return QStringLiteral("KR");
    case 4:
        return QStringLiteral("JP");
    default:
        return QStringLiteral("SC");
    }
}

void substitute(const QString& family, const QStringList& faces)
{
    // Ours only, in this order: a substitution list of the desktop must not come first.
    QFont::removeSubstitutions(family);
    QFont::insertSubstitutions(family, faces);
}

}

QString cjkSansFamily(int language)
{
    return QStringLiteral("Noto Sans CJK ") + cjkRegion(language);
}

void registerFontSubstitutions(int language)
{
    const QString sans = QStringLiteral("Liberation Sans");
    const QString cjkSans = cjkSansFamily(language);
    const QString cjkSerif = QStringLiteral("Noto Serif CJK ") + cjkRegion(language);
    substitute(QStringLiteral("Arial"), { sans, cjkSans });
    substitute(QStringLiteral("Microsoft YaHei"), { cjkSans, sans });
    // The same font under its Chinese name, as the homing and locked-state dialogs give it.
    substitute(QString::fromUtf8("微软雅黑"), { cjkSans, sans });
    substitute(QStringLiteral("SimSun"), { cjkSerif, cjkSans });
}
