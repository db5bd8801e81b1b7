#pragma once

#include "drawing/gcodecommand.h"
#include "drawing/svgparser.h"

#include <QPointF>
#include <QString>
#include <QTransform>

class Arc;

// Turns the path data of one SVG path into a G-code file of pen moves: a pen-up travel to every
// subpath, pen down, straight lines (cubic curves flattened), a lift before the next travel.
class GcodeGenerator
{
public:
    // The ways of turning a cubic curve into records. The drawing run always flattens; the biarc
    // forms are kept beside it for machines that take arcs.
    enum class CubicForm { Flatten, BiarcLines, BiarcArcs, BiarcLinearized };

    GcodeGenerator() = default;
    virtual ~GcodeGenerator() = default;

    // A non-zero flag makes generate() write an empty file.
    virtual void setFlag(int flag) { m_flag = flag; }
    virtual int flag() const { return m_flag; }

    // pathData: UTF-8 path data; fileName: UTF-8. False for null path data, and for a file that
    // was not written whole (the old one then stays; a pipe or a device there is refused
    // unopened), with failure, when given, set to the file's name and the reason.
    bool generate(const char* pathData, const char* fileName, QTransform transform,
        QString* failure = nullptr);

    SVGParser::CommandList parsePath(const char* pathData) const;
    SVGParser::CommandList transformPath(
        const SVGParser::CommandList& commands, const QTransform& transform) const;
    Gcode::CommandList convert(const SVGParser::CommandList& commands) const;
    // The curve's second derivative bounds the step, so no chord leaves the curve by more than
    // the tolerance.
    std::vector<std::shared_ptr<Gcode::GcodeLineTo>> flattenCubic(float x0, float y0, float x1,
        float y1, float x2, float y2, float x3, float y3, float tolerance) const;
    // The records that follow a cubic curve's comment line in the given form.
    Gcode::CommandList cubicRecords(QPointF p, QPointF c1, QPointF c2, QPointF e,
        CubicForm form) const;
    static std::shared_ptr<Gcode::GcodeArcTo> arcToCommand(const Arc& arc);

    static constexpr CubicForm kCubicForm = CubicForm::Flatten;
    // A curve with coordinates far beyond any canvas would otherwise ask for billions of lines.
    static constexpr int kMaxFlattenSegments = 10000;

private:
    int m_flag = 0;
};
