#pragma once

#include <QCommonStyle>

// A style whose small icons (menu entries) are 32 pixels, so picture entries stay readable.
class CustomIconStyle : public QCommonStyle {
    Q_OBJECT
public:
    CustomIconStyle();

    void setIconSize(int size);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override;

    int iconSize = 32;
};
