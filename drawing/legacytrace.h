#pragma once

// An older set of tracing routines beside ImageTracer. Nothing in the program calls them; the
// tests use them to hand the same bitmaps to the potrace program.

#include "drawing/tracebitmap.h"

#include <QImage>
#include <QString>

// Their bitmaps come from newPotraceBitmap and are traced through traceBitmap.

// The picture after grey conversion, high-pass with sigma 4 and threshold 0.45, with its rows in
// reverse order (image row h - 1 - y is bitmap row y), the potrace program's y-up frame.
PotraceBitmap legacyMakeBitmap(const QImage& picture);

// Traces that bitmap with turd size 0 and writes it with writeTracedSvg.
bool legacyTraceImage(const QImage& picture, const QString& outputPath);

// Portable bitmap, raw form: "P4", the size, then the rows from the last to the first, eight
// pixels a byte with the leftmost in the most significant bit. Refuses "-" (standard output).
bool writePortableBitmap(const potrace_bitmap_t* bitmap, const char* path);
// The same file written through QFile.
bool writePortableBitmapFile(const potrace_bitmap_t* bitmap, const QString& path);

// One line per point: "x y m" to start an outline, "x y l" per line, "x1 y1 x2 y2 x3 y3 c" per
// curve, and "0 setgray fill" after each outline with its holes.
bool writePathOperators(const potrace_path_t* tree, const QString& path);

// Trace the picture file with the older routines into an SVG file and a portable bitmap.
bool traceSampleToSvgAndBitmap(
    const QString& picturePath, const QString& svgPath, const QString& bitmapPath);
// Trace the picture file with the older routines into a text file of path operators.
bool traceSampleToOperators(const QString& picturePath, const QString& textPath);
