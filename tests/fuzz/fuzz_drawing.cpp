// The drawing page's files: drawing files and nc programs read as strokes, and the traced SVG
// that the drawing run reads back, generates G-code from and loads as its points.
#include "tests/fuzz/fuzzharness.h"

#include "drawing/gcodegenerator.h"
#include "drawing/graphicsview.h"

#include <QFile>
#include <QTransform>

#include <cmath>

namespace {

// Three harness functions run fuzz bytes through one GraphicsView and return false with a reason
// in failure when a check breaks. Each first writes its input to a file in the fuzz data folder,
// then has the view read it. The view is built on first use and kept, so any state a load does not
// reset carries over to the next input.
GraphicsView& canvas()
{
    fuzzAppDir();
    static GraphicsView* view = nullptr;
    if (!view) {
        view = new GraphicsView();
        view->resize(800, 600);
        view->show();
        // Clearing the pointer makes a later canvas() call build a new view instead of returning
        // the deleted one.
        atFuzzStop([] {
            delete view;
            view = nullptr;
        });
    }
    return *view;
}

// A refused index below sampleCount() fails with the same message as a NaN or infinity; a view
// without samples passes.
bool finiteSamples(const GraphicsView& view, QString& failure)
{
    QPointF p;
    for (int i = 0; i < view.sampleCount(); ++i)
        if (!view.sampleAt(i, p) || !std::isfinite(p.x()) || !std::isfinite(p.y())) {
            failure = QStringLiteral("stroke sample %1 is not finite").arg(i);
            return false;
        }
    return true;
}

}

bool fuzzDrawingFile(const QByteArray& input, QString& failure)
{
    GraphicsView& view = canvas();
    view.loadDrawing(writeFuzzFile(QStringLiteral("data/fuzz.txt"), input));
    if (!finiteSamples(view, failure))
        return false;
    // Strokes saved and read back are saved the same again.
    const QString once = fuzzAppDir() + QStringLiteral("/data/once.txt");
    const QString twice = fuzzAppDir() + QStringLiteral("/data/twice.txt");
    // The first save is the baseline, since the input itself may be malformed or laid out
    // differently.
    view.saveDrawing(once);
    view.loadDrawing(once);
    view.saveDrawing(twice);
    if (readFuzzFile(once) != readFuzzFile(twice)) {
        failure = QStringLiteral("saved \"%1\", read back and saved \"%2\"")
                      .arg(QString::fromLatin1(readFuzzFile(once).left(2000)),
                          QString::fromLatin1(readFuzzFile(twice).left(2000)));
        return false;
    }
    return true;
}

bool fuzzNcProgram(const QByteArray& input, QString& failure)
{
    GraphicsView& view = canvas();
    view.loadNcProgram(writeFuzzFile(QStringLiteral("data/fuzz.nc"), input));
    return finiteSamples(view, failure);
}

bool fuzzTracedSvg(const QByteArray& input, QString& failure)
{
    GraphicsView& view = canvas();
    QFile svg(writeFuzzFile(QStringLiteral("data/fuzz.svg"), input));
    if (!svg.open(QIODevice::ReadOnly | QIODevice::Text)) {
        failure = QStringLiteral("the SVG file was not written");
        return false;
    }
    const QString gcode = fuzzAppDir() + QStringLiteral("/data/fuzz.gcode");
    // Without this, a generate() that writes nothing would leave the previous input's G-code to be
    // loaded.
    QFile::remove(gcode);
    GcodeGenerator generator;
    generator.setFlag(0);
    // Both char pointers belong to temporaries that live only until this statement ends.
    generator.generate(
        GraphicsView::tracedPathData(svg).constData(), gcode.toUtf8().constData(), QTransform());
    if (!view.loadGcodePoints(gcode)) {
        failure = QStringLiteral("the generated G-code file does not load");
        return false;
    }
    // A program that yields no points passes.
    for (const DrawPoint& p : view.points())
        if (!std::isfinite(p.targetX) || !std::isfinite(p.targetY) || !std::isfinite(p.targetZ)) {
            failure = QStringLiteral("run point \"%1\" is not finite").arg(p.qstrLine.trimmed());
            return false;
        }
    return true;
}
