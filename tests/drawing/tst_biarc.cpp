/*
 * Tests the fitting of cubic curves by pairs of arcs, from the curve and line geometry through the
 * fit to the G-code records made from it. The helpers measure a result against the curve itself by
 * sampling, independently of the fit's own error measure. Each test builds its own curves and
 * fitter, so no state passes between them. Clockwise here means a growing angle atan2(y, x), which
 * looks clockwise when y points down.
 */
#include "drawing/biarc.h"
#include "drawing/gcodegenerator.h"

#include <QtTest>

#include <cmath>
#include <sstream>

namespace {

double dist(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

double cross(QPointF u, QPointF v)
{
    return u.x() * v.y() - u.y() * v.x();
}

// Distance of p from a curve, by dense sampling refined on the best segment.
double distanceToCurve(QPointF p, const Bezier& curve)
{
    const int n = 4000;
    double best = 1e300;
    QPointF previous = curve.pointAt(0);
    for (int i = 1; i <= n; ++i) {
        const QPointF next = curve.pointAt(float(i) / n);
        const QPointF d = next - previous;
        const double len2 = QPointF::dotProduct(d, d);
        // The clamp keeps the foot of the perpendicular on the chord. A chord of zero length, as
        // on a curve with four equal points, would divide by zero and counts as a single point.
        const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - previous, d) / len2, 0.0, 1.0) : 0;
        best = std::min(best, dist(p, previous + t * d));
        previous = next;
    }
    return best;
}

// The curve parameter of a point on it, found by dense sampling.
float parameterOf(QPointF p, const Bezier& curve)
{
    const int n = 20000;
    float bestT = 0;
    double best = 1e300;
    for (int i = 0; i <= n; ++i) {
        const double d = dist(p, curve.pointAt(float(i) / n));
        // The result is one of 20001 samples, so it can miss the true parameter by about 0.000025.
        // Equal distances keep the earlier sample.
        if (d < best) {
            best = d;
            bestT = float(i) / n;
        }
    }
    return bestT;
}

// The arc's tangent direction at a point on it is perpendicular to the radius there.
bool tangentAt(const Arc& arc, QPointF p, QPointF direction)
{
    // A straight arc is judged by its chord instead of a radius. Multiplying by the lengths rather
    // than dividing lets a chord of zero length pass.
    if (arc.isStraight)
        return std::fabs(cross(arc.p2 - arc.p1, direction)) <= 1e-3 * dist(arc.p1, arc.p2) * std::hypot(direction.x(), direction.y());
    const QPointF radius = p - arc.center;
    // The cosine between radius and direction is 0 for a true tangent; 2e-3 allows about 0.11
    // degrees. The sign is dropped, so a reversed direction passes as well.
    const double cosine = QPointF::dotProduct(radius, direction)
        / (std::hypot(radius.x(), radius.y()) * std::hypot(direction.x(), direction.y()));
    return std::fabs(cosine) < 2e-3;
}

// At t = 0 this is 3 (c1 - p1), which vanishes when the first control point sits on the start, so
// curves checked for tangents need control points that differ from their ends.
QPointF derivative(const Bezier& b, float t)
{
    const double u = 1 - t;
    return 3 * u * u * (b.c1 - b.p1) + 6 * u * t * (b.c2 - b.c1) + 3.0 * t * t * (b.p2 - b.c2);
}

} // namespace

// Lets a Bezier travel through the test tables; it has to stand outside any namespace and before
// the first column of that type.
Q_DECLARE_METATYPE(Bezier)

class TestBiarc : public QObject
{
    Q_OBJECT

private slots:
    void splitsWithDeCasteljau();
    void inflectionRoots();
    void lineIntersections();
    void quarterCircleGivesOneBiarc();
    void sCurveTurnsBothWaysAroundItsInflection();
    void fittedChainsAreTangentContinuousAndWithinTolerance_data();
    void fittedChainsAreTangentContinuousAndWithinTolerance();
    void degenerateCurvesEndWithFiniteChains_data();
    void degenerateCurvesEndWithFiniteChains();
    void arcRecordsAndTheirLines();
    void linearizedArcsKeepTheChordTolerance_data();
    void linearizedArcsKeepTheChordTolerance();
    void generatorBiarcFormsFollowTheCurve();
    void isBetweenWidensBothBounds();
    void interpolationGivesTheSamePointsAndArcsPrintTheirEnds();
};

// At 0.5 the construction takes midpoints three times: (0, 0.5), (0.5, 1), (1, 0.5), then (0.25,
// 0.75), (0.75, 0.75), then (0.5, 0.75). The first point of each round shapes the first piece, the
// last point the second, and both meet in the final one.
void TestBiarc::splitsWithDeCasteljau()
{
    const Bezier arch({ 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 });
    const auto pieces = arch.split(0.5f);
    const Bezier& a = pieces.first;
    const Bezier& b = pieces.second;
    QCOMPARE(a.p1, QPointF(0, 0));
    QCOMPARE(a.c1, QPointF(0, 0.5));
    QCOMPARE(a.c2, QPointF(0.25, 0.75));
    QCOMPARE(a.p2, QPointF(0.5, 0.75));
    QCOMPARE(b.p1, QPointF(0.5, 0.75));
    QCOMPARE(b.c1, QPointF(0.75, 0.75));
    QCOMPARE(b.c2, QPointF(1, 0.5));
    QCOMPARE(b.p2, QPointF(1, 0));
    // Each piece retraces its half of the curve.
    for (float t : { 0.2f, 0.7f }) {
        QVERIFY(dist(a.pointAt(t), arch.pointAt(t / 2)) < 1e-6);
        QVERIFY(dist(b.pointAt(t), arch.pointAt(0.5f + t / 2)) < 1e-6);
    }
    // Each point is written as a blank, x, a blank, y and two blanks, the layout that
    // isDrawingGcodeLine expects in the cubic comment.
    QCOMPARE(arch.describe(), QByteArray("cubic 0 0   0 1   1 1   1 0  "));
}

void TestBiarc::inflectionRoots()
{
    auto isReal = [](std::complex<float> r) { return r.imag() == 0 && r.real() > 0 && r.real() < 1; };

    // With C = c1 - p1 = (1, 2), B = c2 - 2 c1 + p1 = (1, -5) and A = p2 - 3 c2 + 3 c1 - p1 = (-2,
    // 9), inflections solve (B x A) t^2 + (C x A) t + (C x B) = 0, here with -1, 13 and -7. The
    // order of the two roots is left open.
    const auto s = Bezier({ 0, 0 }, { 1, 2 }, { 3, -1 }, { 4, 0 }).inflectionPoints();
    QVERIFY(isReal(s.first) != isReal(s.second));
    const std::complex<float> root = isReal(s.first) ? s.first : s.second;
    QVERIFY2(std::fabs(root.real() - 0.56283f) < 1e-4f, QByteArray::number(root.real()).constData());
    // The other root of -x^2 + 13x - 7 = 0 lies beyond the curve.
    const std::complex<float> other = isReal(s.first) ? s.second : s.first;
    QVERIFY(std::fabs(other.real() - 12.4372f) < 1e-3f);

    // a = 0: neither root qualifies.
    const auto symmetric = Bezier({ 0, 0 }, { 1, 1 }, { 2, -1 }, { 3, 0 }).inflectionPoints();
    QVERIFY(!isReal(symmetric.first) && !isReal(symmetric.second));

    // The arch gives -2t^2 + 2t - 1 = 0 with the roots 0.5 + 0.5i and 0.5 - 0.5i, so a curve
    // without inflection reports a conjugate pair, in either order.
    const auto arch = Bezier({ 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 }).inflectionPoints();
    QCOMPARE(arch.first.real(), 0.5f);
    QCOMPARE(std::fabs(arch.first.imag()), 0.5f);
    QCOMPARE(arch.second.real(), 0.5f);
    QCOMPARE(arch.second.imag(), -arch.first.imag());
}

void TestBiarc::lineIntersections()
{
    const Line diagonal({ 0, 0 }, 1);
    QCOMPARE(Line({ 0, 2 }, 0).intersection(diagonal), QPointF(2, 2));
    // The line is perpendicular to the segment at its first point, not at its middle: x = 3 meets
    // y = x in (3, 3), where the middle would give (3.5, 3.5). Both call orders are tried because
    // a vertical line has no finite slope to compute with.
    QCOMPARE(Line::perpendicularBisector({ 3, 0 }, { 4, 0 }).intersection(diagonal), QPointF(3, 3));
    QCOMPARE(diagonal.intersection(Line::perpendicularBisector({ 3, 0 }, { 4, 0 })), QPointF(3, 3));
    QVERIFY(Line::throughPoints({ 1, 1 }, { 1, 5 }).isVertical());
    QVERIFY(Line::perpendicularBisector({ 1, 1 }, { 1, 5 }).slope == 0);
    QCOMPARE(Line::perpendicularBisector({ 0, 0 }, { 2, 1 }).slope, -2.0f);
    QCOMPARE(Line::throughPoints({ 0, 0 }, { 2, 1 }).slope, 0.5f);
}

void TestBiarc::quarterCircleGivesOneBiarc()
{
    const Bezier quarter({ 10, 0 }, { 10, 5.523 }, { 5.523, 10 }, { 0, 10 });
    const std::vector<Biarc> fit = BiarcApproximator().approximate(quarter, 0.5f, 0.1f);
    QCOMPARE(fit.size(), size_t(1));
    const Biarc& b = fit[0];
    QVERIFY(b.a1.clockwise && b.a2.clockwise);
    // The end tangents are vertical and horizontal; kept exact, they give the circle's own
    // radius (a tilted vertical tangent would give about 9.987 and a kink at the joint).
    for (const Arc& a : { b.a1, b.a2 }) {
        QVERIFY2(std::fabs(a.radius - 10) < 1e-3f, QByteArray::number(a.radius).constData());
        QVERIFY2(std::fabs(a.sweepAngle - 0.785f) < 1e-3f, QByteArray::number(a.sweepAngle).constData());
    }
    QCOMPARE(b.a1.p1, QPointF(10, 0));
    QCOMPARE(b.a2.p2, QPointF(0, 10));
    // The fit's own measure: the largest distance at equal parameters, sampled every 0.5.
    const float n = b.length() / 0.5f;
    float worst = 0;
    for (int i = 0; i <= n; ++i)
        worst = std::max(worst, float(dist(b.pointAt(i / n), quarter.pointAt(i / n))));
    QVERIFY2(std::fabs(worst - 0.074f) < 1e-3f, QByteArray::number(worst).constData());
}

void TestBiarc::sCurveTurnsBothWaysAroundItsInflection()
{
    const Bezier s({ 0, 0 }, { 1, 2 }, { 3, -1 }, { 4, 0 });
    const QPointF inflection = s.pointAt(0.56283f);
    const std::vector<Biarc> fit = BiarcApproximator().approximate(s, 0.05f, 0.01f);
    QVERIFY(fit.size() >= 2);
    bool passed = false;
    for (const Biarc& b : fit) {
        // The curve sets off along (1, 2) and then (2, -3), whose cross product is -7, so its
        // angle falls up to the inflection and grows after it. The flag changes only once a biarc
        // has ended on the inflection, so no biarc may reach across it.
        QCOMPARE(b.a1.clockwise, passed);
        QCOMPARE(b.a2.clockwise, passed);
        if (dist(b.a2.p2, inflection) < 1e-4)
            passed = true;
    }
    QVERIFY2(passed, "no biarc ends at the inflection point");
}

void TestBiarc::fittedChainsAreTangentContinuousAndWithinTolerance_data()
{
    QTest::addColumn<Bezier>("curve");
    QTest::addColumn<float>("step");
    QTest::addColumn<float>("tolerance");
    QTest::newRow("quarter circle") << Bezier({ 10, 0 }, { 10, 5.523 }, { 5.523, 10 }, { 0, 10 }) << 0.5f << 0.1f;
    QTest::newRow("arch fine") << Bezier({ 0, 0 }, { 0, 100 }, { 100, 100 }, { 100, 0 }) << 0.5f << 0.01f;
    QTest::newRow("s curve") << Bezier({ 0, 0 }, { 10, 20 }, { 30, -10 }, { 40, 0 }) << 0.2f << 0.05f;
    QTest::newRow("two inflections") << Bezier({ 0, 0 }, { 60, 40 }, { -20, 40 }, { 40, 0 }) << 0.2f << 0.05f;
    QTest::newRow("vertical tangents") << Bezier({ 5, 5 }, { 5, 50 }, { 80, 50 }, { 80, 5 }) << 0.5f << 0.1f;
    QTest::newRow("traced piece") << Bezier({ 10, 20 }, { 12, 21 }, { 14, 22 }, { 17, 20 }) << 0.1f << 0.01f;
    QTest::newRow("loop-like") << Bezier({ 0, 0 }, { 100, 100 }, { -100, 100 }, { 10, 0 }) << 0.5f << 0.1f;
}

void TestBiarc::fittedChainsAreTangentContinuousAndWithinTolerance()
{
    QFETCH(Bezier, curve);
    QFETCH(float, step);
    QFETCH(float, tolerance);
    const std::vector<Biarc> fit = BiarcApproximator().approximate(curve, step, tolerance);
    QVERIFY(!fit.empty());
    QCOMPARE(fit.front().a1.p1, curve.p1);
    QCOMPARE(fit.back().a2.p2, curve.p2);
    for (size_t i = 0; i < fit.size(); ++i) {
        const Biarc& b = fit[i];
        QVERIFY(b.isFinite());
        QCOMPARE(b.a1.p2, b.a2.p1);
        if (i + 1 < fit.size())
            QCOMPARE(b.a2.p2, fit[i + 1].a1.p1);
        // At the joint both arcs share the tangent: their centres and the joint are collinear.
        if (!b.a1.isStraight && !b.a2.isStraight) {
            const QPointF r1 = b.a1.p2 - b.a1.center;
            const QPointF r2 = b.a2.p1 - b.a2.center;
            // This is the sine of the angle between the two radii, which for a small kink equals
            // the angle in radians. Opposite radii give 0 too, so arcs that turn opposite ways can
            // still share a tangent.
            const double kink = std::fabs(cross(r1, r2)) / (std::hypot(r1.x(), r1.y()) * std::hypot(r2.x(), r2.y()));
            QVERIFY2(kink <= 1e-3,
                qPrintable(QString("biarc %1 bends at its joint by %2 rad").arg(i).arg(kink)));
        }
        // Each biarc leaves and meets the curve along the curve's own tangent, so consecutive
        // biarcs share their tangent too.
        QVERIFY2(tangentAt(b.a1, b.a1.p1, derivative(curve, parameterOf(b.a1.p1, curve))),
            qPrintable(QString("biarc %1 starts off the curve's tangent").arg(i)));
        QVERIFY2(tangentAt(b.a2, b.a2.p2, derivative(curve, parameterOf(b.a2.p2, curve))),
            qPrintable(QString("biarc %1 ends off the curve's tangent").arg(i)));
        for (int k = 0; k <= 40; ++k) {
            const QPointF p = b.pointAt(k / 40.0f);
            const double d = distanceToCurve(p, curve);
            // The fit samples its error a step apart, so points between samples may lie slightly
            // beyond the tolerance. The 5 percent leave room for that, the 1e-4 for float rounding
            // and the chords in distanceToCurve.
            QVERIFY2(d <= tolerance * 1.05 + 1e-4,
                qPrintable(QString("biarc %1 at %2 lies %3 from the curve").arg(i).arg(k / 40.0).arg(d)));
        }
    }
}

void TestBiarc::degenerateCurvesEndWithFiniteChains_data()
{
    QTest::addColumn<Bezier>("curve");
    QTest::newRow("all four points equal") << Bezier({ 3, 3 }, { 3, 3 }, { 3, 3 }, { 3, 3 });
    QTest::newRow("straight, parallel tangents") << Bezier({ 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 });
    QTest::newRow("symmetric s, parallel tangents") << Bezier({ 0, 0 }, { 1, 1 }, { 2, -1 }, { 3, 0 });
    QTest::newRow("control points on the ends") << Bezier({ 0, 0 }, { 0, 0 }, { 5, 5 }, { 5, 5 });
    QTest::newRow("closed loop") << Bezier({ 0, 0 }, { 10, 10 }, { -10, 10 }, { 0, 0 });
    // Nearly collinear pieces: no arc may turn the long way round a huge circle.
    QTest::newRow("near cusp") << Bezier({ 0, 1 }, { 9990, 1 }, { 1, 1 }, { 1, 0 });
    QTest::newRow("control points at 1e30") << Bezier({ 0, 0 }, { 1e30, 1e30 }, { -1e30, 1e30 }, { 1, 1 });
}

void TestBiarc::degenerateCurvesEndWithFiniteChains()
{
    QFETCH(Bezier, curve);
    const std::vector<Biarc> fit = BiarcApproximator().approximate(curve, 0.5f, 0.1f);
    QVERIFY(!fit.empty());
    // A split turns one piece into two, so the depth limit also bounds the size of the chain.
    QVERIFY(fit.size() <= size_t(1) << BiarcApproximator::kMaxDepth);
    for (const Biarc& b : fit) {
        for (const Arc& a : { b.a1, b.a2 }) {
            QVERIFY(std::isfinite(a.center.x()) && std::isfinite(a.center.y()));
            QVERIFY(std::isfinite(a.radius) && std::isfinite(a.sweepAngle) && std::isfinite(a.startAngle));
            QVERIFY(std::isfinite(a.length()));
            const QPointF mid = a.pointAt(0.5f);
            QVERIFY(std::isfinite(mid.x()) && std::isfinite(mid.y()));
        }
    }
    QCOMPARE(fit.front().a1.p1, curve.p1);
    QCOMPARE(fit.back().a2.p2, curve.p2);
    const Gcode::CommandList lines = GcodeGenerator().cubicRecords(
        curve.p1, curve.c1, curve.c2, curve.p2, GcodeGenerator::CubicForm::BiarcLinearized);
    for (const auto& line : lines)
        QVERIFY2(!line->toGcode().contains("nan") && !line->toGcode().contains("inf"), line->toGcode().constData());
    QVERIFY2(lines.size() <= 4 * fit.size() + 200000, qPrintable(QString("%1 lines").arg(lines.size())));
    // Leaves out the row with control points at 1e30, while the near cusp at 9990 is still
    // checked. A half circle is 1.57 times as long as its chord, so the limit of twice the chord
    // rejects an arc that goes the long way round; the added 1 covers arcs whose ends nearly
    // coincide.
    if (std::fabs(curve.c1.x()) < 1e4) {
        // A drawing-sized curve: every arc is short and none of its lines strays from the curve.
        for (const Biarc& b : fit)
            for (const Arc& a : { b.a1, b.a2 })
                QVERIFY2(a.length() <= 2 * dist(a.p1, a.p2) + 1, qPrintable(QString("arc of length %1").arg(a.length())));
        for (const auto& line : lines)
            QVERIFY(distanceToCurve(QPointF(line->x, line->y), curve) < 0.2);
    }
}

void TestBiarc::arcRecordsAndTheirLines()
{
    // Only the centre and the ends are set, so the record has to come from these. As the start is
    // the origin, I5 J0 fits both the centre and its offset from the start.
    Arc half;
    half.center = QPointF(5, 0);
    half.p1 = QPointF(0, 0);
    half.p2 = QPointF(10, 0);
    QCOMPARE(GcodeGenerator::arcToCommand(half)->toGcode(), QByteArray("G02 X10 Y0 I5 J0"));
    half.clockwise = true;
    const auto record = GcodeGenerator::arcToCommand(half);
    QCOMPARE(record->toGcode(), QByteArray("G03 X10 Y0 I5 J0"));
    QCOMPARE(record->z, 0.0f);

    // Clockwise on the screen (y down) passes through negative y, the other way through positive.
    for (bool cw : { true, false }) {
        // The arguments are centre, start, direction, end and z. The true middle is (5, -5) or (5,
        // 5); the limit of 4 leaves room because the middle entry need not fall exactly there.
        const Gcode::GcodeArcTo arc(5, 0, 0, 0, cw, 10, 0, 2);
        const auto lines = Gcode::linearizeArc(arc);
        QVERIFY(lines.size() > 2);
        QCOMPARE(lines.back()->x, 10.0f);
        QCOMPARE(lines.back()->y, 0.0f);
        const auto& middle = *lines[lines.size() / 2];
        QVERIFY2(cw ? middle.y < -4 : middle.y > 4, middle.toGcode().constData());
        for (const auto& line : lines)
            QCOMPARE(line->z, 2.0f);
    }

    // A copy keeps every field.
    const Gcode::GcodeArcTo original(1, 2, 3, 4, true, 5, 6, 7);
    const Gcode::GcodeArcTo copy(original);
    QCOMPARE(copy.describe(), original.describe());
}

void TestBiarc::linearizedArcsKeepTheChordTolerance_data()
{
    // Arcs start at angle 0, and with clockwise false the angle falls, so the row with end angle 2
    // covers 2 pi - 2, about 4.28, and not 2.
    QTest::addColumn<float>("radius");
    QTest::addColumn<float>("endAngle");
    QTest::addColumn<bool>("clockwise");
    QTest::newRow("half circle r5") << 5.0f << 3.14159265f << false;
    QTest::newRow("quarter r100 cw") << 100.0f << 1.5707963f << true;
    QTest::newRow("full circle r20") << 20.0f << 0.0f << true;
    // Here the usual chord angle 2 acos(1 - 0.1 / r) has no value, since 1 - 2.5 is below -1.
    QTest::newRow("tiny r0.04") << 0.04f << 2.0f << false;
    QTest::newRow("r0.1") << 0.1f << 3.0f << true;
    QTest::newRow("huge r1e6") << 1e6f << 0.01f << true;
}

void TestBiarc::linearizedArcsKeepTheChordTolerance()
{
    QFETCH(float, radius);
    QFETCH(float, endAngle);
    QFETCH(bool, clockwise);
    const QPointF c(3, -2);
    const QPointF start = c + QPointF(radius, 0);
    const QPointF end = c + radius * QPointF(std::cos(endAngle), std::sin(endAngle));
    const Gcode::GcodeArcTo arc(c.x(), c.y(), start.x(), start.y(), clockwise, end.x(), end.y(), 0);
    const auto lines = Gcode::linearizeArc(arc);
    QVERIFY(!lines.empty());
    QCOMPARE(lines.back()->x, float(end.x()));
    QCOMPARE(lines.back()->y, float(end.y()));
    QPointF previous = start;
    for (const auto& line : lines) {
        const QPointF p(line->x, line->y);
        const QPointF mid = (previous + p) / 2;
        // The chord's middle is where it lies farthest inside the circle.
        const double sagitta = radius - dist(mid, c);
        // The share of the radius covers float coordinates, which near 1e6 are 0.0625 apart. At
        // that radius the limits are 1.1 for the sagitta and 10 for the distance from the circle,
        // against about 0.1 and 0.00006 at radius 5.
        QVERIFY2(sagitta <= 0.1 + radius * 1e-6, qPrintable(QString("sagitta %1").arg(sagitta)));
        QVERIFY(std::fabs(dist(p, c) - radius) <= radius * 1e-5 + 1e-5);
        previous = p;
    }
}

void TestBiarc::generatorBiarcFormsFollowTheCurve()
{
    const QPointF p(10, 0), c1(10, 5.523), c2(5.523, 10), e(0, 10);
    GcodeGenerator g;
    const Gcode::CommandList lines = g.cubicRecords(p, c1, c2, e, GcodeGenerator::CubicForm::BiarcLines);
    // The single biarc gives its start, joint and end as lines, while the arcs form below gives
    // one record per arc and leaves out the start.
    QCOMPARE(lines.size(), size_t(3));
    QCOMPARE(lines[0]->toGcode(), QByteArray("G01 X10 Y0 Z0"));
    QCOMPARE(lines[2]->toGcode(), QByteArray("G01 X0 Y10 Z0"));

    const Gcode::CommandList arcs = g.cubicRecords(p, c1, c2, e, GcodeGenerator::CubicForm::BiarcArcs);
    QCOMPARE(arcs.size(), size_t(2));
    for (const auto& a : arcs) {
        QCOMPARE(a->type(), 1);
        QVERIFY(a->toGcode().startsWith("G03 "));
    }
    QCOMPARE(arcs[1]->toGcode().left(12), QByteArray("G03 X0 Y10 I"));

    const Gcode::CommandList linear = g.cubicRecords(p, c1, c2, e, GcodeGenerator::CubicForm::BiarcLinearized);
    QVERIFY(linear.size() > 4);
    const Bezier quarter(p, c1, c2, e);
    for (const auto& l : linear)
        QVERIFY(distanceToCurve(QPointF(l->x, l->y), quarter) < 0.1);
    QCOMPARE(linear.back()->toGcode(), QByteArray("G01 X0 Y10 Z0"));
    // The drawing run flattens.
    QCOMPARE(GcodeGenerator::kCubicForm, GcodeGenerator::CubicForm::Flatten);
}

void TestBiarc::isBetweenWidensBothBounds()
{
    // With 0.01 on each side the range from 0 to 1 becomes -0.01 to 1.01, whichever bound is
    // passed first.
    BiarcApproximator fit;
    QCOMPARE(fit.tolerance, 0.01);
    QVERIFY(fit.isBetween(1.005, 0, 1));
    QVERIFY(fit.isBetween(-0.005, 1, 0));
    QVERIFY(!fit.isBetween(1.02, 0, 1));
    QVERIFY(!fit.isBetween(-0.02, 1, 0));
}

void TestBiarc::interpolationGivesTheSamePointsAndArcsPrintTheirEnds()
{
    const Bezier s({ 0, 0 }, { 1, 2 }, { 3, -1 }, { 4, 0 });
    for (float t : { 0.f, 0.25f, 0.56283f, 1.f })
        QVERIFY2(dist(s.pointAtByInterpolation(t), s.pointAt(t)) < 1e-5, qPrintable(QString::number(t)));
    QCOMPARE(s.pointAtByInterpolation(0.5f), QPointF(2, 0.375));

    // The angles lead to (10, 0) but the stored end is (10, 0.25), so the output shows that
    // print() writes the stored ends and does not compute them.
    const Arc arc({ 5, 0 }, 5, 3.1415927f, 3.1415927f, true, { 0, 0 }, { 10, 0.25 });
    std::ostringstream out;
    arc.print(out);
    QCOMPARE(QByteArray::fromStdString(out.str()), QByteArray("0\t0\t10\t0.25\n"));
}

// The tests only calculate, so no application object is created. The moc file is included because
// the Q_OBJECT class is declared in a source file, not in a header.
QTEST_APPLESS_MAIN(TestBiarc)
#include "tst_biarc.moc"
