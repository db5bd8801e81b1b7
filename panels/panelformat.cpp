#include "panels/panelformat.h"

#include <QRegularExpression>

namespace PanelFormat {

QString general(double value)
{
    return QString::number(value, 'g', 6);
}

double toNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

QString fillLowest(const QString& text, const QString& value)
{
    // The same markers QString::arg looks for, so arg finds one whenever this does.
    static const QRegularExpression marker(QStringLiteral("%L?\\d"));
    if (!text.contains(marker))
        return text;
    return text.arg(value);
}

}
