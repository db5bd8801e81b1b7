/*
 * Turns drawing records into text: toGcode() gives the program line, describe() a readable form
 * that the stream operators print. linearizeArc() replaces an arc by line records, with
 * arcSegments() choosing how many.
 */
#include "drawing/gcodecommand.h"

#include "drawing/classicstream.h"
#include "geometry/floatmath.h"

#include <algorithm>
#include <cmath>

namespace Gcode {

namespace {

QByteArray pointLine(const char* word, const GcodeCommand& c)
{
    ClassicStream s;
    s << word << " X" << c.x << " Y" << c.y << " Z" << c.z;
    return s.bytes();
}

QByteArray pointDescription(const char* word, const GcodeCommand& c)
{
    ClassicStream s;
    s << word << c.x << ',' << c.y << ',' << c.z;
    return s.bytes();
}

// Keeps a huge radius (a nearly straight arc) from asking for millions of chords.
constexpr int kMaxArcSegments = 100000;

// Chords needed so that none lies farther than the tolerance from an arc of radius r turning
// by theta: a chord's sagitta reaches the tolerance at the half chord sqrt(tol * (2r - tol)).
int arcSegments(float r, float theta)
{
    // Below a radius of 0.05 the root is of a negative number; the NaN fails the isfinite test and
    // the half-circle step stays.
    const float halfChord = std::sqrt(kArcChordTolerance * (2 * r - kArcChordTolerance));
    float maxStep = 3.1415925f; // an arc no wider than 0.1 keeps any half circle's chord
    // Radius 10 gives a half chord of about 1.41 and a step of about 0.283, so a half circle takes
    // 12 chords.
    if (std::isfinite(halfChord) && halfChord < r)
        maxStep = 2 * std::asin(halfChord / r);
    const float n = std::ceil(std::fabs(theta) / maxStep);
    // Negated so that a NaN also ends as one chord instead of reaching the int conversion.
    if (!(n >= 1))
        return 1;
    return n > kMaxArcSegments ? kMaxArcSegments : int(n);
}

} // namespace

QByteArray GcodeLineTo::describe() const
{
    return pointDescription("line ", *this);
}

QByteArray GcodeLineTo::toGcode() const
{
    return pointLine("G01", *this);
}

QByteArray GcodeMoveTo::describe() const
{
    return pointDescription("move ", *this);
}

QByteArray GcodeMoveTo::toGcode() const
{
    return pointLine("G00", *this);
}

QByteArray GcodeArcTo::describe() const
{
    ClassicStream s;
    s << "arc center :  " << centerX << ',' << centerY << "  start  " << startX << ',' << startY
      << "  isCw  " << isCw << "  end Point  " << x << ',' << y << ',' << z;
    return s.bytes();
}

QByteArray GcodeArcTo::toGcode() const
{
    ClassicStream s;
    s << (isCw ? "G03" : "G02") << " X" << x << " Y" << y << " I" << centerX - startX << " J"
      << centerY - startY;
    return s.bytes();
}

std::vector<std::shared_ptr<GcodeLineTo>> linearizeArc(const GcodeArcTo& arc)
{
    const float i = arc.centerX - arc.startX;
    const float j = arc.centerY - arc.startY;
    const float r = std::sqrt(i * i + j * j);
    const float kx = arc.startX + i;
    const float ky = arc.startY + j;
    const float ux = -i;
    const float uy = -j;
    const float wx = arc.x - kx;
    const float wy = arc.y - ky;
    // Signed angle from the start radius to the end radius, positive when clockwise with y down.
    float theta = floatAtan2(ux * wy - uy * wx, ux * wx + uy * wy);
    const float twoPi = 2 * 3.1415925f;
    const float eps = 5e-7f;
    // Brings the angle to the side isCw asks for. From (10, 0) to (0, 10) about the origin it is a
    // quarter turn clockwise, or minus three quarters otherwise. Coinciding ends become a whole
    // turn.
    if (!arc.isCw && theta >= -eps)
        theta -= twoPi;
    else if (arc.isCw && theta <= eps)
        theta += twoPi;

    const int n = arcSegments(r, theta);
    const float phi = theta / n;
    std::vector<std::shared_ptr<GcodeLineTo>> lines;
    lines.reserve(size_t(n));
    // Each point is the start radius turned by k * phi, computed afresh so that rounding does not
    // add up. The start itself is not emitted, so the pen must already be there.
    for (int k = 1; k < n; ++k) {
        const float c = floatCos(k * phi);
        const float s = floatSin(k * phi);
        lines.push_back(std::make_shared<GcodeLineTo>(
            kx + (-i * c + j * s), ky + (-i * s - j * c), arc.z));
    }
    lines.push_back(std::make_shared<GcodeLineTo>(arc.x, arc.y, arc.z));
    return lines;
}

std::ostream& operator<<(std::ostream& out, const GcodeCommand& command)
{
    const QByteArray text = command.describe();
    return out.write(text.constData(), text.size());
}

std::ostream& operator<<(std::ostream& out, const CommandList& commands)
{
    // Nothing is put between the records, and each pointer must be non-null.
    for (const CommandPtr& command : commands)
        out << *command;
    return out;
}

} // namespace Gcode
