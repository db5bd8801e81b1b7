#include "panels/panelformat.h"

#include <QRegularExpression>

#include <cmath>

namespace PanelFormat {

QString general(double value)
{
    return QString::number(value, 'g', 6);
}

double toNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // "nan" and "inf" parse, but are no decimal numbers: they would reach move lines as such.
    return ok && std::isfinite(value) ? value : 0.0;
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
