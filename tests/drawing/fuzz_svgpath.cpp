// libFuzzer harness: arbitrary bytes as path data through the parser, the conversion to absolute
// commands and the generator; every written line must have one of the file's five forms and no
// "nan" or "inf". The biarc forms run on the first curves too.
#include "drawing/gcodegenerator.h"
#include "gcodelines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTransform>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void silent(QtMsgType, const QMessageLogContext&, const QString&) {}

void fail(const char* what, const QByteArray& line)
{
    std::fprintf(stderr, "%s: \"%s\"\n", what, line.constData());
    std::abort();
}

void checkLine(const QByteArray& line)
{
    if (line.contains("nan") || line.contains("inf"))
        fail("non-finite number", line);
}

bool withinDrawingSize(std::initializer_list<double> values)
{
    for (double v : values)
        if (!(std::fabs(v) <= 1e4))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // In memory where possible: the generator syncs the file to disk at every run.
    static QTemporaryDir dir(QFileInfo("/dev/shm").isWritable() ? "/dev/shm/fuzz-svgpath-XXXXXX"
                                                               : QDir::tempPath() + "/fuzz-svgpath-XXXXXX");
    static const QByteArray file = dir.filePath("fuzz.gcode").toUtf8();
    static const bool once = (qInstallMessageHandler(silent), true);
    (void)once;

    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    const SVGParser::CommandList commands = SVGParser::parse(in);
    const SVGParser::CommandList absolute = SVGParser::toAbsolute(commands);
    for (const SVGParser::CommandPtr& c : absolute) {
        c->toString();
        c->describe();
    }

    GcodeGenerator generator;
    if (!generator.generate(text.c_str(), file.constData(), QTransform()))
        fail("generate refused path data", QByteArray());
    QFile out(QString::fromUtf8(file));
    if (!out.open(QIODevice::ReadOnly))
        fail("no file written", QByteArray());
    for (const QByteArray& line : out.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        if (!isDrawingGcodeLine(line))
            fail("line of no known form", line);
        checkLine(line);
    }

    int curves = 0;
    QPointF p;
    for (const SVGParser::CommandPtr& c : generator.transformPath(absolute, QTransform())) {
        const auto* b = c->type() == 11 ? static_cast<const SVGParser::SVGCubicCurveTo*>(c.get()) : nullptr;
        // Past drawing sizes the lines grow with the curve by design (the unit tests cover
        // such curves); here they would only slow the search down.
        if (b && curves++ < 2 && withinDrawingSize({ p.x(), p.y(), b->x1, b->y1, b->x2, b->y2, b->x, b->y })) {
            for (auto form : { GcodeGenerator::CubicForm::BiarcArcs,
                     GcodeGenerator::CubicForm::BiarcLinearized }) {
                for (const Gcode::CommandPtr& r : generator.cubicRecords(
                         p, QPointF(b->x1, b->y1), QPointF(b->x2, b->y2), QPointF(b->x, b->y), form))
                    checkLine(r->toGcode());
            }
        }
        p = QPointF(c->x, c->y);
    }
    return 0;
}
