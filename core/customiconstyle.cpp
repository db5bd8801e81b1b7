/*
 * Answers the small-icon metric with its own size, which setIconSize() can change, and leaves the
 * other metrics to QCommonStyle.
 */
#include "core/customiconstyle.h"

CustomIconStyle::CustomIconStyle()
    : QCommonStyle()
{
    iconSize = 32;
}

void CustomIconStyle::setIconSize(int size) { iconSize = size; }

int CustomIconStyle::pixelMetric(
    PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const int value = QCommonStyle::pixelMetric(metric, option, widget);
    if (metric == QStyle::PM_SmallIconSize)
        return iconSize;
    return value;
}
