#pragma once

#include "drawing/tracebitmap.h"

#include <QImage>
#include <QSize>
#include <QString>

// Holds one picture and traces it into outlines written as an SVG file: grey conversion, the
// raster filter of the mode, the tracing library with its default parameters, the SVG writer.
class ImageTracer
{
public:
    enum Mode { ModeEdgeDection = 0, ModeMakeBitmap = 1, ModeBrightness = 2 };

    ImageTracer();

    static ImageTracer loadFile(const QString& path);

    // The format is taken from the file's contents; a file that does not load leaves the held
    // image null.
    bool load(const QString& path);
    bool setImage(const QImage* image);

    // False for a null held image, an unknown mode or a failed step; the file is written only
    // after a successful trace, whole or not at all (writeTracedSvgFile). A failed write sets
    // failure to the file's name and the reason; a failed trace leaves it empty. The size is
    // not used.
    bool traceToSvg(const QString& path, int mode) const;
    bool traceToSvg(
        const QString& path, const QSize& size, int mode, QString* failure = nullptr) const;

    static PotraceBitmap makeBitmap(const QImage* picture, double threshold, double sigma);

    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }

    // The held image scaled down to fit the width (or height) asked for, drawn from the top-left
    // corner of a white picture of the requested size in the held image's format.
    QImage renderToSize(const QSize& size) const;

private:
    QImage m_image;
};
