// Parses and turns into G-code a megabyte of traced path data made from random outlines (closed
// runs of relative cubic curves and lines, as the tracer writes them): lines written, time and
// lines per second.
#include "drawing/gcodegenerator.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <sstream>

namespace {

// Swallows Qt's log messages, so that writing them to the console does not count in the timings.
void silent(QtMsgType, const QMessageLogContext&, const QString&) {}

QByteArray tracedData(qsizetype bytes)
{
    QRandomGenerator rng(18);
    QByteArray data;
    // Both ends are included: for a range of 20, bounded(41) gives 0 to 40, which becomes -20 to
    // 20.
    auto coordinate = [&](int range) { return QByteArray::number(rng.bounded(2 * range + 1) - range); };
    // The size is checked only between outlines, so the data ends with a closed one and runs
    // slightly past the requested size.
    while (data.size() < bytes) {
        data += "M" + QByteArray::number(rng.bounded(1000)) + " " + QByteArray::number(rng.bounded(800));
        const int pieces = 4 + rng.bounded(40);
        for (int i = 0; i < pieces; ++i) {
            // Zero comes up one time in three, so about two thirds of the pieces are curves.
            if (rng.bounded(3)) {
                data += "c";
                // Spaces go between the six numbers only; the next command letter ends the last
                // one.
                for (int k = 0; k < 6; ++k)
                    data += coordinate(20) + (k < 5 ? " " : "");
            } else {
                data += "l" + coordinate(15) + " " + coordinate(15);
            }
        }
        data += "z";
    }
    return data;
}

} // namespace

int main()
{
    qInstallMessageHandler(silent);
    const QByteArray data = tracedData(1 << 20);
    QTemporaryDir dir;
    const QByteArray file = dir.filePath("bench.gcode").toUtf8();

    QElapsedTimer timer;
    timer.start();
    // Copying the data into the stream is part of the parse time.
    std::istringstream in(data.toStdString());
    const SVGParser::CommandList absolute = SVGParser::toAbsolute(SVGParser::parse(in));
    const double parseMs = timer.nsecsElapsed() / 1e6;

    timer.restart();
    GcodeGenerator generator;
    // The generator gets the raw text, not the list parsed above, and an identity transform, which
    // leaves coordinates as they are.
    generator.generate(data.constData(), file.constData(), QTransform());
    const double generateMs = timer.nsecsElapsed() / 1e6;

    QFile out(QString::fromUtf8(file));
    out.open(QIODevice::ReadOnly);
    // Counted after the clock was read. A file that is missing or empty gives 0 and so exit code
    // 1.
    const qint64 lines = out.readAll().count('\n');
    std::printf("path data:       %lld bytes, %zu commands\n", static_cast<long long>(data.size()),
        absolute.size());
    std::printf("parse+absolute:  %.1f ms\n", parseMs);
    std::printf("generate (file): %.1f ms, %lld lines written, %.0f lines/s\n", generateMs,
        static_cast<long long>(lines), lines / (generateMs / 1000));
    return lines > 0 ? 0 : 1;
}
