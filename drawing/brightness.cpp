#include "drawing/brightness.h"

Brightness::Brightness()
    : Filter(0.1, 0.45)
{
}

std::unique_ptr<QImage> Brightness::apply(const QImage* input) const
{
    QImage converted;
    input = eightBitView(input, converted);
    if (!input)
        return nullptr;
    const int w = input->width();
    const int h = input->height();
    auto result = std::make_unique<QImage>(w, h, QImage::Format_Grayscale8);
    if (result->isNull())
        return nullptr;
    // The band is over the sum of three channels, so the upper bound lies above every grey level.
    const double lower = 3.0 * low() * 256.0;
    const double upper = 3.0 * high() * 256.0;
    // Decided once per level rather than once per pixel.
    uchar levels[256];
    for (int level = 0; level < 256; ++level) {
        const double v = level;
        levels[level] = (v >= lower && v < upper) ? 255 : 0;
    }
    for (int y = 0; y < h; ++y) {
        const uchar* in = input->constScanLine(y);
        uchar* out = result->scanLine(y);
        for (int x = 0; x < w; ++x)
            out[x] = levels[in[x]];
    }
    return result;
}
