/*
 * Checks the float matrix, quaternion and pose types against hand-worked values and against
 * rotations built separately in reference.h. The same transform is usually reached by several
 * routes (pose, 3x4 matrix, 4x4 matrix, in-place and returning calls), and each route must give
 * the same result. Tests that take rows of input have a partner ending in _data that fills the
 * table, and the body then runs once per row. Comparisons go through the absolute tolerances of
 * the small helpers below, where a tolerance of 0 demands exact equality.
 */
#include "geometry/cmat3.h"
#include "geometry/cmat34.h"
#include "geometry/cmat4.h"
#include "geometry/cpose.h"
#include "geometry/cquat.h"
#include "reference.h"

#include <QtTest>
#include <cmath>

namespace {
// The nearest float lies slightly above the true value, so sines and cosines of its fractions miss
// 0 by about 1e-7. Results built from it are compared with a tolerance.
constexpr float Pi = 3.14159265f;

// Absolute difference per component, not distance. A NaN makes its comparison false, so it can
// never pass as near.
bool near(const CVec3& a, const CVec3& b, float eps = 1e-5f)
{
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

// Nine significant digits are enough to tell any two different floats apart, so a failure message
// shows even a difference in the last bit.
QString text(const CVec3& v)
{
    return QString("(%1, %2, %3)").arg(double(v.x), 0, 'g', 9).arg(double(v.y), 0, 'g', 9).arg(double(v.z), 0, 'g', 9);
}

// transformBy changes the vector in place; taking p by value leaves the caller's point alone and
// lets the result be used inside an expression.
CVec3 transformed(const CMat34& m, CVec3 p)
{
    p.transformBy(m);
    return p;
}

float maxDiff(const CMat3& a, const CMat3& b)
{
    float worst = 0.0f;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::fabs(a.element(r, c) - b.element(r, c)));
    return worst;
}
}

// QtTest stores table cells as QVariant, so a type used in addColumn or QFETCH must be declared
// here, at global scope and ahead of its first use.
Q_DECLARE_METATYPE(CVec3)
Q_DECLARE_METATYPE(CPose)

class TestMatrixPose : public QObject
{
    Q_OBJECT

private slots:
    void storageLayoutsAreColumnsAndRows();
    void affineTransformOfPoints();
    void rotateAboutAxisTurnsTranslationToo();
    void productAppliesRightOperandFirst();
    // QtTest runs the private slots in declaration order. A slot ending in _data is not a test
    // itself; it is called to fill the table of the slot with the same name.
    void eulerRoundTripAwayFromPoles_data();
    void eulerRoundTripAwayFromPoles();
    void eulerAtGimbalPolesKeepsTheMatrix_data();
    void eulerAtGimbalPolesKeepsTheMatrix();
    void eulerClampsRoundingAboveOne();
    void quaternionFromMatrixAndBack_data();
    void quaternionFromMatrixAndBack();
    void composeThenInvertGivesIdentity_data();
    void composeThenInvertGivesIdentity();
    void poseCompositionMatchesIndependentMatrices();
    void rotationAboutPointKeepsCentreFixed();
    void mat4RoundTripAndProducts();
    void interpolationHalfway();
    void columnsNormalOfTriangle();
};

void TestMatrixPose::storageLayoutsAreColumnsAndRows()
{
    // Written row by row with the translation as fourth entry of each row, while CMat3 holds
    // columns. Entry (1, 2) is therefore 6, the third value of the second row.
    const float rows[12] = {1, 2, 3, 10, 4, 5, 6, 20, 7, 8, 9, 30};
    const CMat34 m = CMat34::fromRows(rows);
    // Column 0 holds the first entries of the three rows.
    QVERIFY(near(m.R.c0, CVec3(1, 4, 7), 0.0f));
    QVERIFY(near(m.t, CVec3(10, 20, 30), 0.0f));
    QCOMPARE(m.R.element(1, 2), 6.0f);

    CMat4 h(m);
    // CMat4 is row-major: index 4 * row + column puts the translation at 3, 7 and 11.
    QCOMPARE(h.m[3], 10.0f);
    QCOMPARE(h.m[7], 20.0f);
    QCOMPARE(h.m[11], 30.0f);
    QCOMPARE(h.m[1], 2.0f);
    // QCOMPARE on floats is relative, so an expected 0 passes only for an exact zero.
    QCOMPARE(h.m[12], 0.0f);
    QCOMPARE(h.m[15], 1.0f);
    h.transpose();
    // After the transpose the translation sits in the bottom row, so the 10 moves from (0, 3) to
    // (3, 0).
    QCOMPARE(h.at(3, 0), 10.0f);
    QCOMPARE(h.at(1, 0), 2.0f);

    // A row-major 4x4 keeps its translation in column 3; its last row is ignored.
    const float full[16] = {1, 2, 3, 10, 4, 5, 6, 20, 7, 8, 9, 30, 99, 99, 99, 99};
    const CMat34 fromFull = CMat34::fromRowMajor(full);
    QVERIFY(near(fromFull.R.c2, CVec3(3, 6, 9), 0.0f) && near(fromFull.t, m.t, 0.0f));

    const CPose pose(CQuat(0.6f, CVec3(1, -1, 2)), CVec3(4, 5, 6));
    float out[16];
    pose.toRowMajor(out);
    const CMat4 expected(pose.toMat34());
    for (int i = 0; i < 16; ++i)
        QCOMPARE(out[i], expected.m[i]);
}

void TestMatrixPose::affineTransformOfPoints()
{
    CMat34 m;
    m.setIdentity();
    const CVec3 p(1.5f, -2.0f, 7.0f);
    QVERIFY(near(transformed(m, p), p, 0.0f));
    m.setTranslation(1.0f, 2.0f, 3.0f);
    QVERIFY(near(transformed(m, CVec3(0, 0, 0)), CVec3(1, 2, 3), 0.0f));
    // translate adds to the translation already there, unlike setTranslation, which replaces it:
    // (1, 2, 3) becomes (2, 2, 3).
    m.translate(1.0f, 0.0f, 0.0f);
    QVERIFY(near(transformed(m, CVec3(0, 0, 0)), CVec3(2, 2, 3), 0.0f));
}

void TestMatrixPose::rotateAboutAxisTurnsTranslationToo()
{
    CMat34 m;
    m.setTranslation(1.0f, 0.0f, 0.0f);
    // The rotation is applied from the left, so it turns the translation as well. The three
    // quarter turns carry it round the axes: x to y, y to z, z back to x.
    m.rotateZ(Pi / 2);
    QVERIFY2(near(m.t, CVec3(0, 1, 0)), qPrintable(text(m.t)));
    m.rotateX(Pi / 2);
    QVERIFY2(near(m.t, CVec3(0, 0, 1)), qPrintable(text(m.t)));
    m.rotateY(Pi / 2);
    QVERIFY2(near(m.t, CVec3(1, 0, 0)), qPrintable(text(m.t)));
}

void TestMatrixPose::productAppliesRightOperandFirst()
{
    // Both products are applied to the origin, so just the translation of each product shows. That
    // is enough to tell the two orders apart.
    CMat34 translation, rotation;
    translation.setTranslation(1.0f, 0.0f, 0.0f);
    rotation.setRotationZ(Pi / 2);
    // Translate, then rotate: (1, 0, 0) becomes (0, 1, 0).
    QVERIFY(near(transformed(rotation.multiply(translation), CVec3(0, 0, 0)), CVec3(0, 1, 0)));
    // Rotate, then translate: the origin only moves by (1, 0, 0).
    QVERIFY(near(transformed(translation.multiply(rotation), CVec3(0, 0, 0)), CVec3(1, 0, 0)));
}

void TestMatrixPose::eulerRoundTripAwayFromPoles_data()
{
    QTest::addColumn<float>("a");
    QTest::addColumn<float>("b");
    QTest::addColumn<float>("c");
    // All rows keep a and c within a half turn and b within a quarter turn, the range in which the
    // angles can come back unchanged. The 1.55 is about 0.02 short of the pole, so a and c can
    // still be separated.
    QTest::newRow("small") << 0.1f << 0.2f << 0.3f;
    QTest::newRow("negative") << -2.0f << -0.7f << 1.5f;
    QTest::newRow("near pole") << 0.5f << 1.55f << -0.5f;
    QTest::newRow("large a and c") << 3.0f << 0.4f << -3.1f;
}

void TestMatrixPose::eulerRoundTripAwayFromPoles()
{
    QFETCH(float, a);
    QFETCH(float, b);
    QFETCH(float, c);
    CMat3 m;
    m.setEulerAngles(a, b, c);
    const CVec3 e = m.getEulerAngles();
    QVERIFY2(near(e, CVec3(a, b, c), 2e-4f), qPrintable(text(e)));
    // The quaternion built from the same three angles must follow the same angle convention as the
    // matrix.
    QVERIFY(near(CQuat(a, b, c).getEulerAngles(), CVec3(a, b, c), 2e-4f));
    // The 4x4 form reads the same upper-left block.
    CMat4 h(CMat34(m, CVec3(5, 6, 7)));
    QVERIFY(near(h.getEulerAngles(), e, 0.0f));
}

void TestMatrixPose::eulerAtGimbalPolesKeepsTheMatrix_data()
{
    QTest::addColumn<float>("a");
    QTest::addColumn<float>("b");
    QTest::addColumn<float>("c");
    QTest::addColumn<float>("expectedZ");
    // At a pole the first and third axes line up, so the matrix fixes only the sum or the
    // difference of a and c. The last row adds up to 4.0, beyond a half turn, and is expected as 4
    // - 2 * Pi, about -2.28.
    QTest::newRow("+pole") << 0.3f << Pi / 2 << 0.5f << 0.8f;         // a + c
    QTest::newRow("-pole") << 0.3f << -Pi / 2 << 0.5f << 0.2f;        // c - a
    QTest::newRow("+pole wraps") << 2.0f << Pi / 2 << 2.0f << 4.0f - 2 * Pi;
}

void TestMatrixPose::eulerAtGimbalPolesKeepsTheMatrix()
{
    QFETCH(float, a);
    QFETCH(float, b);
    QFETCH(float, c);
    QFETCH(float, expectedZ);
    CMat3 m;
    m.setEulerAngles(a, b, c);
    const CVec3 e = m.getEulerAngles();
    // The convention at a pole is to return x as exactly 0 and put the whole remaining turn into
    // z. With a = 0.3 and c = 0.5 at the positive pole, z is 0.8.
    QCOMPARE(e.x, 0.0f);
    QVERIFY2(std::fabs(std::fabs(e.y) - Pi / 2) < 1e-6f, qPrintable(text(e)));
    QVERIFY2(std::fabs(e.z - expectedZ) < 1e-5f, qPrintable(text(e)));
    // The angles differ from the input here, so the proof that nothing was lost is that they
    // rebuild the same matrix.
    CMat3 back;
    back.setEulerAngles(e);
    QVERIFY(maxDiff(back, m) < 1e-5f);
    QVERIFY(reference::maxDifference(back, reference::euler(a, b, c)) < 1e-5);
}

void TestMatrixPose::eulerClampsRoundingAboveOne()
{
    CMat3 m;
    m.setIdentity();
    // Entry (0, 2) is the sine of the second angle. One float step above 1, as rounding can leave
    // it, an arc sine would give NaN; the result must be a quarter turn instead.
    m.ref(0, 2) = 1.0000001f;
    m.ref(0, 0) = 0.0f;
    m.ref(2, 2) = 0.0f;
    const CVec3 e = m.getEulerAngles();
    QCOMPARE(e.y, 1.5707964f);
    QVERIFY(!std::isnan(e.x) && !std::isnan(e.z));
}

void TestMatrixPose::quaternionFromMatrixAndBack_data()
{
    QTest::addColumn<float>("angle");
    QTest::addColumn<CVec3>("axis");
    QTest::newRow("identity") << 0.0f << CVec3(1, 0, 0);
    // The trace is 1 + 2 * cos(angle), so a half turn gives -1 and a quaternion whose w is 0.
    // Dividing by w is then no way to get the other parts, and each of the three axes makes a
    // different component the largest.
    QTest::newRow("half turn x (trace -1)") << Pi << CVec3(1, 0, 0);
    QTest::newRow("half turn y") << Pi << CVec3(0, 1, 0);
    QTest::newRow("half turn z") << Pi << CVec3(0, 0, 1);
    QTest::newRow("near half turn oblique") << 3.0f << CVec3(1, 2, 3);
    QTest::newRow("small oblique") << 0.2f << CVec3(-1, 0.5f, 2);
    QTest::newRow("two radians") << 2.0f << CVec3(0, -1, 1);
}

void TestMatrixPose::quaternionFromMatrixAndBack()
{
    QFETCH(float, angle);
    QFETCH(CVec3, axis);
    const auto expected = reference::rodrigues(angle, axis.x, axis.y, axis.z);
    CMat3 m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.ref(r, c) = float(expected[r][c]);
    const CQuat q = CQuat::fromMatrix(m);
    const CQuat direct(angle, axis);
    // q and -q are the same rotation, and near a half turn w is so close to 0 that either sign may
    // come out. All four components must agree under one common sign, so a single flipped
    // component still fails.
    const bool same = std::fabs(q.w - direct.w) < 1e-6f && std::fabs(q.x - direct.x) < 1e-6f
        && std::fabs(q.y - direct.y) < 1e-6f && std::fabs(q.z - direct.z) < 1e-6f;
    const bool negated = std::fabs(q.w + direct.w) < 1e-6f && std::fabs(q.x + direct.x) < 1e-6f
        && std::fabs(q.y + direct.y) < 1e-6f && std::fabs(q.z + direct.z) < 1e-6f;
    QVERIFY2(same || negated, qPrintable(QString("%1 %2 %3 %4").arg(q.w).arg(q.x).arg(q.y).arg(q.z)));
    QVERIFY(reference::maxDifference(q.toMatrix(), expected) < 1e-6);
}

void TestMatrixPose::composeThenInvertGivesIdentity_data()
{
    QTest::addColumn<CPose>("pose");
    QTest::newRow("identity") << CPose(CQuat(1, 0, 0, 0), CVec3(0, 0, 0));
    QTest::newRow("translation only") << CPose(CVec3(1, -2, 3));
    QTest::newRow("rotation only") << CPose(CQuat(2.0f, CVec3(1, 1, 1)));
    QTest::newRow("general") << CPose(CQuat(-1.3f, CVec3(0.2f, -1, 0.4f)), CVec3(150, 50, -20));
    QTest::newRow("half turn") << CPose(CQuat(Pi, CVec3(0, 1, 0)), CVec3(0.5f, 0.5f, 0.5f));
}

void TestMatrixPose::composeThenInvertGivesIdentity()
{
    QFETCH(CPose, pose);
    // Float rounding grows with the size of the translation.
    const float tol = 1e-6f + 4e-7f * std::sqrt(pose.t.dot(pose.t));
    // Both orders are tried because the inverse has to cancel from the left and from the right.
    // The w of the result may be 1 or -1, both meaning no rotation.
    for (const CPose& r : {pose.compose(pose.inverse()), pose.inverse().compose(pose)}) {
        QVERIFY2(std::fabs(std::fabs(r.q.w) - 1.0f) < 1e-6f, qPrintable(QString::number(r.q.w)));
        QVERIFY(near(CVec3(r.q.x, r.q.y, r.q.z), CVec3(0, 0, 0), 1e-6f));
        QVERIFY2(near(r.t, CVec3(0, 0, 0), tol), qPrintable(text(r.t)));
    }
    // The in-place inverse is checked through matrices, a route that does not use compose.
    CPose inPlace = pose;
    inPlace.invert();
    CMat34 product = pose.toMat34().multiply(inPlace.toMat34());
    CMat3 identity;
    identity.setIdentity();
    QVERIFY(maxDiff(product.R, identity) < 1e-6f);
    QVERIFY(near(product.t, CVec3(0, 0, 0), tol));
    QVERIFY(near(pose.transformPoint(CVec3(0, 0, 0)), pose.t, 0.0f));
}

void TestMatrixPose::poseCompositionMatchesIndependentMatrices()
{
    const CPose a(CQuat(0.7f, CVec3(0, 0, 1)), CVec3(1, 2, 3));
    const CPose b(CQuat(-1.1f, CVec3(1, 0, 1)), CVec3(-4, 0.5f, 2));
    const auto Ra = reference::rodrigues(0.7, 0, 0, 1);
    const auto Rb = reference::rodrigues(-1.1, 1, 0, 1);
    const double p[3] = {0.3, -0.2, 1.5};
    // Independent: apply b, then a.
    double pb[3], pab[3];
    for (int i = 0; i < 3; ++i)
        pb[i] = Rb[i][0] * p[0] + Rb[i][1] * p[1] + Rb[i][2] * p[2] + b.t.at(i);
    for (int i = 0; i < 3; ++i)
        pab[i] = Ra[i][0] * pb[0] + Ra[i][1] * pb[1] + Ra[i][2] * pb[2] + a.t.at(i);
    const CVec3 expected{float(pab[0]), float(pab[1]), float(pab[2])};
    const CVec3 point(0.3f, -0.2f, 1.5f);

    // Every route below must apply b first and then a, as the reference does. The transformByPose
    // calls therefore come in the order b, a, the reverse of how the product is written.
    QVERIFY(near(a.compose(b).transformPoint(point), expected));
    CPose product;
    product.setProduct(a, b);
    QVERIFY(near(product.transformPoint(point), expected));
    CPose inPlace = a;
    inPlace.composeInPlace(b);
    QVERIFY(near(inPlace.transformPoint(point), expected));
    QVERIFY(near(transformed(a.toMat34().multiply(b.toMat34()), point), expected));
    CVec3 viaPose = point;
    viaPose.transformByPose(b);
    viaPose.transformByPose(a);
    QVERIFY(near(viaPose, expected));
    // The pose's axes are the columns of its rotation.
    QVERIFY(near(a.axis(0), CVec3(float(Ra[0][0]), float(Ra[1][0]), float(Ra[2][0]))));
}

void TestMatrixPose::rotationAboutPointKeepsCentreFixed()
{
    const CVec3 centre(2, 3, 4);
    // Turning about a point c means R * (p - c) + c, so the translation is c - R * c. Here R * c
    // is (-3, 2, 4), which gives (5, 1, 0).
    const CPose turn(Pi / 2, centre, CVec3(0, 0, 1));
    QVERIFY(near(turn.transformPoint(centre), centre));
    QVERIFY(near(turn.transformPoint(centre.plus(g_vecUnitX)), centre.plus(g_vecUnitY)));
}

void TestMatrixPose::mat4RoundTripAndProducts()
{
    const CMat34 m(CPose(CQuat(0.9f, CVec3(1, 2, 0)), CVec3(7, 8, 9)));
    const CMat4 h(m);
    QCOMPARE(h.at(3, 0), 0.0f);
    QCOMPARE(h.at(3, 1), 0.0f);
    QCOMPARE(h.at(3, 2), 0.0f);
    QCOMPARE(h.at(3, 3), 1.0f);
    CMat34 back;
    back.assignMat4(h);
    QVERIFY(maxDiff(back.R, m.R) == 0.0f && near(back.t, m.t, 0.0f));

    // The 4x4 product matches the affine product of the same transforms.
    const CMat34 n(CPose(CQuat(-0.4f, CVec3(0, 1, 1)), CVec3(-1, 0, 2)));
    CMat34 viaMat4;
    // The translation gets a wider tolerance than the rotation because its values reach about 10,
    // where float steps are coarser.
    viaMat4.assignMat4(h.multiply(CMat4(n)));
    const CMat34 direct = m.multiply(n);
    QVERIFY(maxDiff(viaMat4.R, direct.R) < 1e-6f && near(viaMat4.t, direct.t, 1e-5f));
    CMat4 inPlace = h;
    inPlace.multiplyInPlace(CMat4(n));
    QCOMPARE(inPlace.m[7], viaMat4.t.y);

    CMat4 t;
    t.setTranslation(1, 2, 3);
    QCOMPARE(t.m[11], 3.0f);
    CMat4 rz;
    rz.setRotationZ(Pi / 2);
    const CMat4 prod = rz.multiply(t);
    // The quarter turn takes the translation (1, 2, 3) to (-2, 1, 3), so index 3 holds -2 and
    // index 7 holds 1.
    QVERIFY(std::fabs(prod.m[3] + 2.0f) < 1e-6f && std::fabs(prod.m[7] - 1.0f) < 1e-6f);
    // Scaling covers the translation entries too: 2 * 1 + 1 = 3.
    QCOMPARE(t.scaled(2.0f).plus(t).m[3], 3.0f);
    QCOMPARE(t.minus(t).m[0], 0.0f);
}

void TestMatrixPose::interpolationHalfway()
{
    const CPose a(CQuat(0.0f, CVec3(0, 0, 1)), CVec3(0, 0, 0));
    const CPose b(CQuat(Pi / 2, CVec3(0, 0, 1)), CVec3(2, 4, 6));
    CMat34 mid;
    mid.setInterpolation(a.toMat34(), b.toMat34(), 0.5f);
    // Halfway must be a true 45 degree rotation. Averaging the matrix entries would give a first
    // column of (0.5, 0.5, 0), only 0.71 long, and fail.
    const auto expected = reference::rodrigues(Pi / 4, 0, 0, 1);
    QVERIFY(reference::maxDifference(mid.R, expected) < 1e-6);
    QVERIFY(near(mid.t, CVec3(1, 2, 3)));
    CMat3 r;
    r.setInterpolation(a.toMat34().R, b.toMat34().R, 0.5f);
    QVERIFY(reference::maxDifference(r, expected) < 1e-6);
}

void TestMatrixPose::columnsNormalOfTriangle()
{
    // The columns are the three corner points, not edge vectors. Either direction of the normal is
    // accepted, but its length must be 1.
    const CMat3 corners(CVec3(0, 0, 0), CVec3(1, 0, 0), CVec3(0, 1, 0));
    const CVec3 n = corners.columnsNormal();
    QVERIFY(near(n, CVec3(0, 0, 1)) || near(n, CVec3(0, 0, -1)));
    QVERIFY(std::fabs(std::fabs(n.z) - 1.0f) < 1e-6f);
    // Corners on one line have parallel edges and no normal. The result must be exactly zero, not
    // the NaN that dividing by a zero length would give.
    const CMat3 collinear(CVec3(0, 0, 0), CVec3(1, 1, 1), CVec3(2, 2, 2));
    QVERIFY(near(collinear.columnsNormal(), CVec3(0, 0, 0), 0.0f));
}

// None of these tests needs an application object or an event loop. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestMatrixPose)
#include "tst_matrixpose.moc"
