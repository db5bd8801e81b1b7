/*
 * Maps language ids to their display names and back, through one table that the constructor fills.
 */
#include "core/applanguage.h"

AppLanguage g_AppLanguage;

AppLanguage::AppLanguage()
{
    languages.insert(1, QStringLiteral("English"));
    languages.insert(2, QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87"));
    languages.insert(3, QString::fromUtf8("\xED\x95\x9C\xEA\xB8\x80"));
    languages.insert(4, QString::fromUtf8("\xE6\x97\xA5\xE8\xAA\x9E"));
}

AppLanguage::~AppLanguage() = default;

QString AppLanguage::name(int id) const
{
    // An id outside the table gives an empty string.
    return languages.value(id);
}

int AppLanguage::id(const QString& name) const
{
    for (auto it = languages.constBegin(); it != languages.constEnd(); ++it) {
        if (it.value() == name)
            return it.key();
    }
    // The ids start at 1, so 0 means no match.
    return 0;
}
