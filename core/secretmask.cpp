/*
 * Keeps the prefix of a matching line and swaps the rest for a mask of fixed length: "O163=abc"
 * becomes "O163=********", which hides the value's length too.
 */
#include "core/secretmask.h"

#include <QLatin1String>

const char* const SecretMask = "********";

namespace {
const char* const SecretPrefixes[] = { "o162", "O163=", "O151=" };
}

QString maskSecrets(const QString& line)
{
    for (const char* prefix : SecretPrefixes) {
        const QLatin1String p(prefix);
        if (!line.startsWith(p))
            continue;
        const QString value = line.mid(p.size());
        if (value.isEmpty() || value == QLatin1String("?"))
            return line;
        return p + QLatin1String(SecretMask);
    }
    return line;
}
