#pragma once

#include <QImage>
#include <climits>
#include <memory>
#include <optional>
#include <potracelib.h>

// The tracing library's bitmap: dy words of PotraceWordBits bits per row, the leftmost pixel in
// the most significant bit; a set bit is a pixel to trace.
constexpr int PotraceWordBits = int(sizeof(potrace_word) * CHAR_BIT);

struct PotraceBitmapDeleter {
    void operator()(potrace_bitmap_t* bitmap) const;
};
using PotraceBitmap = std::unique_ptr<potrace_bitmap_t, PotraceBitmapDeleter>;

struct PotraceStateDeleter {
    void operator()(potrace_state_t* state) const;
};
using PotraceState = std::unique_ptr<potrace_state_t, PotraceStateDeleter>;

// A zero-filled bitmap, or null when its size is negative or its map cannot be allocated.
PotraceBitmap newPotraceBitmap(int width, int height);

inline potrace_word potraceBitmask(int x)
{
    return (potrace_word(1) << (PotraceWordBits - 1)) >> (x % PotraceWordBits);
}

inline potrace_word* potraceWord(const potrace_bitmap_t* bitmap, int x, int y)
{
    return bitmap->map + qsizetype(y) * bitmap->dy + x / PotraceWordBits;
}

inline bool potracePixel(const potrace_bitmap_t* bitmap, int x, int y)
{
    return (*potraceWord(bitmap, x, y) & potraceBitmask(x)) != 0;
}

// Every pixel below pure white becomes a set bit, image row y being bitmap row y. Pictures
// that are not 8-bit grey are converted first. Null for a null picture or a failed allocation.
PotraceBitmap imageToPotraceBitmap(const QImage* image);

// Traces with the library's default parameters (the turd size replaced when given); null when
// the parameters cannot be allocated or the library does not finish.
PotraceState traceBitmap(const potrace_bitmap_t* bitmap, std::optional<int> turdSize = std::nullopt);
