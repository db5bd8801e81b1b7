#pragma once

#include <QByteArray>

#include <iosfwd>
#include <memory>
#include <vector>

// One record per G-code line of a drawing run's file.
namespace Gcode {

class GcodeCommand
{
public:
    GcodeCommand(float x, float y, float z) : x(x), y(y), z(z) {}
    virtual ~GcodeCommand() = default;

    virtual QByteArray describe() const = 0;
    // The line without its line end.
    virtual QByteArray toGcode() const = 0;
    virtual int type() const = 0;

    float x;
    float y;
    float z; // pen height: 5 up, 0 down
};

using CommandPtr = std::shared_ptr<GcodeCommand>;
using CommandList = std::vector<CommandPtr>;

class GcodeLineTo : public GcodeCommand
{
public:
    GcodeLineTo(float x, float y, float z) : GcodeCommand(x, y, z) {}
    QByteArray describe() const override;
    QByteArray toGcode() const override;
    int type() const override { return 0; }
};

class GcodeArcTo : public GcodeCommand
{
public:
    GcodeArcTo(float centerX, float centerY, float startX, float startY, bool isCw, float x, float y,
        float z)
        : GcodeCommand(x, y, z), centerX(centerX), centerY(centerY), startX(startX),
          startY(startY), isCw(isCw) {}
    QByteArray describe() const override;
    // "G03" clockwise on the screen (y down), "G02" otherwise; I and J from the start point.
    QByteArray toGcode() const override;
    int type() const override { return 1; }

    float centerX;
    float centerY;
    float startX;
    float startY;
    bool isCw;
};

class GcodeMoveTo : public GcodeCommand
{
public:
    GcodeMoveTo(float x, float y, float z) : GcodeCommand(x, y, z) {}
    QByteArray describe() const override;
    QByteArray toGcode() const override;
    int type() const override { return 2; }
};

class GcodeComment : public GcodeCommand
{
public:
    explicit GcodeComment(const QByteArray& text) : GcodeCommand(0, 0, 0), text(text) {}
    QByteArray describe() const override { return toGcode(); }
    QByteArray toGcode() const override { return '(' + text + ')'; }
    int type() const override { return 3; }

    QByteArray text;
};

// How far a chord of a linearized arc may lie from the arc.
constexpr float kArcChordTolerance = 0.1f;

// The arc as chords that stay within 0.1 of it; the last one ends exactly at the arc's end.
std::vector<std::shared_ptr<GcodeLineTo>> linearizeArc(const GcodeArcTo& arc);

std::ostream& operator<<(std::ostream& out, const GcodeCommand& command);
std::ostream& operator<<(std::ostream& out, const CommandList& commands);

} // namespace Gcode
