#include "drawing/gcodegenerator.h"

#include "core/checkedsave.h"
#include "drawing/biarc.h"

#include <QDebug>
#include <QFileInfo>
#include <QString>

#include <cmath>
#include <sstream>

namespace {

bool isFinitePoint(float x, float y)
{
    return std::isfinite(x) && std::isfinite(y);
}

void mapPoint(const QTransform& transform, float& x, float& y)
{
    const QPointF p = transform.map(QPointF(x, y));
    x = float(p.x());
    y = float(p.y());
}

} // namespace

bool GcodeGenerator::generate(
    const char* pathData, const char* fileName, QTransform transform, QString* failure)
{
    if (!pathData)
        return false;
    const SVGParser::CommandList absolute = parsePath(pathData);
    const SVGParser::CommandList mapped = transformPath(absolute, transform);
    qDebug() << "transform path has  end";
    const Gcode::CommandList records = convert(mapped);
    qDebug() << "convert end";

    CheckedSave file(QString::fromUtf8(fileName ? fileName : ""));
    // The run's file may sit in a folder where no temporary file can be made beside it.
    file.setDirectWriteFallback(true);
    // Through the gate, before the fallback could open a pipe (and wait on it) or the temporary
    // file be renamed over a pipe or a device node.
    file.open(QIODevice::WriteOnly | QIODevice::Text);
    // After a failure the writes are dropped and the commit refuses.
    auto writeLine
        = [&file](const Gcode::GcodeCommand& record) { file.write(record.toGcode() + '\n'); };
    if (m_flag == 0) {
        for (size_t i = 0; i < records.size() && file.isOpen(); ++i) {
            Gcode::GcodeCommand& record = *records[i];
            if (record.type() == 2) {
                record.z = 5;
                writeLine(record);
                record.z = 0;
                writeLine(record);
            } else if (record.type() == 0) {
                writeLine(record);
                if (i + 1 < records.size() && records[i + 1]->type() == 2) {
                    record.z = 5;
                    writeLine(record);
                }
            } else {
                writeLine(record);
            }
        }
    }
    if (file.commit())
        return true;
    if (failure)
        *failure = file.failureLine(QFileInfo(file.fileName()).fileName());
    return false;
}

SVGParser::CommandList GcodeGenerator::parsePath(const char* pathData) const
{
    std::istringstream in{ std::string(pathData) };
    return SVGParser::toAbsolute(SVGParser::parse(in));
}

SVGParser::CommandList GcodeGenerator::transformPath(
    const SVGParser::CommandList& commands, const QTransform& transform) const
{
    qDebug() << "transfrom" << transform;
    SVGParser::CommandList result;
    for (const SVGParser::CommandPtr& command : commands) {
        const int type = command->type();
        if (type != 1 && type != 3 && type != 11)
            continue;
        float x = command->x;
        float y = command->y;
        mapPoint(transform, x, y);
        // A point beyond single precision (relative steps that overflow) cannot be drawn;
        // writing it would put "inf" into the file.
        bool finite = isFinitePoint(x, y);
        if (type == 1) {
            if (finite)
                result.push_back(std::make_shared<SVGParser::SVGMoveTo>(x, y, true));
        } else if (type == 3) {
            if (finite)
                result.push_back(std::make_shared<SVGParser::SVGLineTo>(x, y, true));
        } else {
            const auto& c = static_cast<const SVGParser::SVGCubicCurveTo&>(*command);
            float x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
            mapPoint(transform, x1, y1);
            mapPoint(transform, x2, y2);
            finite = finite && isFinitePoint(x1, y1) && isFinitePoint(x2, y2);
            if (finite)
                result.push_back(
                    std::make_shared<SVGParser::SVGCubicCurveTo>(x1, y1, x2, y2, x, y, true));
        }
    }
    return result;
}

Gcode::CommandList GcodeGenerator::convert(const SVGParser::CommandList& commands) const
{
    Gcode::CommandList records;
    QPointF p(0, 0);
    for (const SVGParser::CommandPtr& command : commands) {
        switch (command->type()) {
        case 1:
            records.push_back(std::make_shared<Gcode::GcodeMoveTo>(command->x, command->y, 0));
            p = QPointF(command->x, command->y);
            break;
        case 3:
            records.push_back(std::make_shared<Gcode::GcodeLineTo>(command->x, command->y, 0));
            p = QPointF(command->x, command->y);
            break;
        case 11: {
            const auto& c = static_cast<const SVGParser::SVGCubicCurveTo&>(*command);
            const QPointF c1(c.x1, c.y1);
            const QPointF c2(c.x2, c.y2);
            const QPointF e(c.x, c.y);
            records.push_back(
                std::make_shared<Gcode::GcodeComment>(Bezier(p, c1, c2, e).describe()));
            const Gcode::CommandList lines = cubicRecords(p, c1, c2, e, kCubicForm);
            records.insert(records.end(), lines.begin(), lines.end());
            p = e;
            break;
        }
        default:
            break;
        }
    }
    return records;
}

std::vector<std::shared_ptr<Gcode::GcodeLineTo>> GcodeGenerator::flattenCubic(float x0, float y0,
    float x1, float y1, float x2, float y2, float x3, float y3, float tolerance) const
{
    const float ax = x0 - 2 * x1 + x2;
    const float ay = y0 - 2 * y1 + y2;
    const float bx = x1 - 2 * x2 + x3;
    const float by = y1 - 2 * y2 + y3;
    const float d1 = ax * ax + ay * ay;
    const float d2 = bx * bx + by * by;
    const float dd = 6 * std::sqrt(std::max(d1, d2));
    float step = 1;
    if (dd >= 8 * tolerance)
        step = std::sqrt(8 * tolerance / dd);
    // Also catches a step of 0 from an overflowing dd, which would never reach the end.
    if (!(step >= 1.0f / kMaxFlattenSegments))
        step = 1.0f / kMaxFlattenSegments;

    std::vector<std::shared_ptr<Gcode::GcodeLineTo>> lines;
    for (float t = step; t < 1; t += step) {
        const float u = 1 - t;
        // Weights in double: control points near the float limit would overflow in the
        // products although every point of the curve lies within their hull.
        const double w0 = double(u) * u * u;
        const double w1 = 3.0 * u * u * t;
        const double w2 = 3.0 * u * t * t;
        const double w3 = double(t) * t * t;
        lines.push_back(std::make_shared<Gcode::GcodeLineTo>(
            float(x0 * w0 + x1 * w1 + x2 * w2 + x3 * w3),
            float(y0 * w0 + y1 * w1 + y2 * w2 + y3 * w3), 0));
    }
    lines.push_back(std::make_shared<Gcode::GcodeLineTo>(x3, y3, 0));
    return lines;
}

Gcode::CommandList GcodeGenerator::cubicRecords(
    QPointF p, QPointF c1, QPointF c2, QPointF e, CubicForm form) const
{
    Gcode::CommandList records;
    if (form == CubicForm::Flatten) {
        const auto lines = flattenCubic(float(p.x()), float(p.y()), float(c1.x()), float(c1.y()),
            float(c2.x()), float(c2.y()), float(e.x()), float(e.y()), 0.01f);
        // The flattened records belong to nobody else, so they are taken over rather than copied.
        records.assign(lines.begin(), lines.end());
        return records;
    }

    const std::vector<Biarc> biarcs = BiarcApproximator().approximate(Bezier(p, c1, c2, e), 0.5f, 0.1f);
    auto addLine = [&records](QPointF to) {
        records.push_back(std::make_shared<Gcode::GcodeLineTo>(float(to.x()), float(to.y()), 0));
    };
    for (const Biarc& b : biarcs) {
        if (form == CubicForm::BiarcLines) {
            addLine(b.a1.p1);
            addLine(b.a1.p2);
            addLine(b.a2.p2);
            continue;
        }
        for (const Arc& arc : { b.a1, b.a2 }) {
            // A straight fallback has no circle to write. Nor has an arc that lies within the
            // chord tolerance of its chord: its record would give the centre of a huge circle
            // from which float rounding cannot tell the way round, so it may become a whole
            // turn of that circle.
            const double sagitta = arc.radius * (1 - std::cos(std::fabs(arc.sweepAngle) / 2.0));
            if (arc.isStraight || (std::fabs(arc.sweepAngle) < 3.14159 && sagitta <= Gcode::kArcChordTolerance)) {
                addLine(arc.p2);
                continue;
            }
            const auto record = arcToCommand(arc);
            if (form == CubicForm::BiarcArcs) {
                records.push_back(record);
            } else {
                for (const auto& line : Gcode::linearizeArc(*record))
                    records.push_back(line);
            }
        }
    }
    return records;
}

std::shared_ptr<Gcode::GcodeArcTo> GcodeGenerator::arcToCommand(const Arc& arc)
{
    return std::make_shared<Gcode::GcodeArcTo>(float(arc.center.x()), float(arc.center.y()),
        float(arc.p1.x()), float(arc.p1.y()), arc.clockwise, float(arc.p2.x()), float(arc.p2.y()),
        0);
}
