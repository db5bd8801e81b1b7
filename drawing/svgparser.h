#pragma once

#include <QByteArray>

#include <iosfwd>
#include <memory>
#include <vector>

// Path data of an SVG path element ("d" attribute) as a list of commands, and its conversion
// to absolute coordinates.
namespace SVGParser {

class SVGCommand
{
public:
    SVGCommand(float x, float y, bool absolute) : x(x), y(y), absolute(absolute) {}
    virtual ~SVGCommand() = default;

    virtual QByteArray toString() const = 0;
    virtual int type() const = 0;
    virtual QByteArray describe() const = 0;

    float x;
    float y;
    bool absolute;

protected:
    // The even code of the command's row for a relative command, the odd one for an absolute.
    int typeFor(int relativeCode) const { return absolute ? relativeCode + 1 : relativeCode; }
    char letter(char upper) const { return absolute ? upper : char(upper - 'A' + 'a'); }
    const char* mode() const { return absolute ? "absolute" : "relative"; }
};

// Commands are shared: toAbsolute() places absolute input commands into its result as they are.
using CommandPtr = std::shared_ptr<SVGCommand>;
using CommandList = std::vector<CommandPtr>;

class SVGMoveTo : public SVGCommand
{
public:
    SVGMoveTo(float x, float y, bool absolute) : SVGCommand(x, y, absolute) {}
    QByteArray toString() const override;
    int type() const override { return typeFor(0); }
    QByteArray describe() const override;
};

class SVGLineTo : public SVGCommand
{
public:
    SVGLineTo(float x, float y, bool absolute) : SVGCommand(x, y, absolute) {}
    QByteArray toString() const override;
    int type() const override { return typeFor(2); }
    QByteArray describe() const override;
};

class SVGHLineTo : public SVGCommand
{
public:
    SVGHLineTo(float x, bool absolute) : SVGCommand(x, 0, absolute) {}
    QByteArray toString() const override;
    int type() const override { return typeFor(4); }
    QByteArray describe() const override;
};

class SVGVLineTo : public SVGCommand
{
public:
    SVGVLineTo(float y, bool absolute) : SVGCommand(0, y, absolute) {}
    QByteArray toString() const override;
    int type() const override { return typeFor(6); }
    QByteArray describe() const override;
};

class SVGQuadraticCurveTo : public SVGCommand
{
public:
    SVGQuadraticCurveTo(float x1, float y1, float x, float y, bool absolute)
        : SVGCommand(x, y, absolute), x1(x1), y1(y1) {}
    QByteArray toString() const override;
    int type() const override { return typeFor(8); }
    QByteArray describe() const override;

    float x1;
    float y1;
};

class SVGCubicCurveTo : public SVGCommand
{
public:
    SVGCubicCurveTo(float x1, float y1, float x2, float y2, float x, float y, bool absolute)
        : SVGCommand(x, y, absolute), x1(x1), y1(y1), x2(x2), y2(y2) {}
    QByteArray toString() const override;
    int type() const override { return typeFor(10); }
    QByteArray describe() const override;

    float x1;
    float y1;
    float x2;
    float y2;
};

class SVGSmoothCubicCurveTo : public SVGCommand
{
public:
    SVGSmoothCubicCurveTo(float x2, float y2, float x, float y, bool absolute)
        : SVGCommand(x, y, absolute), x2(x2), y2(y2) {}
    QByteArray toString() const override;
    int type() const override { return typeFor(12); }
    QByteArray describe() const override;

    float x2;
    float y2;
};

class SVGSmoothQuadraticCurveTo : public SVGCommand
{
public:
    SVGSmoothQuadraticCurveTo(float x, float y, bool absolute) : SVGCommand(x, y, absolute) {}
    QByteArray toString() const override;
    int type() const override { return typeFor(14); }
    QByteArray describe() const override;
};

class SVGArcTo : public SVGCommand
{
public:
    SVGArcTo(float rx, float ry, float rotation, bool largeArc, bool sweep, float x, float y,
        bool absolute)
        : SVGCommand(x, y, absolute), rx(rx), ry(ry), rotation(rotation), largeArc(largeArc),
          sweep(sweep) {}
    QByteArray toString() const override;
    int type() const override { return typeFor(16); }
    QByteArray describe() const override;

    float rx;
    float ry;
    float rotation;
    bool largeArc;
    bool sweep;
};

class SVGClosePath : public SVGCommand
{
public:
    explicit SVGClosePath(bool absolute) : SVGCommand(0, 0, absolute) {}
    QByteArray toString() const override;
    int type() const override { return 18; }
    QByteArray describe() const override { return "Close path"; }
};

// Type code of a command letter: uppercase the odd (absolute) code, lowercase the even one,
// "Z" and "z" both 18, anything else -1.
int commandType(char c);
// Numbers one command of the type consumes; 0 for 18 and for unknown codes.
int argumentCount(int type);
bool isAbsolute(int type);
CommandList makeCommands(int type, const std::vector<float>& numbers);
// Reads to the end of the data or to the first character that is no letter, separator or number.
CommandList parse(std::istream& in);
CommandList toAbsolute(const CommandList& commands);
// The list as it is, the same command objects.
CommandList identity(const CommandList& commands);
// The contract of toAbsolute(), reached another way: each relative command's numbers are offset
// by the current point and rebuilt as the absolute command of its letter.
CommandList absolutize(const CommandList& commands);

std::ostream& operator<<(std::ostream& out, const SVGCommand& command);
std::ostream& operator<<(std::ostream& out, const CommandList& commands);

} // namespace SVGParser
