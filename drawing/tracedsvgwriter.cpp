/*
 * Writes a traced path tree as an SVG document, either to an open stream or to a file by way of a
 * memory buffer. The tree is walked once, and each curve goes to a single PathData, which rounds
 * the points, turns them into steps from the previous point and breaks the text into short lines.
 * The current point, the last letter and the column live in that object, so the curves must reach
 * it in the order they appear in the path. The file version saves only after the whole text was
 * made without a stream error.
 */
#include "drawing/tracedsvgwriter.h"

#include "drawing/outlinetree.h"

#include "core/checkedsave.h"

#include <QByteArray>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int LineWidth = 75;

struct Point {
    long x;
    long y;
};

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
Point rounded(const potrace_dpoint_t& p)
{
    return { static_cast<int32_t>(std::floor(p.x + 0.5)), static_cast<int32_t>(std::floor(p.y + 0.5)) };
}

// The writing state of one path element; point, letter and column carry across outlines.
class PathData
{
public:
    explicit PathData(FILE* file)
        : m_file(file)
    {
    }

    void writeCurve(const potrace_curve_t& curve, bool relative)
    {
        if (curve.n <= 0)
            return;
        // The curve is closed, so the end of its last segment is also where it starts.
        const Point start = rounded(curve.c[curve.n - 1][2]);
        if (relative) {
            command("m%ld %ld", start.x - m_current.x, start.y - m_current.y);
            m_last = 'm';
        } else {
            command("M%ld %ld", start.x, start.y);
            m_last = 'M';
        }
        // The last segment ends here again, which is also where z leaves the pen, so m_current is
        // right for a relative m that follows.
        m_current = start;
        for (int i = 0; i < curve.n; ++i) {
            // A corner is two straight lines, through point 1 to point 2; point 0 is not used.
            if (curve.tag[i] == POTRACE_CORNER) {
                lineTo(rounded(curve.c[i][1]));
                lineTo(rounded(curve.c[i][2]));
            } else {
                curveTo(rounded(curve.c[i][0]), rounded(curve.c[i][1]), rounded(curve.c[i][2]));
            }
        }
        // Makes token() put the z directly after the last number, with neither a space nor a line
        // break.
        m_lineStart = true;
        token("z", 1);
    }

private:
    void lineTo(Point q)
    {
        // SVG lets a repeated command drop its letter, so the l is written only when the last
        // command was something else.
        const char* format = m_last == 'l' ? "%ld %ld" : "l%ld %ld";
        command(format, q.x - m_current.x, q.y - m_current.y);
        m_current = q;
        m_last = 'l';
    }

    void curveTo(Point q1, Point q2, Point q3)
    {
        const char* format = m_last == 'c' ? "%ld %ld %ld %ld %ld %ld" : "c%ld %ld %ld %ld %ld %ld";
        // All three points of a c command count from the start of the segment, not from one
        // another.
        const Point s = m_current;
        command(format, q1.x - s.x, q1.y - s.y, q2.x - s.x, q2.y - s.y, q3.x - s.x, q3.y - s.y);
        m_current = q3;
        m_last = 'c';
    }

    // Splits the formatted text at its spaces so that a line can break between any two numbers:
    // "l5 -3" becomes the tokens "l5" and "-3". The longest command, six differences of 32-bit
    // values, fits the buffer.
    template <typename... Args>
    void command(const char* format, Args... args)
    {
        char text[160];
        std::snprintf(text, sizeof text, format, args...);
        for (char* piece = text; *piece;) {
            char* end = std::strchr(piece, ' ');
            const size_t k = end ? size_t(end - piece) : std::strlen(piece);
            token(piece, k);
            piece += k;
            if (*piece == ' ')
                ++piece;
        }
    }

    void token(const char* text, size_t k)
    {
        // The extra 1 is the separating space: at column 70 a token of 4 ends at 75 and stays,
        // while one of 5 starts a new line.
        if (!m_lineStart && m_column + int(k) + 1 > LineWidth) {
            std::fputc('\n', m_file);
            m_column = 0;
            m_lineStart = true;
        } else if (!m_lineStart) {
            std::fputc(' ', m_file);
            ++m_column;
        }
        std::fwrite(text, 1, k, m_file);
        m_column += int(k);
        m_lineStart = false;
    }

    FILE* m_file;
    Point m_current { 0, 0 };
    char m_last = 0;
    // "<path d=\"" opens the first line.
    int m_column = 9;
    bool m_lineStart = true;
};

// Printed with a point whatever LC_NUMERIC says.
QByteArray fixed(double v)
{
    return QByteArray::number(v, 'f', 6);
}
}

int writeTracedSvg(FILE* file, const potrace_path_t* tree, const TracedImageInfo& info)
{
    if (!file)
        return 1;
    const QByteArray w = fixed(info.width);
    const QByteArray h = fixed(info.height);
    std::fputs("<?xml version=\"1.0\" standalone=\"no\"?>\n"
               "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 20010904//EN\"\n"
               " \"http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd\">\n"
               "<svg version=\"1.0\" xmlns=\"http://www.w3.org/2000/svg\"\n",
        file);
    std::fprintf(file, " width=\"%s\" height=\"%s\" viewBox=\"0 0 %s %s\"\n", w.constData(),
        h.constData(), w.constData(), h.constData());
    std::fputs(" preserveAspectRatio=\"xMidYMid meet\">\n"
               "<metadata>\n"
               "Outlines traced by Rovana Studio\n"
               "</metadata>\n",
        file);
    std::fprintf(file, "<g fill=\"#%06x\" stroke=\"none\">\n", 0u);

    std::fputs("<path d=\"", file);
    PathData data(file);
    // The hole flag picks the opening move: relative for a hole, absolute for an outer outline.
    walkOutlineTree(
        tree, [&data](const potrace_curve_t& curve, bool hole) { data.writeCurve(curve, hole); },
        [] {});
    std::fputs("\"/>\n", file);

    std::fputs("</g>\n</svg>\n", file);
    std::fflush(file);
    return 0;
}

bool writeTracedSvgFile(const QString& path, const potrace_path_t* tree, const TracedImageInfo& info,
    QString* failure)
{
    // Made in memory first and saved whole: the page reads this file back and runs what it
    // holds, so a file cut by a full disk must never stand there as the trace.
    char* bytes = nullptr;
    size_t size = 0;
    FILE* memory = ::open_memstream(&bytes, &size);
    const bool made = memory && writeTracedSvg(memory, tree, info) == 0 && !std::ferror(memory);
    // Closing brings bytes and size up to date, so it must come before the copy below; the buffer
    // stays ours to free.
    if (memory)
        std::fclose(memory);
    const QByteArray svg = made ? QByteArray(bytes, int(size)) : QByteArray();
    std::free(bytes);
    if (!made) {
        // Every failure to build the text is reported as lack of memory, whatever errno holds.
        if (failure)
            *failure = qt_error_string(ENOMEM);
        return false;
    }
    CheckedSave file(path);
    // A working file may sit in a folder where no temporary file can be made beside it.
    file.setDirectWriteFallback(true);
    if (file.saveWhole(svg))
        return true;
    if (failure)
        *failure = file.failureLine(QFileInfo(path).fileName());
    return false;
}
