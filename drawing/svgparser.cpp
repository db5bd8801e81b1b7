/*
 * Reads SVG path data into command objects, rewrites relative commands as absolute ones and writes
 * them out as text again. A numeric type code ties the steps together: even for relative, odd for
 * absolute, and 18 for a close path in either case. The parser gathers the numbers behind a letter
 * and has them cut into commands when the next letter or the end arrives. Both conversions walk
 * the list once, carrying a current point that starts at 0,0. Their results share some command
 * objects with the input, so changing such a command shows in both lists.
 */
#include "drawing/svgparser.h"

#include "drawing/classicstream.h"

#include <cmath>
#include <istream>
#include <locale>

namespace SVGParser {

namespace {

// Relative and absolute codes of the command rows, indexed by the uppercase letter.
int rowCode(char upper)
{
    // The codes go up in twos to leave the odd number after each for the absolute form.
    switch (upper) {
    case 'M': return 0;
    case 'L': return 2;
    case 'H': return 4;
    case 'V': return 6;
    case 'Q': return 8;
    case 'C': return 10;
    case 'S': return 12;
    case 'T': return 14;
    case 'A': return 16;
    case 'Z': return 18;
    default: return -1;
    }
}

// An arc flag is set exactly when the number cut towards zero is 1.
bool arcFlag(float v)
{
    // So 1.9 counts as set, while 0.9, 2 and -1 do not.
    return std::trunc(v) == 1.0f;
}

// The comma is treated like white space, so commas and blanks may be mixed or repeated between
// numbers.
bool isSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ',';
}

} // namespace

// The case of the letter carries the mode. The letter also marks where a command begins, so the
// texts of several commands can be joined without a separator.
QByteArray SVGMoveTo::toString() const
{
    ClassicStream s;
    s << letter('M') << x << ',' << y;
    return s.bytes();
}

// Text for people, with the pair joined by an x; it is not path data that parse could read back.
QByteArray SVGMoveTo::describe() const
{
    ClassicStream s;
    s << "Move to (" << mode() << ") to " << x << 'x' << y;
    return s.bytes();
}

QByteArray SVGLineTo::toString() const
{
    ClassicStream s;
    s << letter('L') << x << ',' << y;
    return s.bytes();
}

QByteArray SVGLineTo::describe() const
{
    ClassicStream s;
    s << "Line to (" << mode() << ") " << x << 'x' << y;
    return s.bytes();
}

// Only x is written: y is a filler 0 set by the constructor, and this command takes a single
// number.
QByteArray SVGHLineTo::toString() const
{
    ClassicStream s;
    s << letter('H') << x;
    return s.bytes();
}

QByteArray SVGHLineTo::describe() const
{
    ClassicStream s;
    s << "Horizontal Line (" << mode() << ") " << x << "px";
    return s.bytes();
}

// Here x is the filler 0, so only y is written.
QByteArray SVGVLineTo::toString() const
{
    ClassicStream s;
    s << letter('V') << y;
    return s.bytes();
}

QByteArray SVGVLineTo::describe() const
{
    ClassicStream s;
    s << "Vertical Line (" << mode() << ") " << y << "px";
    return s.bytes();
}

// The control point comes before the end point, the order in which makeCommands takes the numbers.
QByteArray SVGQuadraticCurveTo::toString() const
{
    ClassicStream s;
    s << letter('Q') << x1 << ',' << y1 << ' ' << x << ',' << y;
    return s.bytes();
}

QByteArray SVGQuadraticCurveTo::describe() const
{
    ClassicStream s;
    s << "quadratic curve (" << mode() << ") control QPointF: " << x1 << ',' << y1 << " to " << x
      << 'x' << y;
    return s.bytes();
}

QByteArray SVGCubicCurveTo::toString() const
{
    ClassicStream s;
    s << letter('C') << x1 << ',' << y1 << ' ' << x2 << ',' << y2 << ' ' << x << ',' << y;
    return s.bytes();
}

QByteArray SVGCubicCurveTo::describe() const
{
    ClassicStream s;
    s << "Cubic Curve (" << mode() << ") control points: " << x1 << ',' << y1 << ' ' << x2 << ','
      << y2 << " to " << x << 'x' << y;
    return s.bytes();
}

// There is one control point, the second; SVG derives the first from the command before it.
QByteArray SVGSmoothCubicCurveTo::toString() const
{
    ClassicStream s;
    s << letter('S') << x2 << ',' << y2 << ' ' << x << ',' << y;
    return s.bytes();
}

QByteArray SVGSmoothCubicCurveTo::describe() const
{
    ClassicStream s;
    s << "Smooth cubic curve to (" << mode() << ") control QPointF: " << x2 << ',' << y2 << " to "
      << x << 'x' << y;
    return s.bytes();
}

// SVG derives the control point from the preceding command, so the end point is all there is to
// write.
QByteArray SVGSmoothQuadraticCurveTo::toString() const
{
    ClassicStream s;
    s << letter('T') << x << ',' << y;
    return s.bytes();
}

QByteArray SVGSmoothQuadraticCurveTo::describe() const
{
    ClassicStream s;
    s << "Smooth quadratic curve (" << mode() << ") to " << x << 'x' << y;
    return s.bytes();
}

// The numbers stand in the order makeCommands reads them: radii, rotation, the two flags, then the
// end point.
QByteArray SVGArcTo::toString() const
{
    ClassicStream s;
    s << letter('A') << rx << ',' << ry << ' ' << rotation << ' ' << largeArc << ',' << sweep << ' '
      << x << ',' << y;
    return s.bytes();
}

QByteArray SVGArcTo::describe() const
{
    ClassicStream s;
    s << "Arc (" << mode() << "x-radii: " << rx << " y-radii: " << ry << " x-rotation: " << rotation
      << " large-arc: " << largeArc << " sweep: " << sweep << " to: " << x << 'x' << y;
    return s.bytes();
}

// makeCommands builds close paths as relative, so a parsed "Z" is written as "z", which means the
// same in SVG.
QByteArray SVGClosePath::toString() const
{
    return QByteArray(1, letter('Z'));
}

int commandType(char c)
{
    if (c >= 'A' && c <= 'Z') {
        const int code = rowCode(c);
        // Close path has no absolute form, and an unknown letter must stay -1 instead of becoming
        // 0, the code of a relative move. For example "L" gives 3 and "l" gives 2.
        return code == 18 || code < 0 ? code : code + 1;
    }
    if (c >= 'a' && c <= 'z')
        return rowCode(char(c - 'a' + 'A'));
    return -1;
}

int argumentCount(int type)
{
    // The counts decide how makeCommands cuts up a run of numbers, so they must match the indexes
    // it uses for each type.
    switch (type) {
    case 0: case 1: case 2: case 3: return 2;
    case 4: case 5: case 6: case 7: return 1;
    case 8: case 9: return 4;
    case 10: case 11: return 6;
    case 12: case 13: return 4;
    case 14: case 15: return 2;
    case 16: case 17: return 7;
    default: return 0;
    }
}

bool isAbsolute(int type)
{
    // Meant for real codes: -1 would pass as absolute, but makeCommands has already returned by
    // then, as its argument count is 0.
    return type != 18 && type % 2 != 0;
}

CommandList makeCommands(int type, const std::vector<float>& n)
{
    CommandList result;
    // Handled before the count check, which would otherwise drop it because it takes no numbers.
    // Numbers that follow a close path are ignored.
    if (type == 18) {
        result.push_back(std::make_shared<SVGClosePath>(false));
        return result;
    }
    const int k = argumentCount(type);
    if (k == 0)
        return result;
    // Read once before the loop. When a move turns into a line, the code goes from 0 to 2 or from
    // 1 to 3, which keeps both the mode and the two numbers per group.
    const bool abs = isAbsolute(type);
    // Whole division drops an incomplete last group: five numbers after "L" make two lines, and a
    // letter without numbers makes no command.
    const size_t groups = n.size() / size_t(k);
    for (size_t g = 0; g < groups; ++g) {
        const float* v = n.data() + g * size_t(k);
        switch (type) {
        case 0: case 1:
            result.push_back(std::make_shared<SVGMoveTo>(v[0], v[1], abs));
            // Further pairs of a move are lines.
            type += 2;
            break;
        case 2: case 3:
            result.push_back(std::make_shared<SVGLineTo>(v[0], v[1], abs));
            break;
        case 4: case 5:
            result.push_back(std::make_shared<SVGHLineTo>(v[0], abs));
            break;
        case 6: case 7:
            result.push_back(std::make_shared<SVGVLineTo>(v[0], abs));
            break;
        case 8: case 9:
            result.push_back(std::make_shared<SVGQuadraticCurveTo>(v[0], v[1], v[2], v[3], abs));
            break;
        case 10: case 11:
            result.push_back(
                std::make_shared<SVGCubicCurveTo>(v[0], v[1], v[2], v[3], v[4], v[5], abs));
            break;
        case 12: case 13:
            result.push_back(std::make_shared<SVGSmoothCubicCurveTo>(v[0], v[1], v[2], v[3], abs));
            break;
        case 14: case 15:
            result.push_back(std::make_shared<SVGSmoothQuadraticCurveTo>(v[0], v[1], abs));
            break;
        case 16: case 17:
            result.push_back(std::make_shared<SVGArcTo>(
                v[0], v[1], v[2], arcFlag(v[3]), arcFlag(v[4]), v[5], v[6], abs));
            break;
        }
    }
    return result;
}

CommandList parse(std::istream& in)
{
    // The caller's stream may carry any locale; numbers are read with a point regardless.
    const std::locale previous = in.imbue(std::locale::classic());
    CommandList result;
    // With -1 the first flush produces nothing, so numbers standing before the first letter are
    // discarded.
    int pending = -1;
    std::vector<float> numbers;
    // Runs when a new letter arrives and once after the loop, because a command is complete only
    // when what follows it is known.
    auto flush = [&] {
        CommandList made = makeCommands(pending, numbers);
        result.insert(result.end(), made.begin(), made.end());
    };
    char c;
    while (in.get(c)) {
        const int type = commandType(c);
        if (type != -1) {
            flush();
            pending = type;
            numbers.clear();
        } else if (!isSeparator(c)) {
            // The character just read is the start of a number and has to be seen again by the
            // extraction. No separator is needed before a sign, so "10-5" gives 10 and -5.
            in.unget();
            float v;
            // A number that does not fit a float fails extraction and ends the data, like any
            // other unreadable character.
            if (!(in >> v))
                break;
            numbers.push_back(v);
        }
    }
    // Also reached after an unreadable character, so the complete groups read before it are kept.
    flush();
    // Reading ends at the end of the data or on a failure, and either leaves error flags set. They
    // are cleared, so the caller cannot tell from the stream which one it was.
    in.clear();
    in.imbue(previous);
    return result;
}

CommandList toAbsolute(const CommandList& commands)
{
    CommandList result;
    result.reserve(commands.size());
    // Starting at 0,0 makes a relative first move act like an absolute one. For "m10,10 l5,0 h5"
    // the results are a move to 10,10, a line to 15,10 and a horizontal line to 20.
    float cx = 0;
    float cy = 0;
    for (const CommandPtr& command : commands) {
        const SVGCommand& c = *command;
        switch (c.type()) {
        case 0:
            result.push_back(std::make_shared<SVGMoveTo>(cx + c.x, cy + c.y, true));
            break;
        case 2:
            result.push_back(std::make_shared<SVGLineTo>(cx + c.x, cy + c.y, true));
            break;
        case 14:
            result.push_back(std::make_shared<SVGSmoothQuadraticCurveTo>(cx + c.x, cy + c.y, true));
            break;
        // The two single-axis commands advance their own coordinate and skip the common update
        // below, which would overwrite the other coordinate with the filler 0.
        case 4:
            result.push_back(std::make_shared<SVGHLineTo>(cx + c.x, true));
            cx += c.x;
            continue;
        case 6:
            result.push_back(std::make_shared<SVGVLineTo>(cy + c.y, true));
            cy += c.y;
            continue;
        case 8: {
            const auto& q = static_cast<const SVGQuadraticCurveTo&>(c);
            result.push_back(std::make_shared<SVGQuadraticCurveTo>(
                cx + q.x1, cy + q.y1, cx + q.x, cy + q.y, true));
            break;
        }
        case 10: {
            const auto& b = static_cast<const SVGCubicCurveTo&>(c);
            result.push_back(std::make_shared<SVGCubicCurveTo>(
                cx + b.x1, cy + b.y1, cx + b.x2, cy + b.y2, cx + b.x, cy + b.y, true));
            break;
        }
        case 12: {
            const auto& s = static_cast<const SVGSmoothCubicCurveTo&>(c);
            result.push_back(std::make_shared<SVGSmoothCubicCurveTo>(
                cx + s.x2, cy + s.y2, cx + s.x, cy + s.y, true));
            break;
        }
        // Only the end point is shifted; radii, rotation and flags do not depend on the current
        // point.
        case 16: {
            const auto& a = static_cast<const SVGArcTo&>(c);
            result.push_back(std::make_shared<SVGArcTo>(
                a.rx, a.ry, a.rotation, a.largeArc, a.sweep, cx + a.x, cy + a.y, true));
            break;
        }
        // An absolute cubic curve is rebuilt as a new object with the same numbers, unlike the
        // other absolute commands, which are shared with the input.
        case 11: {
            const auto& b = static_cast<const SVGCubicCurveTo&>(c);
            result.push_back(
                std::make_shared<SVGCubicCurveTo>(b.x1, b.y1, b.x2, b.y2, b.x, b.y, true));
            break;
        }
        case 5:
            result.push_back(command);
            cx = c.x;
            continue;
        case 7:
            result.push_back(command);
            cy = c.y;
            continue;
        case 18:
            // No subpath start is kept: the current point stays where the last command ended.
            result.push_back(command);
            continue;
        default:
            result.push_back(command);
            break;
        }
        // The last result is absolute by now, so its end point is the new current point for
        // relative and absolute commands alike.
        cx = result.back()->x;
        cy = result.back()->y;
    }
    return result;
}

CommandList identity(const CommandList& commands)
{
    // Copying the list copies only the shared pointers.
    return commands;
}

namespace {

// A command's numbers in the order of its constructor's arguments.
std::vector<float> argumentsOf(const SVGCommand& c)
{
    // Setting the lowest bit folds both modes into the odd code, 4 and 5 both into 5. Move, line
    // and smooth quadratic hold just an end point and take the default.
    switch (c.type() | 1) {
    case 5:
        return { c.x };
    case 7:
        return { c.y };
    case 9: {
        const auto& q = static_cast<const SVGQuadraticCurveTo&>(c);
        return { q.x1, q.y1, q.x, q.y };
    }
    case 11: {
        const auto& b = static_cast<const SVGCubicCurveTo&>(c);
        return { b.x1, b.y1, b.x2, b.y2, b.x, b.y };
    }
    case 13: {
        const auto& s = static_cast<const SVGSmoothCubicCurveTo&>(c);
        return { s.x2, s.y2, s.x, s.y };
    }
    case 17: {
        const auto& a = static_cast<const SVGArcTo&>(c);
        // The flags become 1 or 0 so that arcFlag turns them back into the same values when the
        // arc is rebuilt.
        return { a.rx, a.ry, a.rotation, a.largeArc ? 1.f : 0.f, a.sweep ? 1.f : 0.f, a.x, a.y };
    }
    default:
        return { c.x, c.y };
    }
}

} // namespace

CommandList absolutize(const CommandList& commands)
{
    CommandList result;
    result.reserve(commands.size());
    float cx = 0;
    float cy = 0;
    for (const CommandPtr& command : commands) {
        const int type = command->type();
        // Absolute commands other than a cubic curve, and close paths, are kept as they are.
        if (type == 18 || (type % 2 == 1 && type != 11)) {
            result.push_back(command);
        } else {
            std::vector<float> n = argumentsOf(*command);
            // False here only for an absolute cubic curve, whose numbers pass through unchanged
            // into a new object.
            const bool relative = type % 2 == 0;
            if (relative && type == 4) {
                n[0] += cx;
            } else if (relative && type == 6) {
                n[0] += cy;
            } else if (relative) {
                // Every point of the command, control points included; an arc's radii,
                // rotation and flags come before its end point and are no point.
                const size_t first = type == 16 ? n.size() - 2 : 0;
                // Steps over x,y pairs. An arc has seven numbers, so it starts at index 5 and
                // shifts just the end point; a cubic curve starts at 0 and shifts all three
                // points.
                for (size_t i = first; i + 1 < n.size(); i += 2) {
                    n[i] += cx;
                    n[i + 1] += cy;
                }
            }
            // The numbers are exactly one command's worth, so the list has a single entry. Setting
            // the lowest bit picks the absolute code of the same letter.
            result.push_back(makeCommands(type | 1, n).front());
        }
        // Horizontal and vertical lines update one coordinate, since the other one in the command
        // is the filler 0.
        switch (type | 1) {
        case 5:
            cx = result.back()->x;
            break;
        case 7:
            cy = result.back()->y;
            break;
        case 19: // close path: the current point stays where the last command ended
            break;
        default:
            cx = result.back()->x;
            cy = result.back()->y;
        }
    }
    return result;
}

std::ostream& operator<<(std::ostream& out, const SVGCommand& command)
{
    const QByteArray text = command.toString();
    // An unformatted write, so a field width or locale set on the stream does not alter the text.
    return out.write(text.constData(), text.size());
}

std::ostream& operator<<(std::ostream& out, const CommandList& commands)
{
    // Nothing is put between commands, as each text begins with its own letter.
    for (const CommandPtr& command : commands)
        out << *command;
    return out;
}

} // namespace SVGParser
