/*
 * Traces pictures with one fixed set of filter values and writes the result as an SVG, a portable
 * bitmap or a text of path operators. Every entry that starts from a picture goes through
 * legacyMakeBitmap, whose null result ends the work with false. The bitmap writers and
 * writePathOperators take finished potrace data, so they can be used on their own.
 */
#include "drawing/legacytrace.h"

#include "drawing/imagetracer.h"
#include "drawing/makebitmap.h"
#include "drawing/outlinetree.h"
#include "drawing/tracedsvgwriter.h"

#include <QDebug>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <cstring>

namespace {
// In potrace this is the speck area up to which outlines are dropped; 0 keeps even single pixels.
constexpr int LegacyTurdSize = 0;

// Packs eight pixels to a byte, the leftmost in the highest bit, and leaves the padding bits zero.
// A width of 10 takes (10 + 7) / 8 = 2 bytes, and pixel 9 sets 0x80 >> 1 = 0x40 in the second.
QByteArray portableBitmapRow(const potrace_bitmap_t* bitmap, int y)
{
    QByteArray row((bitmap->w + 7) / 8, '\0');
    for (int x = 0; x < bitmap->w; ++x) {
        if (potracePixel(bitmap, x, y))
            row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
    }
    return row;
}

bool traceToSvgFile(const potrace_bitmap_t* bitmap, const QString& svgPath)
{
    const PotraceState state = traceBitmap(bitmap, LegacyTurdSize);
    if (!state) {
        qDebug() << "legacy trace: the library did not trace the bitmap";
        return false;
    }
    qDebug() << "legacy trace: traced, writing" << svgPath;
    return writeTracedSvgFile(svgPath, state->plist, { double(bitmap->w), double(bitmap->h) });
}

QImage loadPicture(const QString& path)
{
    return ImageTracer::loadFile(path).image();
}
}

PotraceBitmap legacyMakeBitmap(const QImage& picture)
{
    const QImage filtered = MakeBitmap::filtered(picture, 0.45, 4.0);
    if (filtered.isNull())
        return nullptr;
    // The rows are turned upside down before packing, unlike in ImageTracer::makeBitmap, so
    // bitmaps from the two are not interchangeable.
    const QImage flipped = filtered.mirrored(false, true);
    return imageToPotraceBitmap(&flipped);
}

bool legacyTraceImage(const QImage& picture, const QString& outputPath)
{
    qDebug() << "legacy trace: filtering" << picture.size();
    const PotraceBitmap bitmap = legacyMakeBitmap(picture);
    if (!bitmap) {
        qDebug() << "legacy trace: no bitmap";
        return false;
    }
    return traceToSvgFile(bitmap.get(), outputPath);
}

// The writers below make the tests' inputs for the potrace program, never a file the program
// reads: written in place, each write checked.
bool writePortableBitmap(const potrace_bitmap_t* bitmap, const char* path)
{
    if (!bitmap || !path || std::strcmp(path, "-") == 0)
        return false;
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    std::fprintf(file, "P4\n%d %d\n", bitmap->w, bitmap->h);
    // The format stores the top row first, while potrace counts rows from the bottom, hence the
    // downward loop.
    for (int y = bitmap->h - 1; y >= 0; --y) {
        const QByteArray row = portableBitmapRow(bitmap, y);
        std::fwrite(row.constData(), 1, size_t(row.size()), file);
    }
    // The stream's error flag stays set after a failed write, so one test covers all writes above.
    // It is read before fclose, which ends the stream and can itself fail while flushing the last
    // bytes.
    const bool failed = std::ferror(file) != 0;
    return std::fclose(file) == 0 && !failed;
}

bool writePortableBitmapFile(const potrace_bitmap_t* bitmap, const QString& path)
{
    if (!bitmap)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool ok = file.write(QString("P4\n%1 %2\n").arg(bitmap->w).arg(bitmap->h).toLatin1()) > 0;
    for (int y = bitmap->h - 1; ok && y >= 0; --y) {
        const QByteArray row = portableBitmapRow(bitmap, y);
        ok = file.write(row) == row.size();
    }
    file.close();
    // QFile buffers its writes, so an error such as a full disk may appear only when close
    // flushes; that is why the error is read after it.
    return ok && file.error() == QFileDevice::NoError;
}

bool writePathOperators(const potrace_path_t* tree, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    // QString::arg writes a double with six significant digits, so 1234.567 becomes 1234.57.
    auto point = [](const potrace_dpoint_t& p) { return QString("%1 %2").arg(p.x).arg(p.y); };
    walkOutlineTree(
        tree,
        [&](const potrace_curve_t& curve, bool) {
            if (curve.n <= 0)
                return;
            // Potrace curves are closed and store no separate start: the end point of the last
            // segment is where the first begins. This needs at least one segment, which the test
            // above ensures.
            out << point(curve.c[curve.n - 1][2]) << " m\n";
            for (int i = 0; i < curve.n; ++i) {
                // A corner segment uses only entries 1 (the vertex) and 2 (the end), giving two
                // straight lines; otherwise entries 0 and 1 are the control points of a Bezier
                // curve ending at 2.
                if (curve.tag[i] == POTRACE_CORNER) {
                    out << point(curve.c[i][1]) << " l\n";
                    out << point(curve.c[i][2]) << " l\n";
                } else {
                    out << point(curve.c[i][0]) << ' ' << point(curve.c[i][1]) << ' '
                        << point(curve.c[i][2]) << " c\n";
                }
            }
        },
        [&out] { out << "0 setgray fill\n"; });
    // Moves the stream's text into the file while it is still open; closing first would lose it.
    out.flush();
    file.close();
    return out.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
}

bool traceSampleToSvgAndBitmap(
    const QString& picturePath, const QString& svgPath, const QString& bitmapPath)
{
    const PotraceBitmap bitmap = legacyMakeBitmap(loadPicture(picturePath));
    if (!bitmap) {
        qDebug() << "legacy trace: cannot make a bitmap of" << picturePath;
        return false;
    }
    // The bitmap is written first: if that fails no SVG is made, but if the trace fails afterwards
    // the bitmap file remains.
    if (!writePortableBitmap(bitmap.get(), QFile::encodeName(bitmapPath).constData()))
        return false;
    return traceToSvgFile(bitmap.get(), svgPath);
}

bool traceSampleToOperators(const QString& picturePath, const QString& textPath)
{
    const PotraceBitmap bitmap = legacyMakeBitmap(loadPicture(picturePath));
    if (!bitmap)
        return false;
    // The path list belongs to the state, which therefore has to live until the operators are
    // written.
    const PotraceState state = traceBitmap(bitmap.get(), LegacyTurdSize);
    return state && writePathOperators(state->plist, textPath);
}
