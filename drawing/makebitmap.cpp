/*
 * Reduces a picture to black and white by local contrast, so a dark line stands out on an unevenly
 * lit ground. The member entry point passes the two numbers held by the base class to a static
 * chain of grey conversion, high-pass and threshold. The last two steps change one shared QImage
 * in place and need its 8-bit form, so the conversion has to come first. A step that refuses its
 * input ends the chain with a null picture, which the caller of the member entry point receives as
 * a null pointer.
 */
#include "drawing/makebitmap.h"

#include <cmath>

MakeBitmap::MakeBitmap()
    : Filter(0.45, 4.0)
{
}

std::unique_ptr<QImage> MakeBitmap::apply(const QImage* input) const
{
    if (!input)
        return nullptr;
    QImage result = filtered(*input, thresholdLevel(), sigma());
    if (result.isNull())
        return nullptr;
    return std::make_unique<QImage>(std::move(result));
}

QImage MakeBitmap::filtered(const QImage& input, double threshold, double sigma)
{
    if (input.isNull() || input.width() == 0 || input.height() == 0)
        return QImage();
    QImage work = input.convertToFormat(QImage::Format_Grayscale8);
    // The class name is needed because the parameter called threshold hides the function.
    if (work.isNull() || !highpass(&work, sigma) || !MakeBitmap::threshold(&work, threshold))
        return QImage();
    return work;
}

namespace {
// One line of the recursive blur: forward, backward, then a forward pass that adds back what the
// filter still holds from the far end, stopping once it is below one level.
template <typename At>
void blurLine(int n, double c, double d, At at)
{
    // Two chained smoothers: f follows the pixels and g follows f. Both carry over from one pass
    // to the next, so the backward pass starts from the level reached at the far end.
    double f = 0.0;
    double g = 0.0;
    for (int i = 0; i < n; ++i) {
        uchar& p = at(i);
        f = f * c + p * d;
        g = g * c + f * d;
        p = storeLevel(g);
    }
    for (int i = n - 1; i >= 0; --i) {
        uchar& p = at(i);
        f = f * c + p * d;
        g = g * c + f * d;
        p = storeLevel(g);
    }
    for (int i = 0; i < n; ++i) {
        f = f * c;
        g = g * c + f * d;
        if (f + g < 1.0 / 255.0)
            break;
        uchar& p = at(i);
        p = storeLevel(p + g);
    }
}
}

bool MakeBitmap::lowpass(QImage* picture, double lambda)
{
    if (!picture || picture->width() == 0 || picture->height() == 0 || picture->depth() != 8)
        return false;
    const int w = picture->width();
    const int h = picture->height();
    // For lambda 4, b is 1.125, c about 0.61 and d about 0.39. Since c and d add up to 1, an even
    // area keeps its level; a larger lambda brings c nearer 1 and blurs wider.
    const double b = 1.0 + 2.0 / (lambda * lambda);
    const double c = b - std::sqrt(b * b - 1.0);
    const double d = 1.0 - c;

    for (int y = 0; y < h; ++y) {
        uchar* row = picture->scanLine(y);
        blurLine(w, c, d, [row](int x) -> uchar& { return row[x]; });
    }
    uchar* bits = picture->bits();
    // Rows may be padded, so columns step by the stride and not by the width.
    const qsizetype stride = picture->bytesPerLine();
    for (int x = 0; x < w; ++x) {
        blurLine(h, c, d, [bits, stride, x](int y) -> uchar& { return bits[y * stride + x]; });
    }
    return true;
}

bool MakeBitmap::highpass(QImage* picture, double lambda)
{
    if (!picture || picture->isNull() || picture->width() == 0 || picture->height() == 0)
        return false;
    // The blur overwrites its picture, and the subtraction still needs the original pixels.
    QImage blurred = picture->copy();
    if (blurred.isNull() || !lowpass(&blurred, lambda))
        return false;
    for (int y = 0; y < picture->height(); ++y) {
        uchar* row = picture->scanLine(y);
        const uchar* low = blurred.constScanLine(y);
        // No difference lands on 128: a pixel of 100 over a blur of 120 gives 108.
        for (int x = 0; x < picture->width(); ++x)
            row[x] = storeLevel(double(row[x]) - double(low[x]) + 128.0);
    }
    return true;
}

bool MakeBitmap::threshold(QImage* picture, double c)
{
    if (!picture || picture->height() == 0 || picture->depth() != 8)
        return false;
    // With c 0.45 the cutoff is 114.75, so level 114 turns black and 115 white.
    const double cutoff = c * 255.0;
    for (int y = 0; y < picture->height(); ++y) {
        uchar* row = picture->scanLine(y);
        for (int x = 0; x < picture->width(); ++x)
            row[x] = row[x] >= cutoff ? 255 : 0;
    }
    return true;
}
