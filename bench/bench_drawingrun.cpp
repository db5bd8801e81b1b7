// The drawing run's conversion (render, trace, generate, read back) on three canvases of
// 735 x 505, and the trace time of inserting a 1- and a 12-megapixel picture.
#include "core/apppaths.h"
#include "drawing/graphicsview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace {

// Something like a photograph: soft gradients, shapes of every grey and grain.
QImage photoLike(int width, int height)
{
    // The grain loop below casts scan lines to QRgb, which relies on this format's 32 bits per
    // pixel.
    QImage image(width, height, QImage::Format_RGB32);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(230, 220, 200));
    gradient.setColorAt(1, QColor(40, 50, 70));
    QPainter painter(&image);
    painter.fillRect(image.rect(), gradient);
    // The fixed seed draws the same shapes and grain each time, so timings from separate runs
    // compare the same picture.
    QRandomGenerator random(7);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 60; ++i) {
        const int grey = random.bounded(256);
        painter.setBrush(QColor(grey, grey, grey));
        painter.setPen(Qt::NoPen);
        // The horizontal radius lies between 2% and just under 12% of the width, about 15 to 88
        // pixels at a width of 735.
        const double r = (0.02 + 0.1 * random.generateDouble()) * width;
        painter.drawEllipse(QPointF(random.bounded(width), random.bounded(height)), r, r * 0.7);
    }
    // Painting has to end before the loop below edits the pixels directly.
    painter.end();
    // Changes one pixel in nine, every third of every third row, by -20 to 19 grey levels. The
    // bounds keep the result a valid byte: grey 5 with a draw of 0 would be -15 and is stored as
    // 0.
    for (int y = 0; y < height; y += 3) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; x += 3) {
            const int g = qBound(0, qGray(line[x]) + int(random.bounded(40)) - 20, 255);
            line[x] = qRgb(g, g, g);
        }
    }
    return image;
}

double runConversion(GraphicsView& view, int* points)
{
    QElapsedTimer timer;
    timer.start();
    view.convertSceneToPoints();
    // The clock is read before the points are counted, so only the conversion is timed.
    const double ms = timer.nsecsElapsed() / 1e6;
    *points = view.points().size();
    return ms;
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont("DejaVu Sans", 10));
    QTemporaryDir dir;
    // Set before the view is created, so that app folder lookups from then on go to the temporary
    // folder.
    setAppDirOverride(dir.path());

    GraphicsView view;
    view.setFixedSize(735, 505);
    view.show();
    QApplication::processEvents();

    int points = 0;
    double ms = runConversion(view, &points);
    std::printf("conversion empty canvas      %9.1f ms  %7d points\n", ms, points);

    QString page;
    for (int i = 0; i < 24; ++i)
        page += QString("Line %1: the quick brown fox jumps over the lazy dog, twice.\n").arg(i);
    view.addText(page, QFont("DejaVu Sans", 11));
    // items() lists the topmost item first, so this moves the item on top of the scene.
    view.scene()->items().first()->setPos(5, 5);
    ms = runConversion(view, &points);
    std::printf("conversion page of text      %9.1f ms  %7d points\n", ms, points);

    // Removes the text, which would otherwise be converted along with the photograph.
    view.clearScene();
    const QString photo = dir.filePath("photo.png");
    photoLike(735, 505).save(photo);
    view.insertPicture(photo);
    ms = runConversion(view, &points);
    std::printf("conversion traced photograph %9.1f ms  %7d points\n", ms, points);

    // The sizes give 1.0 and 12.0 megapixels. Drawing and saving each picture comes before the
    // timer starts, so the figure covers insertPicture alone, including its reading of the file.
    for (const QSize size : { QSize(1000, 1000), QSize(4000, 3000) }) {
        view.clearScene();
        const QString path = dir.filePath(QString("picture%1.png").arg(size.width()));
        photoLike(size.width(), size.height()).save(path);
        QElapsedTimer timer;
        timer.start();
        view.insertPicture(path);
        std::printf("insert %4.1f MP picture       %9.1f ms\n",
            size.width() * size.height() / 1e6, timer.nsecsElapsed() / 1e6);
    }
    return 0;
}
