// Traces a 2000 x 2000 picture that looks like a scanned pen drawing with ImageTracer (filter,
// bitmap, library, writer) and runs "potrace -s" on the same bitmap written as a portable bitmap;
// prints both wall times, their ratio and the output sizes. Then the megapixels per second of
// Brightness and EdgeDection on a 4000 x 3000 grey picture.
#include "drawing/brightness.h"
#include "drawing/edgedection.h"
#include "drawing/imagetracer.h"
#include "drawing/legacytrace.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Repeats of each measurement; bestSeconds keeps the fastest.
constexpr int Runs = 3;

// Off-white paper with grain, pen strokes, circles, hatching and writing.
QImage scannedDrawing(int size)
{
    QImage picture(size, size, QImage::Format_ARGB32);
    // A fixed seed, so each run of the program draws the same random numbers.
    QRandomGenerator random(7);
    for (int y = 0; y < size; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size; ++x) {
            // bounded(30) gives 0 to 29, so the level lies between 225 and 254 and blue, 6 lower,
            // between 219 and 248. No channel can leave the 0 to 255 range.
            const int level = 225 + int(random.bounded(30));
            row[x] = qRgb(level, level, level - 6);
        }
    }
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The strokes are drawn while the painter still has its default empty brush. After the circles
    // have set a brush, an open path could be filled as well.
    for (int i = 0; i < 160; ++i) {
        const int ink = int(random.bounded(60));
        painter.setPen(QPen(QColor(ink, ink, ink + 10), 1.5 + random.bounded(5.0), Qt::SolidLine,
            Qt::RoundCap));
        QPainterPath stroke(QPointF(random.bounded(size), random.bounded(size)));
        // Three cubic pieces, each starting where the last one ended: two control points, then the
        // end point.
        for (int k = 0; k < 3; ++k)
            stroke.cubicTo(random.bounded(size), random.bounded(size), random.bounded(size),
                random.bounded(size), random.bounded(size), random.bounded(size));
        painter.drawPath(stroke);
    }
    for (int i = 0; i < 60; ++i) {
        painter.setPen(QPen(QColor(30, 30, 40), 3));
        // One circle in three is solid (i = 0, 3, 6 and so on, 20 of 60), so the trace meets
        // filled areas as well as thin outlines.
        painter.setBrush(i % 3 ? Qt::NoBrush : QBrush(QColor(20, 20, 20)));
        painter.drawEllipse(QPointF(random.bounded(size), random.bounded(size)),
            10 + random.bounded(120), 10 + random.bounded(120));
    }
    painter.setPen(QPen(QColor(40, 40, 40), 2));
    // The hatching and the writing use fixed coordinates that reach down to y = 1900, so they need
    // a picture of about 2000 pixels; in a smaller one they would be cut off.
    for (int x = 100; x < 700; x += 12)
        painter.drawLine(x, 1300, x + 300, 1900);
    QFont font("DejaVu Sans");
    // Set in pixels rather than points, so the height of the writing does not depend on the
    // screen's resolution.
    font.setPixelSize(70);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int line = 0; line < 6; ++line)
        painter.drawText(900, 1200 + line * 120, "Rovana Studio sketch 0123456789");
    return picture;
}

// Smooth shading with noise, like a photograph.
QImage photograph(int width, int height)
{
    QImage picture(width, height, QImage::Format_Grayscale8);
    QRandomGenerator random(11);
    for (int y = 0; y < height; ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // The largest sum is 199 + 54 + 11 = 264 at the bottom right. Without the limit to 255
            // below, the cast to uchar would wrap it to 8, a dark speck in a bright area.
            const int shade = (x * 200 / width + y * 55 / height) + int(random.bounded(12));
            row[x] = uchar(std::min(shade, 255));
        }
    }
    return picture;
}

// Calls the work Runs times and keeps the shortest time, the one least disturbed by other load.
// The work returns nothing here, so a caller has to collect failures in a captured variable.
template <typename Work>
double bestSeconds(Work work)
{
    double best = 1e30;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

// A 4000 x 3000 picture is 12 megapixels, so a best time of 0.1 s gives 120. The clock covers
// creating and releasing the result too.
double megapixelsPerSecond(const Filter& filter, const QImage& picture)
{
    const double seconds = bestSeconds([&] {
        const auto result = filter.apply(&picture);
        if (!result)
            std::fprintf(stderr, "the filter failed\n");
    });
    return picture.width() * double(picture.height()) / 1e6 / seconds;
}
}

int main(int argc, char** argv)
{
    // Has to come before the application object, which picks its platform plugin when it is built.
    // A platform set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    const QImage drawing = scannedDrawing(2000);
    ImageTracer tracer;
    tracer.setImage(&drawing);
    const QString ours = dir.filePath("ours.svg");
    bool traced = true;
    // The call stands before && so that it runs in each repeat, even after a failure, while one
    // failure still leaves traced false.
    const double ourSeconds = bestSeconds([&] { traced = tracer.traceToSvg(ours, 2) && traced; });
    if (!traced) {
        std::fprintf(stderr, "ImageTracer failed\n");
        return 1;
    }

    // Prepares potrace's input outside the clock. The ImageTracer time includes filtering and
    // making the bitmap, the potrace time does not.
    const QImage grey = drawing.convertToFormat(QImage::Format_Grayscale8);
    const auto filtered = Brightness().apply(&grey);
    const PotraceBitmap bitmap = imageToPotraceBitmap(filtered.get());
    const QString bitmapPath = dir.filePath("drawing.pbm");
    const QString theirs = dir.filePath("potrace.svg");
    if (!bitmap || !writePortableBitmap(bitmap.get(), QFile::encodeName(bitmapPath).constData()))
        return 1;
    bool ran = true;
    // This time includes starting the process, reading the bitmap file and writing the SVG.
    const double theirSeconds = bestSeconds([&] {
        QProcess potrace;
        potrace.start("potrace", { "-s", bitmapPath, "-o", theirs });
        // waitForFinished is false when the program cannot be started or takes over two minutes,
        // and the exit code is looked at only after it succeeds. As above, ran comes last so that
        // no repeat is skipped.
        ran = potrace.waitForFinished(120000) && potrace.exitCode() == 0 && ran;
    });
    if (!ran) {
        std::fprintf(stderr, "the potrace program did not run (package potrace)\n");
        return 1;
    }

    std::printf("trace 2000 x 2000 scanned drawing (best of %d)\n", Runs);
    std::printf("  ImageTracer (Brightness, bitmap, library, writer): %8.3f s, %lld bytes\n",
        ourSeconds, QFileInfo(ours).size());
    std::printf("  potrace -s on the portable bitmap:                  %8.3f s, %lld bytes\n",
        theirSeconds, QFileInfo(theirs).size());
    // Below 1 means ImageTracer was faster: 0.5 s against 1 s prints 0.50.
    std::printf("  ratio ImageTracer / potrace:                        %8.2f\n",
        ourSeconds / theirSeconds);

    const QImage photo = photograph(4000, 3000);
    std::printf("filters on 4000 x 3000 grey (best of %d)\n", Runs);
    std::printf("  Brightness:  %8.1f megapixels/s\n", megapixelsPerSecond(Brightness(), photo));
    std::printf("  EdgeDection: %8.1f megapixels/s\n", megapixelsPerSecond(EdgeDection(), photo));
    return 0;
}
