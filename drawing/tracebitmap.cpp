/*
 * Packs a picture into a one-bit bitmap and has the potrace library trace its outlines. The
 * picture becomes 8-bit grey, then words of pixels row by row, and the finished bitmap goes to
 * traceBitmap. Each step returns an owning pointer or null, and traceBitmap accepts null, so the
 * calls can be chained and only the last result tested.
 */
#include "drawing/tracebitmap.h"

#include <cstdlib>
#include <limits>

void PotraceBitmapDeleter::operator()(potrace_bitmap_t* bitmap) const
{
    // The map comes from calloc and the struct from new, so each needs its own release.
    if (bitmap)
        std::free(bitmap->map);
    delete bitmap;
}

void PotraceStateDeleter::operator()(potrace_state_t* state) const
{
    if (state)
        potrace_state_free(state);
}

PotraceBitmap newPotraceBitmap(int width, int height)
{
    if (width < 0 || height < 0)
        return nullptr;
    // Rounds up without overflowing near the largest int: with 64-bit words, width 64 gives 63 /
    // 64 + 1 = 1 and width 65 gives 2.
    const int dy = width == 0 ? 0 : (width - 1) / PotraceWordBits + 1;
    const size_t words = size_t(dy) * size_t(height);
    if (words > std::numeric_limits<size_t>::max() / sizeof(potrace_word))
        return nullptr;
    // At least one word, so that an empty bitmap still has a map to free.
    auto* map = static_cast<potrace_word*>(std::calloc(words ? words : 1, sizeof(potrace_word)));
    if (!map)
        return nullptr;
    PotraceBitmap bitmap(new potrace_bitmap_t);
    bitmap->w = width;
    bitmap->h = height;
    bitmap->dy = dy;
    bitmap->map = map;
    return bitmap;
}

PotraceBitmap imageToPotraceBitmap(const QImage* image)
{
    if (!image || image->isNull())
        return nullptr;
    // Declared outside the branch because image points at it until the last row is read.
    QImage converted;
    if (image->format() != QImage::Format_Grayscale8) {
        converted = image->convertToFormat(QImage::Format_Grayscale8);
        if (converted.isNull())
            return nullptr;
        image = &converted;
    }
    PotraceBitmap bitmap = newPotraceBitmap(image->width(), image->height());
    if (!bitmap)
        return nullptr;
    const int width = image->width();
    for (int y = 0; y < image->height(); ++y) {
        const uchar* row = image->constScanLine(y);
        potrace_word* words = potraceWord(bitmap.get(), 0, y);
        // Whole words at a time, the leftmost pixel shifted in first.
        for (int i = 0; i < bitmap->dy; ++i) {
            const int first = i * PotraceWordBits;
            // The last word may be part full: width 70 with 64-bit words gives 64, then 6 pixels
            // shifted left by 58. Since dy is rounded up, count is at least 1 and the shift stays
            // below the word size.
            const int count = qMin(PotraceWordBits, width - first);
            potrace_word word = 0;
            for (int k = 0; k < count; ++k)
                word = (word << 1) | potrace_word(row[first + k] != 255);
            words[i] = word << (PotraceWordBits - count);
        }
    }
    return bitmap;
}

PotraceState traceBitmap(const potrace_bitmap_t* bitmap, std::optional<int> turdSize)
{
    if (!bitmap)
        return nullptr;
    struct ParamDeleter {
        void operator()(potrace_param_t* p) const { potrace_param_free(p); }
    };
    std::unique_ptr<potrace_param_t, ParamDeleter> param(potrace_param_default());
    if (!param)
        return nullptr;
    if (turdSize)
        param->turdsize = *turdSize;
    PotraceState state(potrace_trace(param.get(), bitmap));
    // An unfinished trace can still return a state; the owning pointer frees it on this return.
    if (!state || state->status != POTRACE_STATUS_OK)
        return nullptr;
    return state;
}
