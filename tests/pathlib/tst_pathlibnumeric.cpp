/*
 * Checks the small numeric helpers and the heap-allocated matrix and vector, mainly where plain
 * float code would give NaN, fail or share memory. Matrices are filled and compared through their
 * row-major data array, with expected values worked out by hand or got from a second route, such
 * as multiplying an inverse back. The geometry types enter through conversions and mixed products,
 * which have to agree on one layout. Inversion, transposition and the in-place product change
 * their object, so a test that still needs the original copies it first.
 */
#include "geometry/cmat3.h"
#include "geometry/cmat34.h"
#include "geometry/cmat6.h"
#include "geometry/cpose.h"
#include "pathlib/cmath.h"
#include "pathlib/cmatrix.h"
#include "pathlib/cvector.h"

#include <QtTest>
#include <cmath>
#include <limits>

namespace {
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// Fills row by row: with 2 rows and 3 columns, 1 to 6 puts 4 at the start of row 1. The list must
// not hold more than rows * cols values, as nothing here stops the index.
CMatrix matrixOf(int rows, int cols, std::initializer_list<float> values)
{
    CMatrix m(rows, cols);
    int i = 0;
    for (float v : values)
        m.data[i++] = v;
    return m;
}

// QString::number keeps six significant digits by default, so comparing two dumps ignores float
// round-off below that.
QString dump(const CMatrix& m)
{
    QStringList parts;
    for (int i = 0; i < m.rows * m.cols; ++i)
        parts << QString::number(double(m.data[i]));
    return parts.join(' ');
}
}

class TestPathlibNumeric : public QObject
{
    Q_OBJECT

private slots:
    void guardedArcFunctionsStayFiniteAtAndBeyondOne_data();
    void guardedArcFunctionsStayFiniteAtAndBeyondOne();
    void safeRemainderRefusesZeroAndNonFiniteOperands();
    void clampsApplyUpperBoundFirstSoLowerBoundWins();
    void invertMatchesKnownInverses_data();
    void invertMatchesKnownInverses();
    void invertReportsSingularAndNaNMatrices_data();
    void invertReportsSingularAndNaNMatrices();
    void inverseOfRandomMatrixTimesMatrixIsIdentity();
    void identityAndTransposeOnNonSquareShapes();
    void productsAgainstGeometryTypesUseHomogeneousForm();
    void vectorConversionsAndProducts();
    void copiesOwnTheirArrays();
};

// Finite input beyond ±1 is treated as ±1, so slight round-off such as 1.0001 still gives a usable
// angle. NaN and the infinities are not clamped but give 0 from both functions, hence 0 and not pi
// / 2 for asin of +inf.
void TestPathlibNumeric::guardedArcFunctionsStayFiniteAtAndBeyondOne_data()
{
    QTest::addColumn<float>("input");
    QTest::addColumn<float>("asinExpected");
    QTest::addColumn<float>("acosExpected");
    QTest::newRow("one") << 1.0f << 1.5707964f << 0.0f;
    QTest::newRow("just above one") << 1.0001f << 1.5707964f << 0.0f;
    QTest::newRow("minus one") << -1.0f << -1.5707964f << 3.1415927f;
    QTest::newRow("minus two") << -2.0f << -1.5707964f << 3.1415927f;
    QTest::newRow("NaN") << NaN << 0.0f << 0.0f;
    QTest::newRow("+inf") << Inf << 0.0f << 0.0f;
    QTest::newRow("-inf") << -Inf << 0.0f << 0.0f;
    QTest::newRow("half") << 0.5f << float(std::asin(0.5)) << float(std::acos(0.5));
    QTest::newRow("zero") << 0.0f << 0.0f << 1.5707964f;
}

void TestPathlibNumeric::guardedArcFunctionsStayFiniteAtAndBeyondOne()
{
    QFETCH(float, input);
    QFETCH(float, asinExpected);
    QFETCH(float, acosExpected);
    QCOMPARE(safeAsin(input), asinExpected);
    QCOMPARE(safeAcos(input), acosExpected);
}

void TestPathlibNumeric::safeRemainderRefusesZeroAndNonFiniteOperands()
{
    QCOMPARE(safeFmodf(5.0f, 0.0f), 0.0f);
    // The sign follows the dividend, as with fmodf: -5 = -1 * 3 - 2.
    QCOMPARE(safeFmodf(-5.0f, 3.0f), -2.0f);
    QCOMPARE(safeFmodf(NaN, 3.0f), 0.0f);
    // Plain fmodf would return 3 here; the guarded form gives 0 for an infinite divisor.
    QCOMPARE(safeFmodf(3.0f, Inf), 0.0f);
    QCOMPARE(safeFmod(7.5, 2.0), 1.5);
    QCOMPARE(safeFmod(1.0, 0.0), 0.0);
    QCOMPARE(safeFmod(double(NaN), 2.0), 0.0);
}

void TestPathlibNumeric::clampsApplyUpperBoundFirstSoLowerBoundWins()
{
    // The arguments are lower bound, upper bound and value. With crossed bounds, 3 is first cut to
    // 1 and then raised to 5, so the lower bound has the last word.
    QCOMPARE(limitInt(5, 1, 3), 5);
    QCOMPARE(limitInt(0, 10, 11), 10);
    QCOMPARE(limitInt(0, 10, -1), 0);
    float f = 3.0f;
    // These forms return nothing and change their last argument in place, for float and for int.
    clampValue(5.0f, 1.0f, f);
    QCOMPARE(f, 5.0f);
    f = 2.5f;
    limitFloat(0.0f, 2.0f, f);
    QCOMPARE(f, 2.0f);
    int i = -4;
    clampValue(-3, 3, i);
    QCOMPARE(i, -3);
    QCOMPARE(vec3Length(CVec3(3.0f, 0.0f, 4.0f)), 5.0f);
    CVec3 a(1.0f, 2.0f, 3.0f), b(0.0f, 0.0f, 0.0f), c(0.0f, 0.0f, 0.0f);
    // The two copies take their arguments in opposite order: source first here, destination first
    // in the next line.
    vec3CopyTo(a, b);
    vec3Copy(c, a);
    QCOMPARE(b.y, 2.0f);
    QCOMPARE(c.z, 3.0f);
}

void TestPathlibNumeric::invertMatchesKnownInverses_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QVector<float>>("matrix");
    QTest::addColumn<QVector<float>>("inverse");
    // The first pivot lies in row 1, so rows are swapped and the closing column swap undoes it.
    QTest::newRow("exchange") << 2 << QVector<float>{0, 1, 1, 0} << QVector<float>{0, 1, 1, 0};
    QTest::newRow("1x1") << 1 << QVector<float>{4} << QVector<float>{0.25f};
    QTest::newRow("diagonal") << 3 << QVector<float>{2, 0, 0, 0, 4, 0, 0, 0, -8}
                              << QVector<float>{0.5f, 0, 0, 0, 0.25f, 0, 0, 0, -0.125f};
    // det = 1; inverse worked out by cofactors.
    QTest::newRow("3x3 general") << 3 << QVector<float>{1, 2, 3, 0, 1, 4, 5, 6, 0}
                                 << QVector<float>{-24, 18, 5, 20, -15, -4, -5, 4, 1};
}

// The inverse replaces the matrix itself. The tolerance is absolute, 1e-4, which leaves room for
// float round-off in entries as large as 24.
void TestPathlibNumeric::invertMatchesKnownInverses()
{
    QFETCH(int, order);
    QFETCH(QVector<float>, matrix);
    QFETCH(QVector<float>, inverse);
    CMatrix m(order, order);
    std::copy(matrix.begin(), matrix.end(), m.data);
    QVERIFY(m.invert());
    for (int i = 0; i < order * order; ++i)
        QVERIFY2(std::fabs(m.data[i] - inverse[i]) < 1e-4f, qPrintable(dump(m)));
}

void TestPathlibNumeric::invertReportsSingularAndNaNMatrices_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QVector<float>>("matrix");
    QTest::newRow("all equal") << 2 << QVector<float>{2, 2, 2, 2};
    QTest::newRow("zero") << 2 << QVector<float>{0, 0, 0, 0};
    // Row 1 is twice row 0, so a zero pivot turns up only after elimination, not in the input as
    // in the row above.
    QTest::newRow("rank two") << 3 << QVector<float>{1, 2, 3, 2, 4, 6, 0, 1, 1};
    // NaN has to be reported as a failure too, not passed on as an inverse. The contents left
    // after a failure are not checked.
    QTest::newRow("all NaN") << 2 << QVector<float>{NaN, NaN, NaN, NaN};
}

void TestPathlibNumeric::invertReportsSingularAndNaNMatrices()
{
    QFETCH(int, order);
    QFETCH(QVector<float>, matrix);
    CMatrix m(order, order);
    std::copy(matrix.begin(), matrix.end(), m.data);
    QVERIFY(!m.invert());
}

void TestPathlibNumeric::inverseOfRandomMatrixTimesMatrixIsIdentity()
{
    std::srand(7);
    for (int order : {2, 4, 6, 9}) {
        CMatrix m(order, order);
        for (int i = 0; i < order * order; ++i)
            m.data[i] = float(std::rand()) / float(RAND_MAX) * 2.0f - 1.0f;
        // Entries lie in [-1, 1], so for order 4 the diagonal is at least 3 and the other three
        // entries of a row add up to at most 3 in size.
        for (int i = 0; i < order; ++i)
            m.element(i, i) += float(order); // diagonally dominant, so well conditioned
        // invert() overwrites its object, and m is still needed for the product.
        CMatrix inv(m);
        QVERIFY(inv.invert());
        const CMatrix p = m.multiply(inv);
        for (int r = 0; r < order; ++r)
            for (int c = 0; c < order; ++c)
                QVERIFY2(std::fabs(p.element(r, c) - (r == c ? 1.0f : 0.0f)) < 1e-5f,
                         qPrintable(QString("order %1: %2").arg(order).arg(dump(p))));
    }
}

void TestPathlibNumeric::identityAndTransposeOnNonSquareShapes()
{
    CMatrix m(2, 3);
    // On a 2 by 3 shape the ones stand where row equals column, and the extra column stays 0.
    m.setIdentity();
    QCOMPARE(dump(m), QString("1 0 0 0 1 0"));

    CMatrix t = matrixOf(2, 3, {1, 2, 3, 4, 5, 6});
    t.transpose();
    QCOMPARE(t.rows, 3);
    QCOMPARE(t.cols, 2);
    QCOMPARE(dump(t), QString("1 4 2 5 3 6"));

    // In place, a square right operand keeps the shape.
    CMatrix a = matrixOf(2, 2, {1, 2, 3, 4});
    // The exchange matrix on the right swaps columns, giving 2 1 4 3; on the left it would swap
    // rows and give 3 4 1 2.
    a.multiplyInPlace(matrixOf(2, 2, {0, 1, 1, 0}));
    QCOMPARE(dump(a), QString("2 1 4 3"));
    // Doubled, a is 4 2 8 6; less 1 and halved that makes 1.5 0.5 3.5 2.5.
    QCOMPARE(dump(a.plus(a).minus(matrixOf(2, 2, {1, 1, 1, 1})).scaled(0.5f)),
             QString("1.5 0.5 3.5 2.5"));
}

void TestPathlibNumeric::productsAgainstGeometryTypesUseHomogeneousForm()
{
    CMat34 pose;
    pose.setRotationZ(float(M_PI / 2));
    pose.t = CVec3(1.0f, 2.0f, 3.0f);
    const CMatrix h(pose);
    QCOMPARE(h.rows, 4);
    QCOMPARE(h.element(3, 3), 1.0f);
    // The translation fills column 3, so t.y is found in row 1.
    QCOMPARE(h.element(1, 3), 2.0f);

    // Row vector (x, y, z, 1) times the homogeneous form == the product with the CMat34.
    CMatrix row = matrixOf(1, 4, {1, 0, 0, 1});
    // The product is about (0, -1, 0, 2): the last 2 is t.x plus the 1 from the implied bottom row
    // (0, 0, 0, 1), so leaving that row out would show.
    const CMatrix viaPose = row.multiply(pose);
    const CMatrix viaMatrix = row.multiply(h);
    for (int c = 0; c < 4; ++c)
        QVERIFY(std::fabs(viaPose.element(0, c) - viaMatrix.element(0, c)) < 1e-6f);

    // A 3x4 heap matrix turns back into the same CMat34.
    const CMat34 back(h);
    QCOMPARE(back.t.z, 3.0f);
    // A quarter turn about z has -sin(90°) = -1 at (0, 1), so adding 1 leaves about 0.
    QVERIFY(std::fabs(back.R.element(0, 1) + 1.0f) < 1e-6f);

    // The 6x6 block form reads block (r div 3, c div 3), element (r mod 3, c mod 3).
    CMat6 m6;
    m6.setIdentity();
    m6.B.ref(2, 0) = 7.0f;
    const CMatrix big(m6);
    // (2, 3) is block row 0, block column 1, inner element (2, 0): B is the upper right block.
    QCOMPARE(big.element(2, 3), 7.0f);
    QCOMPARE(big.element(4, 4), 1.0f);
    CMatrix ones(1, 6);
    for (int i = 0; i < 6; ++i)
        ones.data[i] = 1.0f;
    // A row of ones adds up column 3: the 1 of the identity at (3, 3) and the 7 in B.
    QCOMPARE(ones.multiply(m6).element(0, 3), 8.0f);
}

void TestPathlibNumeric::vectorConversionsAndProducts()
{
    const CPose pose(CQuat(1.0f, 0.0f, 0.0f, 0.0f), CVec3(1.0f, 2.0f, 3.0f));
    // The pose takes its rotation first, but the vector stores the translation first and then the
    // four quaternion values. The dot product below uses the same order: 1 + 4 + 9 + 1 = 15.
    const CVector v(pose);
    QCOMPARE(v.count, 7);
    const QVector<float> expected{1, 2, 3, 1, 0, 0, 0};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(v.at(i), expected[i]);
    QCOMPARE(v.dot(pose), 15.0f);

    const CMatrix m = matrixOf(2, 3, {1, 2, 3, 4, 5, 6});
    // Row 0 gives 1 - 3 and row 1 gives 4 - 6; the result has one entry per matrix row, not per
    // column.
    const CVector r = m.multiply(CVector(CVec3(1.0f, 0.0f, -1.0f)));
    QCOMPARE(r.count, 2);
    QCOMPARE(r.at(0), -2.0f);
    QCOMPARE(r.at(1), -2.0f);
    QCOMPARE(CVector(CQuat(0.5f, 0.5f, 0.5f, 0.5f)).dot(CQuat(1.0f, 1.0f, 1.0f, 1.0f)), 2.0f);
}

void TestPathlibNumeric::copiesOwnTheirArrays()
{
    CMatrix a = matrixOf(1, 2, {1, 2});
    CMatrix b(a);
    // Writing through the copy shows whether the array was really duplicated; a shared one would
    // change a as well.
    b.element(0, 0) = 9.0f;
    QCOMPARE(a.element(0, 0), 1.0f);
    CMatrix c(1, 2);
    c.copyValues(b);
    QCOMPARE(c.element(0, 0), 9.0f);
    // Equal values are not enough: c has to keep its own array, or a later write to b would reach
    // it.
    QVERIFY(c.data != b.data);

    CVector v(2);
    v.at(0) = 1.0f;
    v.at(1) = 2.0f;
    CVector w(v);
    w.at(1) = 5.0f;
    QCOMPARE(v.at(1), 2.0f);
    // 2 from v plus 5 from w, which also shows that the write to w took effect.
    QCOMPARE(v.plus(w).at(1), 7.0f);
}

// No test here needs an event loop, so this main creates no application object.
QTEST_APPLESS_MAIN(TestPathlibNumeric)
#include "tst_pathlibnumeric.moc"
