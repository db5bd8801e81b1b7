/*
 * Builds 8-bit grey pictures from a level, a rectangle or a literal table, and turns results back
 * into text that a test can compare. Pixels are read and written through the scan line as one byte
 * each, so pictures must be Format_Grayscale8.
 */
#pragma once

// Small pictures and readers shared by the tracing tests.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

namespace tracefixtures {

inline QImage greyPicture(int width, int height, int level)
{
    QImage picture(width, height, QImage::Format_Grayscale8);
    picture.fill(QColor(level, level, level));
    return picture;
}

inline void fillRect(QImage& picture, const QRect& rect, int level)
{
    // bottom() and right() are inclusive, and an empty rect paints nothing; the rect must lie
    // inside the picture, as nothing clips it.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            picture.scanLine(y)[x] = uchar(level);
}

// Rows of grey levels, top row first.
inline QImage pictureOf(std::initializer_list<std::initializer_list<int>> rows)
{
    const int height = int(rows.size());
    // The first row sets the width, so the other rows must be as long as it; no rows give an empty
    // image.
    const int width = height ? int(rows.begin()->size()) : 0;
    QImage picture(width, height, QImage::Format_Grayscale8);
    int y = 0;
    for (const auto& row : rows) {
        int x = 0;
        for (int level : row)
            picture.scanLine(y)[x++] = uchar(level);
        ++y;
    }
    return picture;
}

// A black-and-white picture as rows of '#' (0) and '.' (255); other levels as '?'.
inline QStringList blackWhiteRows(const QImage& picture)
{
    QStringList rows;
    for (int y = 0; y < picture.height(); ++y) {
        QString row;
        for (int x = 0; x < picture.width(); ++x) {
            const int level = picture.constScanLine(y)[x];
            row += level == 0 ? '#' : (level == 255 ? '.' : '?');
        }
        rows << row;
    }
    return rows;
}

inline QStringList sameRows(int count, const QString& row)
{
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << row;
    return rows;
}

// The path data of the first path element, line breaks kept.
inline QByteArray pathData(const QByteArray& svg)
{
    const QByteArray open = "<path d=\"";
    const int start = svg.indexOf(open);
    if (start < 0)
        return QByteArray("<no path element>");
    // Searching from behind the opening quote finds the closing one, not the quote that starts the
    // data.
    const int end = svg.indexOf('"', start + open.size());
    return svg.mid(start + open.size(), end - start - open.size());
}
}
