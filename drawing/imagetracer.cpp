/*
 * Holds a picture and carries it through a chain to an SVG file: grey copy, filter chosen by mode,
 * potrace bitmap, trace, writer. Each step hands its result to the next, and a null result ends
 * the chain with false before the file is touched. makeBitmap works on the picture passed in and
 * renderToSize only reads the held one, so neither changes what a later trace sees.
 */
#include "drawing/imagetracer.h"

#include "drawing/brightness.h"
#include "drawing/edgedection.h"
#include "drawing/makebitmap.h"
#include "drawing/tracedsvgwriter.h"

#include <QImageReader>
#include <QPainter>

namespace {
std::unique_ptr<QImage> applyFilter(int mode, const QImage& grey)
{
    switch (mode) {
    case ImageTracer::ModeEdgeDection:
        return EdgeDection().apply(&grey);
    case ImageTracer::ModeMakeBitmap:
        return MakeBitmap().apply(&grey);
    case ImageTracer::ModeBrightness:
        return Brightness().apply(&grey);
    default:
        return nullptr;
    }
}
}

ImageTracer::ImageTracer() = default;

ImageTracer ImageTracer::loadFile(const QString& path)
{
    ImageTracer tracer;
    tracer.load(path);
    return tracer;
}

bool ImageTracer::load(const QString& path)
{
    QImageReader reader(path);
    // The suffix does not decide the format, so a PNG named .jpg still loads.
    reader.setDecideFormatFromContent(true);
    m_image = reader.read();
    return !m_image.isNull();
}

bool ImageTracer::setImage(const QImage* image)
{
    if (!image || image->isNull())
        return false;
    // Implicit sharing: the held image stays as it is when the caller changes theirs.
    m_image = *image;
    return true;
}

bool ImageTracer::traceToSvg(const QString& path, int mode) const
{
    return traceToSvg(path, m_image.size(), mode);
}

bool ImageTracer::traceToSvg(
    const QString& path, const QSize& /*size*/, int mode, QString* failure) const
{
    if (m_image.isNull() || mode < ModeEdgeDection || mode > ModeBrightness)
        return false;
    PotraceBitmap bitmap;
    {
        // The grey and filtered images live only in this block, so their memory is released before
        // the trace begins.
        const QImage grey = m_image.convertToFormat(QImage::Format_Grayscale8);
        if (grey.isNull())
            return false;
        std::unique_ptr<QImage> filtered = applyFilter(mode, grey);
        if (!filtered)
            return false;
        bitmap = imageToPotraceBitmap(filtered.get());
    }
    if (!bitmap)
        return false;

    const PotraceState state = traceBitmap(bitmap.get());
    if (!state)
        return false;
    // Opened only now, so that a failed trace leaves an existing file as it was.
    return writeTracedSvgFile(
        path, state->plist, { double(bitmap->w), double(bitmap->h) }, failure);
}

PotraceBitmap ImageTracer::makeBitmap(const QImage* picture, double threshold, double sigma)
{
    if (!picture)
        return nullptr;
    const QImage filtered = MakeBitmap::filtered(*picture, threshold, sigma);
    if (filtered.isNull())
        return nullptr;
    return imageToPotraceBitmap(&filtered);
}

QImage ImageTracer::renderToSize(const QSize& size) const
{
    if (m_image.isNull() || size.width() <= 0 || size.height() <= 0)
        return QImage();
    const QSizeF source = m_image.size();
    QSizeF target = source;
    // A picture whose longer side is within the requested width keeps its size. For a request of
    // 100 x 100, a 400 x 200 picture becomes 100 x 50 and a 200 x 400 one becomes 50 x 100.
    if (qMax(source.width(), source.height()) > size.width()) {
        if (source.width() > source.height())
            target = QSizeF(size.width(), source.height() * size.width() / source.width());
        else
            target = QSizeF(source.width() * size.height() / source.height(), size.height());
    }
    // Painting happens in a format QPainter can draw on, which indexed formats are not; the held
    // image's format is restored by the conversion at the end.
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return QImage();
    // A new QImage has undefined pixels, so the fill must come first; it also shows through
    // transparent parts of the picture.
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(target.toSize())), m_image);
    }
    return canvas.convertToFormat(m_image.format());
}
