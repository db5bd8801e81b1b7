#include "drawing/brightness.h"

Brightness::Brightness()
    : Filter(0.1, 0.45)
{
}

std::unique_ptr<QImage> Brightness::apply(const QImage* input) const
{
    FilterPass pass(input);
    if (!pass.ready())
        return nullptr;
    const QImage& picture = pass.input();
    QImage& result = pass.result();
    // The band is over the sum of three channels, so the upper bound lies above every grey level.
    const double lower = 3.0 * low() * 256.0;
    const double upper = 3.0 * high() * 256.0;
    // Decided once per level rather than once per pixel.
    uchar levels[256];
    for (int level = 0; level < 256; ++level) {
        const double v = level;
        levels[level] = (v >= lower && v < upper) ? 255 : 0;
    }
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* in = picture.constScanLine(y);
        uchar* out = result.scanLine(y);
        for (int x = 0; x < picture.width(); ++x)
            out[x] = levels[in[x]];
    }
    return pass.takeResult();
}
