/*
 * Checks vector and quaternion arithmetic against hand-computed values and against matrices from
 * the reference namespace. QtTest runs the private slots one by one, and a slot with a _data
 * partner runs once per row of that table. Rotations are mostly compared as matrices or through
 * sameRotation, because a quaternion and its negative turn space identically. Where the sign
 * itself matters, a component is tested directly. The slots share no state beyond the global
 * constants, so their order does not matter.
 */
#include "geometry/cmat3.h"
#include "geometry/cpose.h"
#include "geometry/cquat.h"
#include "geometry/cvec3.h"
#include "reference.h"

#include <QtTest>
#include <cmath>

namespace {
constexpr float Pi = 3.14159265f;

// Accepts b equal to a or to -a, but the sign must be the same for all four components: a mix of
// equal and negated ones fails. The bounds are inclusive, so eps 0 demands exact values, and a NaN
// fails both branches.
bool sameRotation(const CQuat& a, const CQuat& b, float eps = 1e-6f)
{
    const bool same = std::fabs(a.w - b.w) <= eps && std::fabs(a.x - b.x) <= eps
        && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
    const bool negated = std::fabs(a.w + b.w) <= eps && std::fabs(a.x + b.x) <= eps
        && std::fabs(a.y + b.y) <= eps && std::fabs(a.z + b.z) <= eps;
    return same || negated;
}

QString text(const CQuat& q)
{
    return QString("(%1, %2, %3, %4)").arg(q.w).arg(q.x).arg(q.y).arg(q.z);
}
}

class TestVectorQuat : public QObject
{
    Q_OBJECT

private slots:
    void constantsHoldTheirValues();
    void normalisingZeroVectorGivesZeroWithoutNaN();
    void crossAndAngleBetweenVectors();
    // QtTest finds the table by name, the test's own plus _data. Renaming one without the other
    // leaves QFETCH without its columns.
    void axisAngleMatchesRodrigues_data();
    void axisAngleMatchesRodrigues();
    void eulerAnglesMatchProductOfAxisRotations_data();
    void eulerAnglesMatchProductOfAxisRotations();
    void hamiltonProductComposesRotations();
    void rotationBetweenDirections();
    void angleAxisOfIdentityAndNegatedIdentity();
    void angleAxisRoundTrip();
    void slerpEndPointsAndShortWayRound();
    void angleBetweenQuaternionIgnoresSign();
    void randomRotationsAreUnitQuaternions();
};

void TestVectorQuat::constantsHoldTheirValues()
{
    QCOMPARE(g_vecOne.y, 1.0f);
    QCOMPARE(g_vecUnitY.y, 1.0f);
    QCOMPARE(g_vecUnitZ.x, 0.0f);
    QCOMPARE(g_quatIdentity.w, 1.0f);
    QCOMPARE(g_poseIdentity.q.w, 1.0f);
    QCOMPARE(g_poseIdentity.t.z, 0.0f);
}

void TestVectorQuat::normalisingZeroVectorGivesZeroWithoutNaN()
{
    const CVec3 zero(0.0f, 0.0f, 0.0f);
    const CVec3 n = zero.normalized();
    // QCOMPARE on floats scales its tolerance by the smaller magnitude, which is zero here, so
    // nothing but zero passes.
    QCOMPARE(n.x, 0.0f);
    QCOMPARE(n.y, 0.0f);
    QCOMPARE(n.z, 0.0f);
    CVec3 inPlace(0.0f, -0.0f, 0.0f);
    inPlace.normalize();
    QVERIFY(!std::isnan(inPlace.x) && !std::isnan(inPlace.y) && !std::isnan(inPlace.z));
    QCOMPARE(inPlace.y, -0.0f);

    // Length 5, so 3/5 = 0.6 and 4/5 = 0.8.
    const CVec3 u = CVec3(3.0f, 0.0f, 4.0f).normalized();
    QCOMPARE(u.x, 0.6f);
    QCOMPARE(u.y, 0.0f);
    QCOMPARE(u.z, 0.8f);
    // An axis-angle with a zero axis stays finite too: no rotation part at all.
    const CQuat q(1.0f, CVec3(0.0f, 0.0f, 0.0f));
    QVERIFY(std::isfinite(q.w) && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f);
}

void TestVectorQuat::crossAndAngleBetweenVectors()
{
    const CVec3 z = g_vecUnitX.cross(g_vecUnitY);
    QCOMPARE(z.x, 0.0f);
    QCOMPARE(z.y, 0.0f);
    QCOMPARE(z.z, 1.0f);
    // The lengths 2 and 5 must cancel out; only the direction counts.
    QVERIFY(std::fabs(CVec3(2.0f, 0.0f, 0.0f).angleTo(CVec3(0.0f, 5.0f, 0.0f)) - Pi / 2) < 1e-6f);
    // Parallel vectors whose normalised dot rounds above 1 still give 0, not NaN.
    QCOMPARE(CVec3(0.1f, 0.7f, 0.3f).angleTo(CVec3(0.3f, 2.1f, 0.9f)), 0.0f);
    QCOMPARE(CVec3(0.0f, 3.0f, 0.0f).angleTo(CVec3(0.0f, -2.0f, 0.0f)), 3.1415927f);

    CVec3 lerp;
    lerp.setLerp(CVec3(0.0f, 0.0f, 0.0f), CVec3(2.0f, 4.0f, 6.0f), 1.5f); // t is not clamped
    QCOMPARE(lerp.z, 9.0f);
}

void TestVectorQuat::axisAngleMatchesRodrigues_data()
{
    QTest::addColumn<float>("angle");
    QTest::addColumn<float>("ax");
    QTest::addColumn<float>("ay");
    QTest::addColumn<float>("az");
    QTest::newRow("quarter about z") << Pi / 2 << 0.0f << 0.0f << 1.0f;
    // An axis of length 2 must give the same rotation as one of length 1.
    QTest::newRow("unnormalised axis") << 0.7f << 0.0f << 0.0f << 2.0f;
    QTest::newRow("oblique") << 1.234f << 1.0f << -2.0f << 0.5f;
    QTest::newRow("half turn") << Pi << 0.3f << 0.3f << -0.9f;
    QTest::newRow("negative angle") << -2.5f << -1.0f << 0.2f << 0.1f;
    // Half of 7 is 3.5, whose cosine is about -0.94, so half-angle formulas give a negative w
    // here; the matrix comparison is indifferent to that sign.
    QTest::newRow("beyond a full turn") << 7.0f << 0.0f << 1.0f << 1.0f;
}

void TestVectorQuat::axisAngleMatchesRodrigues()
{
    QFETCH(float, angle);
    QFETCH(float, ax);
    QFETCH(float, ay);
    QFETCH(float, az);
    const CQuat q(angle, CVec3(ax, ay, az));
    const auto expected = reference::rodrigues(angle, ax, ay, az);
    QVERIFY2(reference::maxDifference(q.toMatrix(), expected) < 1e-6, qPrintable(text(q)));
    QVERIFY(std::fabs(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z - 1.0f) < 1e-6f);

    // Rotating a vector through the pose agrees with the matrix.
    const CPose pose(q);
    const CVec3 v(0.3f, -1.2f, 2.0f);
    const CVec3 r = pose.rotateVector(v);
    for (int i = 0; i < 3; ++i) {
        // These literals repeat v in double precision and must change together with it.
        const double e = expected[i][0] * 0.3 + expected[i][1] * -1.2 + expected[i][2] * 2.0;
        QVERIFY(std::fabs(r.at(i) - e) < 1e-5);
    }
}

void TestVectorQuat::eulerAnglesMatchProductOfAxisRotations_data()
{
    QTest::addColumn<float>("a");
    QTest::addColumn<float>("b");
    QTest::addColumn<float>("c");
    QTest::newRow("zero") << 0.0f << 0.0f << 0.0f;
    QTest::newRow("x only") << 0.8f << 0.0f << 0.0f;
    QTest::newRow("small") << 0.1f << 0.2f << 0.3f;
    QTest::newRow("large") << 2.9f << -1.1f << -3.0f;
    // With b at a quarter turn the first and third rotations share one axis, so a and c can no
    // longer be told apart. The matrix stays well defined, which is why matrices are compared and
    // not angles.
    QTest::newRow("pole") << 0.4f << Pi / 2 << 0.3f;
}

void TestVectorQuat::eulerAnglesMatchProductOfAxisRotations()
{
    QFETCH(float, a);
    QFETCH(float, b);
    QFETCH(float, c);
    // One expected matrix judges both the quaternion constructor and CMat3::setEulerAngles, so the
    // two must keep the same order of axes.
    const auto expected = reference::euler(a, b, c);
    const CQuat q(a, b, c);
    QVERIFY(reference::maxDifference(q.toMatrix(), expected) < 1e-6);
    CMat3 m;
    m.setEulerAngles(a, b, c);
    QVERIFY(reference::maxDifference(m, expected) < 1e-6);
    if (a == 0.0f && b == 0.0f && c == 0.0f)
        QVERIFY(sameRotation(q, g_quatIdentity, 0.0f));
    // Holds for the rows "zero" and "x only", and pins the first argument to the x axis.
    if (b == 0.0f && c == 0.0f)
        QVERIFY(sameRotation(q, CQuat(a, g_vecUnitX)));
}

void TestVectorQuat::hamiltonProductComposesRotations()
{
    const CQuat p(0.9f, CVec3(1.0f, 2.0f, 3.0f));
    const CQuat q(-1.7f, CVec3(0.0f, 1.0f, -1.0f));
    // The two axes differ, so the factors do not commute and a swapped product would fail.
    const auto expected = reference::multiply(reference::rodrigues(0.9, 1, 2, 3),
                                              reference::rodrigues(-1.7, 0, 1, -1));
    QVERIFY(reference::maxDifference(p.multiply(q).toMatrix(), expected) < 1e-6);
    // i*j = k in Hamilton's convention.
    const CQuat k = CQuat(0, 1, 0, 0).multiply(CQuat(0, 0, 1, 0));
    // sameRotation would also accept -k, the result of j*i; the check on z settles the sign.
    QVERIFY(sameRotation(k, CQuat(0, 0, 0, 1), 0.0f) && k.z == 1.0f);
}

void TestVectorQuat::rotationBetweenDirections()
{
    const CQuat same(CVec3(0.2f, -3.0f, 1.0f), CVec3(0.2f, -3.0f, 1.0f));
    QVERIFY(std::fabs(same.w - 1.0f) < 1e-6f);
    QVERIFY(std::fabs(same.x) < 1e-6f && std::fabs(same.y) < 1e-6f && std::fabs(same.z) < 1e-6f);

    // The target's length of 4 must not affect the angle.
    const CQuat quarter(g_vecUnitX, CVec3(0.0f, 4.0f, 0.0f));
    QVERIFY(sameRotation(quarter, CQuat(Pi / 2, g_vecUnitZ)));

    const CVec3 from(1.0f, 2.0f, -0.5f), to(-3.0f, 0.1f, 2.0f);
    const CVec3 turned = CPose(CQuat(from, to)).rotateVector(from.normalized());
    const CVec3 target = to.normalized();
    // This is a squared distance: 1e-10 allows the two vectors to lie 1e-5 apart.
    QVERIFY(turned.minus(target).dot(turned.minus(target)) < 1e-10f);
}

void TestVectorQuat::angleAxisOfIdentityAndNegatedIdentity()
{
    // For w = -1, twice the arc cosine would be a full turn about no axis; the result must be all
    // zeros, as for w = 1.
    for (const CQuat& q : {CQuat(1, 0, 0, 0), CQuat(-1, 0, 0, 0)}) {
        const CQuat aa = q.toAngleAxis();
        QCOMPARE(aa.w, 0.0f);
        QCOMPARE(aa.x, 0.0f);
        QCOMPARE(aa.y, 0.0f);
        QCOMPARE(aa.z, 0.0f);
    }
}

void TestVectorQuat::angleAxisRoundTrip()
{
    const CVec3 axis = CVec3(1.0f, -2.0f, 2.0f).normalized();
    for (float angle : {0.3f, 2.0f, 3.0f}) {
        // The negated quaternion must report the same angle and axis, not the complement about the
        // opposite axis: 3.0 must not become 2 * Pi - 3.0, about 3.28.
        for (const CQuat& q : {CQuat(angle, axis), CQuat(angle, axis).scaled(-1.0f)}) {
            const CQuat aa = q.toAngleAxis();
            QVERIFY(std::fabs(aa.w - angle) < 1e-5f);
            QVERIFY(std::fabs(aa.x - axis.x) < 1e-5f && std::fabs(aa.z - axis.z) < 1e-5f);
            const CQuat unguarded = q.toAngleAxisUnguarded();
            QVERIFY(std::fabs(unguarded.w - aa.w) < 1e-6f);
        }
    }
}

void TestVectorQuat::slerpEndPointsAndShortWayRound()
{
    const CQuat a(0.4f, CVec3(1.0f, 1.0f, 0.0f));
    const CQuat b(2.2f, CVec3(0.0f, -1.0f, 3.0f));
    CQuat r;
    r.setSlerp(a, b, 0.0f);
    QVERIFY2(sameRotation(r, a), qPrintable(text(r)));
    r.setSlerp(a, b, 1.0f);
    QVERIFY2(sameRotation(r, b, 1e-5f), qPrintable(text(r)));

    // Halfway between 0 and 90 degrees about z is 45 degrees about z.
    r.setSlerp(g_quatIdentity, CQuat(Pi / 2, g_vecUnitZ), 0.5f);
    QVERIFY(sameRotation(r, CQuat(Pi / 4, g_vecUnitZ)));

    // +10 and -10 degrees (stored as 350, the other hemisphere): the short way passes 0, the
    // long way passes 180.
    const CQuat plus10(10.0f * Pi / 180, g_vecUnitZ);
    const CQuat minus10(350.0f * Pi / 180, g_vecUnitZ);
    // Half of 350 degrees is 175, whose cosine is negative. Without this the two ends would lie in
    // one hemisphere and the short-way check would prove little.
    QVERIFY(minus10.w < 0.0f);
    r.setSlerp(plus10, minus10, 0.5f);
    QVERIFY2(sameRotation(r, g_quatIdentity, 1e-5f), qPrintable(text(r)));
    r.setSlerpLong(plus10, minus10, 0.5f);
    QVERIFY2(sameRotation(r, CQuat(Pi, g_vecUnitZ), 1e-5f), qPrintable(text(r)));

    // From q to -q: the same rotation, for every t.
    for (float t : {0.0f, 0.3f, 1.0f}) {
        // The ends are opposite as four-vectors, where a plain slerp would divide by the sine of a
        // half turn.
        r.setSlerp(a, a.scaled(-1.0f), t);
        QVERIFY(sameRotation(r, a));
    }
}

void TestVectorQuat::angleBetweenQuaternionIgnoresSign()
{
    const CQuat q(1.1f, CVec3(0.3f, 0.4f, 0.5f));
    // The bound is loose because an arc cosine is steep near 1: a dot product 6e-8 too small
    // already gives about 3.5e-4, doubled to 7e-4 for the rotation angle.
    QVERIFY(q.angleTo(q) < 1e-3f);
    QVERIFY(q.angleTo(q.scaled(-1.0f)) < 1e-3f);
    // The result is the full rotation angle, 0.5, not the 0.25 between the four-vectors.
    QVERIFY(std::fabs(g_quatIdentity.angleTo(CQuat(0.5f, g_vecUnitY)) - 0.5f) < 1e-5f);
}

void TestVectorQuat::randomRotationsAreUnitQuaternions()
{
    std::srand(3);
    bool negativeW = false, positiveW = false;
    for (int i = 0; i < 2000; ++i) {
        CQuat q;
        q.setRandom();
        const float n = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
        QVERIFY2(std::fabs(n - 1.0f) < 1e-5f, qPrintable(text(q)));
        negativeW |= q.w < 0.0f;
        positiveW |= q.w > 0.0f;
    }
    // Both signs of w must turn up, so a generator confined to one hemisphere fails.
    QVERIFY(negativeW && positiveW);
}

// Supplies a main without an application object. The moc include after it is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestVectorQuat)
#include "tst_vectorquat.moc"
