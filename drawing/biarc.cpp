/*
 * Approximates a cubic Bezier curve by a chain of biarcs, pairs of circular arcs that share a
 * tangent where they meet. The curve is cut at its inflections, each piece gets a biarc built from
 * line intersections, and a piece whose sampled gap is too large is divided and tried again.
 * Waiting pieces sit on a stack, so the results come out in order along the curve. Parallel lines
 * and missing slopes raise no error: they turn into NaN or infinity, travel through the arithmetic
 * and are caught by Biarc::isFinite(), which has to run before a fitted biarc is measured or kept.
 */
#include "drawing/biarc.h"

#include "drawing/classicstream.h"
#include "geometry/floatmath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Marks a vertical line. NaN equals nothing, itself included, so test it with std::isnan() or
// Line::isVertical(), never with ==.
constexpr float kNoSlope = std::numeric_limits<float>::quiet_NaN();

float distance(QPointF a, QPointF b)
{
    const float dx = float(a.x() - b.x());
    const float dy = float(a.y() - b.y());
    return std::sqrt(dx * dx + dy * dy);
}

double vectorLength(QPointF v)
{
    return std::sqrt(v.x() * v.x() + v.y() * v.y());
}

bool isFinitePoint(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

QPointF roundedToFloat(double x, double y)
{
    return QPointF(float(x), float(y));
}

double cross(QPointF u, QPointF v)
{
    return u.x() * v.y() - u.y() * v.x();
}

// Distance of p from the segment a-b.
double segmentDistance(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    // A segment without length takes t = 0, which measures the distance to a instead of dividing
    // by zero.
    double t = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0;
    // Clamping measures to the nearer end when the foot falls outside: for p (5,3) and the segment
    // (0,0)-(4,0), t is 1.25, becomes 1, and the distance is about 3.16.
    t = std::clamp(t, 0.0, 1.0);
    return vectorLength(p - (a + t * ab));
}

float slopeOf(QPointF a, QPointF b)
{
    if (b.x() == a.x())
        return kNoSlope;
    return float((b.y() - a.y()) / (b.x() - a.x()));
}

float angleOf(QPointF v)
{
    return float(std::atan2(v.y(), v.x()));
}

// The difference of two atan2 angles can have the wrong sign for the direction of travel. One full
// turn is added or removed so that clockwise sweeps are not negative and the others not positive:
// 5.640 with clockwise false becomes about -0.643.
float normalisedSweep(float sweep, bool clockwise)
{
    if (clockwise && sweep < 0)
        return sweep + 6.2831852f;
    if (!clockwise && sweep > 0)
        return sweep - 6.2831852f;
    return sweep;
}

} // namespace

QPointF Bezier::pointAt(float t) const
{
    const double u = 1.0 - t;
    const double w0 = u * u * u;
    const double w1 = 3 * u * u * t;
    const double w2 = 3 * u * t * t;
    const double w3 = double(t) * t * t;
    return roundedToFloat(w0 * p1.x() + w1 * c1.x() + w2 * c2.x() + w3 * p2.x(),
        w0 * p1.y() + w1 * c1.y() + w2 * c2.y() + w3 * p2.y());
}

QPointF Bezier::pointAtByInterpolation(float t) const
{
    // The last point of split(t)'s construction.
    return split(t).first.p2;
}

// De Casteljau's construction. Both halves hold the same point m, so they join without a gap, and
// each runs its own parameter from 0 to 1.
std::pair<Bezier, Bezier> Bezier::split(float t) const
{
    auto lerp = [t](QPointF u, QPointF v) { return u + double(t) * (v - u); };
    const QPointF a = lerp(p1, c1);
    const QPointF b = lerp(c1, c2);
    const QPointF c = lerp(c2, p2);
    const QPointF d = lerp(a, b);
    const QPointF e = lerp(b, c);
    const QPointF m = lerp(d, e);
    return { Bezier(p1, a, d, m), Bezier(m, e, c, p2) };
}

// Solves a*t^2 + b*t + c = 0, the condition that the first and second derivatives are parallel.
// Complex arithmetic keeps a negative discriminant as an imaginary part, which isRealInflection()
// then rejects.
std::pair<std::complex<float>, std::complex<float>> Bezier::inflectionPoints() const
{
    const QPointF A = c1 - p1;
    const QPointF B = c2 - c1 - A;
    const QPointF C = p2 - c2 - A - 2 * B;
    const std::complex<float> a(float(cross(B, C)));
    const std::complex<float> b(float(cross(A, C)));
    const std::complex<float> c(float(cross(A, B)));
    const std::complex<float> root = std::sqrt(b * b - 4.0f * a * c);
    return { (-b + root) / (2.0f * a), (-b - root) / (2.0f * a) };
}

QByteArray Bezier::describe() const
{
    ClassicStream s;
    s << "cubic";
    for (const QPointF& p : { p1, c1, c2, p2 })
        s << ' ' << p.x() << ' ' << p.y() << "  ";
    return s.bytes();
}

Arc Arc::straight(QPointF p1, QPointF p2)
{
    Arc arc;
    arc.center = (p1 + p2) / 2;
    arc.p1 = p1;
    arc.p2 = p2;
    arc.isStraight = true;
    return arc;
}

void Arc::print(std::ostream& out) const
{
    out << p1.x() << '\t' << p1.y() << '\t' << p2.x() << '\t' << p2.y() << '\n';
}

float Arc::length() const
{
    if (isStraight)
        return float(vectorLength(p2 - p1));
    // The sweep is signed by direction, so its absolute value is needed for a length.
    return radius * std::fabs(sweepAngle);
}

QPointF Arc::pointAt(float t) const
{
    if (isStraight)
        return p1 + double(t) * (p2 - p1);
    const float angle = startAngle + t * sweepAngle;
    return QPointF(center.x() + double(radius * floatCos(angle)),
        center.y() + double(radius * floatSin(angle)));
}

Biarc::Biarc(QPointF p1, QPointF tangent1, QPointF p2, QPointF tangent2, QPointF joint)
{
    // Twice the signed area of the triangle p1, joint, p2. Its sign gives one turning direction
    // for both arcs, so a biarc cannot follow a piece that bends both ways.
    const QPointF& j = joint;
    const double s = (j.x() - p1.x()) * (j.y() + p1.y()) + (p2.x() - j.x()) * (p2.y() + j.y())
        + (p1.x() - p2.x()) * (p1.y() + p2.y());
    const bool clockwise = s < 0;

    // Each centre lies where the normal at an end point meets the perpendicular bisector of the
    // chord from that end to the joint. For p1 (3,0) with a horizontal tangent and joint (1,1),
    // the centre is (3,2.5) and the radius 2.5.
    const Line n1 = Line::perpendicularBisector(p1, p1 + tangent1);
    const Line n2 = Line::perpendicularBisector(p2, p2 + tangent2);
    const Line b1 = Line::perpendicularBisector((p1 + j) / 2, j);
    const Line b2 = Line::perpendicularBisector((p2 + j) / 2, j);
    const QPointF k1 = n1.intersection(b1);
    const QPointF k2 = n2.intersection(b2);
    const float r1 = float(vectorLength(k1 - p1));
    const float r2 = float(vectorLength(k2 - p2));

    const float start1 = angleOf(p1 - k1);
    const float end1 = angleOf(j - k1);
    const float start2 = angleOf(j - k2);
    const float end2 = angleOf(p2 - k2);
    const float sweep1 = normalisedSweep(end1 - start1, clockwise);
    const float sweep2 = normalisedSweep(end2 - start2, clockwise);

    a1 = Arc(k1, r1, start1, sweep1, clockwise, p1, j);
    a2 = Arc(k2, r2, start2, sweep2, clockwise, j, p2);
}

Biarc Biarc::straight(QPointF p1, QPointF p2)
{
    const QPointF middle = (p1 + p2) / 2;
    Biarc b;
    b.a1 = Arc::straight(p1, middle);
    b.a2 = Arc::straight(middle, p2);
    return b;
}

float Biarc::length() const
{
    return a1.length() + a2.length();
}

QPointF Biarc::pointAt(float t) const
{
    // The share of the total length that lies in the first arc, so t advances evenly along both.
    // With lengths 1 and 3, f is 0.25 and t = 0.5 falls a third of the way along the second arc.
    // The tests on f below avoid dividing by zero when one arc has no length.
    const float f = a1.length() / (a1.length() + a2.length());
    if (t <= f && f > 0)
        return a1.pointAt(t / f);
    if (f < 1)
        return a2.pointAt((t - f) / (1 - f));
    return a1.pointAt(t);
}

bool Biarc::isFinite() const
{
    for (const Arc& a : { a1, a2 }) {
        if (!isFinitePoint(a.center) || !isFinitePoint(a.p1) || !isFinitePoint(a.p2)
            || !std::isfinite(a.radius) || !std::isfinite(a.startAngle)
            || !std::isfinite(a.sweepAngle))
            return false;
    }
    // A zero length is refused too, because the sampling in approximate() divides by a count
    // derived from it.
    const float len = length();
    return std::isfinite(len) && len > 0;
}

Line Line::throughPoints(QPointF a, QPointF b)
{
    return Line(a, slopeOf(a, b));
}

// The line passes through a, not through the middle of a-b. A caller that wants a true bisector
// passes the midpoint as a, as the Biarc constructor does for its chords.
Line Line::perpendicularBisector(QPointF a, QPointF b)
{
    const float s = slopeOf(a, b);
    if (s == 0)
        return Line(a, kNoSlope);
    if (std::isnan(s))
        return Line(a, 0);
    return Line(a, -1 / s);
}

bool Line::isVertical() const
{
    return std::isnan(slope);
}

// A vertical line supplies x and the other line's equation gives y. Two vertical lines give a NaN
// y, and other parallel lines divide by zero, so the result is then not finite.
QPointF Line::intersection(const Line& other) const
{
    const QPointF& q1 = point;
    const QPointF& q2 = other.point;
    const double m1 = slope;
    const double m2 = other.slope;
    if (isVertical()) {
        const double x = q1.x();
        return QPointF(x, m2 * (x - q2.x()) + q2.y());
    }
    if (other.isVertical()) {
        const double x = q2.x();
        return QPointF(x, m1 * (x - q1.x()) + q1.y());
    }
    const double x = (m1 * q1.x() - m2 * q2.x() - q1.y() + q2.y()) / (m1 - m2);
    return QPointF(x, m1 * x - m1 * q1.x() + q1.y());
}

namespace {

// The biarc through the ends of q, tangent to q there, joined at the incentre of the triangle of
// the two ends and the meeting point of the end tangents.
Biarc fitBiarc(const Bezier& q)
{
    // A vertical end tangent stays vertical: the intersection handles one vertical line, and
    // tilting it instead moves the joint off the tangent circle and kinks the biarc there.
    // Two vertical tangents are parallel and leave the biarc non-finite, which the caller
    // handles.
    const Line t1 = Line::throughPoints(q.p1, q.c1);
    const Line t2 = Line::throughPoints(q.p2, q.c2);
    const QPointF v = t1.intersection(t2);
    const float d1 = distance(q.p2, v);
    const float d2 = distance(q.p1, v);
    const float d3 = distance(q.p1, q.p2);
    // Each corner is weighted by the length of the opposite side. With ends (3,0) and (0,4) and
    // tangents meeting at (0,0), the weights are 4, 3 and 5 and the joint is (1,1).
    const QPointF g = (double(d1) * q.p1 + double(d2) * q.p2 + double(d3) * v) / double(d1 + d2 + d3);
    return Biarc(q.p1, q.p1 - q.c1, q.p2, q.p2 - q.c2, g);
}

// A Bezier curve stays inside the hull of its control points, so when both inner ones are this
// close to the chord, the whole curve is.
bool isWithinOfChord(const Bezier& q, double tolerance)
{
    return segmentDistance(q.c1, q.p1, q.p2) <= tolerance
        && segmentDistance(q.c2, q.p1, q.p2) <= tolerance;
}

// Roots at exactly 0 or 1 are left out, as a cut there would give a piece without length. NaN and
// infinite roots fail these comparisons as well.
bool isRealInflection(std::complex<float> root)
{
    return root.imag() == 0 && root.real() > 0 && root.real() < 1;
}

} // namespace

std::vector<Biarc> BiarcApproximator::approximate(
    const Bezier& curve, float samplingStep, float tolerance) const
{
    struct Piece {
        Bezier curve;
        int depth;
    };
    std::vector<Piece> stack;
    std::vector<Biarc> result;

    const auto roots = curve.inflectionPoints();
    const bool real1 = isRealInflection(roots.first);
    const bool real2 = isRealInflection(roots.second);
    if (real1 && real2) {
        const float t1 = std::min(roots.first.real(), roots.second.real());
        const float t2 = std::max(roots.first.real(), roots.second.real());
        const auto first = curve.split(t1);
        const auto second = first.second.split((1 - t1) * t2);
        // Pushed last piece first, so that the piece nearest the start of the curve is popped
        // first. divide() keeps the same order.
        stack.push_back({ second.second, 0 });
        stack.push_back({ second.first, 0 });
        stack.push_back({ first.first, 0 });
    } else if (real1 || real2) {
        const auto pieces = curve.split(real1 ? roots.first.real() : roots.second.real());
        stack.push_back({ pieces.second, 0 });
        stack.push_back({ pieces.first, 0 });
    } else {
        stack.push_back({ curve, 0 });
    }

    while (!stack.empty()) {
        // A copy, not a reference: divide() pushes onto the stack, which may reallocate while q is
        // still being read.
        const Piece piece = stack.back();
        stack.pop_back();
        const Bezier& q = piece.curve;
        const bool mayDivide = piece.depth < kMaxDepth;
        auto divide = [&](float t) {
            const auto pieces = q.split(t);
            stack.push_back({ pieces.second, piece.depth + 1 });
            stack.push_back({ pieces.first, piece.depth + 1 });
        };

        // The largest distance between the candidate and the piece at equal parameters, and
        // where it occurs (the first maximum wins).
        auto deviation = [&](const Biarc& b, float* where) {
            // The count may be fractional: length 10 with step 4 gives 2.5, so t takes 0, 0.4 and
            // 0.8. The cap bounds the work for a huge circle or a tiny step.
            const float n = std::min(b.length() / samplingStep, kMaxSamples);
            const float delta = 1 / n;
            float worst = 0;
            for (int i = 0; i <= n; ++i) {
                const float t = delta * i;
                const float d = distance(b.pointAt(t), q.pointAt(t));
                if (d > worst) {
                    worst = d;
                    *where = t;
                }
            }
            return worst;
        };

        const Biarc b = fitBiarc(q);
        if (!b.isFinite()) {
            // Parallel end tangents or a piece without length: no circle pair fits. A flat
            // piece is its chord; any other is halved until it fits or the depth runs out.
            if (mayDivide && !isWithinOfChord(q, tolerance))
                divide(0.5f);
            else
                result.push_back(Biarc::straight(q.p1, q.p2));
            continue;
        }
        float worstT = 0;
        const float worst = deviation(b, &worstT);
        if (worst <= tolerance) {
            result.push_back(b);
        } else if (mayDivide) {
            // Cuts where the gap was largest rather than in the middle, so the worst point becomes
            // an end of both new pieces, and a fitted biarc passes through its ends.
            divide(worstT);
        } else {
            // Out of depth: nearly collinear points can give a biarc that runs the long way
            // round a huge circle, so the chord is taken where it lies closer.
            const Biarc chord = Biarc::straight(q.p1, q.p2);
            float unused = 0;
            result.push_back(deviation(chord, &unused) < worst ? chord : b);
        }
    }
    return result;
}

// Accepts the bounds in either order: with a tolerance of 0.5, 4.3 lies between 2 and 4 and also
// between 4 and 2. The tolerance here is not the argument given to approximate().
bool BiarcApproximator::isBetween(double value, double a, double b) const
{
    return (a - tolerance <= value && value <= b + tolerance)
        || (b - tolerance <= value && value <= a + tolerance);
}
