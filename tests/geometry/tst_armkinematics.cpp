/*
 * Checks the six-axis inverse solver against known angles, against poses computed forwards from
 * chosen joints, and against targets it cannot reach. Most tests go through solve(), which sets up
 * a new solver; targetOf() supplies the pose for the round trips. A slot without a valid angle
 * carries a marker instead of an angle, so the tests also check which slots are marked. Tests that
 * read the log create their TempAppDir before solving, because the solver writes its lines during
 * the call.
 */
#include "geometry/armkinematics.h"
#include "kelvarytable.h"
#include "tests/support/tempappdir.h"

#include <QtTest>
#include <cmath>

namespace {
// Stands in for an angle before the slot offsets are added, so slot 2 shows 1000 + 90 = 1090 and
// slot 5 shows 1000 - 90 = 910.
constexpr double Marker = 1000.0;

QString text(const QVector<double>& j)
{
    QStringList parts;
    for (double v : j)
        parts << QString::number(v, 'f', 4);
    return "[" + parts.join(", ") + "]";
}

// Position in the table's length unit, angles in degrees. A new solver for each call keeps one
// table from affecting the next result.
QVector<double> solve(const QVector<DhParam>& table, double x, double y, double z, double rx,
                      double ry, double rz)
{
    ArmKinematics k;
    k.setup(table);
    return k.inverse(x, y, z, rx, ry, rz);
}

// Replaces the lengths but keeps the twists and joint offsets of the shipped arm. d6 has the
// solver's sign, not the chain's.
QVector<DhParam> lengths(float d1, float a1, float a2, float a3, float d4, float d6)
{
    QVector<DhParam> t = kelvaryTable();
    t[0].d = d1;
    t[1].a = a1;
    t[2].a = a2;
    t[3].a = a3;
    t[3].d = d4;
    t[5].d = d6;
    return t;
}

// The target pose that the arm reaches with the given result slots.
void targetOf(const double joints[6], double pose[6])
{
    // The chain with d6 negated is needed here: only then does the pose, solved with
    // kelvaryTable(), lead back to the same joints.
    const CMat34 m = forwardKinematics(kelvaryChain(), joints);
    pose[0] = m.t.x;
    pose[1] = m.t.y;
    pose[2] = m.t.z;
    zyxAnglesOf(m.R, pose[3], pose[4], pose[5]);
}

// Offers just dhParams(), which is all that setup() needs from an arm.
struct FakeArm
{
    QVector<DhParam> rows;
    const QVector<DhParam>& dhParams() const { return rows; }
};
}

// Lets QVector<DhParam> serve as a test data column; Qt derives the vector's metatype from that of
// its element.
Q_DECLARE_METATYPE(DhParam)

class TestArmKinematics : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot ending in _data first and then runs the test of the same name once
    // for each row it added.
    void knownTargetsOfTheShippedArm_data();
    void knownTargetsOfTheShippedArm();
    void zeroPoseGivesZeroInEverySlot_data();
    void zeroPoseGivesZeroInEverySlot();
    void wristFlippedOverTheTopMarksJointFour();
    void unreachableTargetMarksShoulderAndElbowAndStillLogs();
    void jointThreeBeyondLimitMarksOnlyItsSlot();
    void straightWristFoldsJointsFourAndSix();
    void wristFoldedBackMarksJointFive();
    void wristCentreAboveBaseGivesJointOneZero();
    void wristCentreBehindShoulderJointComesBack();
    void zeroUpperArmLengthHasNoElbowSolution();
    void setupIgnoresTablesWithoutSixRows();
    void limitBoundsAreInside_data();
    void limitBoundsAreInside();
    void squareMatrixHelpers();
    void forwardKinematicsOfZeroPoseAndShortTable();
};

void TestArmKinematics::knownTargetsOfTheShippedArm_data()
{
    QTest::addColumn<QVector<double>>("target");
    QTest::addColumn<QVector<double>>("expected");
    // Joint 1 is atan2(50, 150) = 18.435. To keep the tool level and unturned, joint 5 undoes
    // joints 2 and 3 (-1.073 + 47.772 = 46.699) and joint 6 undoes joint 1.
    QTest::newRow("in front, level tool")
        << QVector<double>{150, 50, 150, 0, 0, 0}
        << QVector<double>{18.435, -1.073, 47.772, 0, -46.699, -18.435};
    // Tool pointing along +x needs joint 5 beyond its limits: 1000 - 90 in its slot. NaN: any
    // value that is not a marker.
    const double any = qQNaN();
    QTest::newRow("tool turned about y")
        << QVector<double>{198.67, 0, 230.72, 0, 90, 0}
        << QVector<double>{0, any, any, any, 910, any};
}

void TestArmKinematics::knownTargetsOfTheShippedArm()
{
    QFETCH(QVector<double>, target);
    QFETCH(QVector<double>, expected);
    const QVector<double> j = solve(kelvaryTable(), target[0], target[1], target[2], target[3],
                                    target[4], target[5]);
    QCOMPARE(j.size(), 6);
    for (int i = 0; i < 6; ++i) {
        // NaN compares unequal to everything, so it needs its own test. The limit of 900 lies
        // below the smallest marker, 910, and a NaN result fails as well.
        if (std::isnan(expected[i]))
            QVERIFY2(std::fabs(j[i]) < 900.0, qPrintable(text(j)));
        else
            QVERIFY2(std::fabs(j[i] - expected[i]) < 1e-3, qPrintable(text(j)));
    }
}

void TestArmKinematics::zeroPoseGivesZeroInEverySlot_data()
{
    QTest::addColumn<QVector<DhParam>>("table");
    QTest::newRow("shipped arm") << kelvaryTable();
    QTest::newRow("no shoulder offset") << lengths(90, 0, 120, 15, 140, 30);
    QTest::newRow("negative base height") << lengths(-20, 10, 200, 5, 100, -50);
}

void TestArmKinematics::zeroPoseGivesZeroInEverySlot()
{
    QFETCH(QVector<DhParam>, table);
    const double d1 = table[0].d, a1 = table[1].a, a2 = table[2].a, a3 = table[3].a;
    const double d4 = table[3].d, d6 = table[5].d;
    // The zero pose has the wrist centre at (a1 + d4, 0, d1 + a2 + a3), and the target lies d6
    // below it. For the shipped arm that is x = 198.67 and z = 255 + 24.28 = 279.28.
    const QVector<double> j = solve(table, a1 + d4, 0, d1 + a2 + a3 - d6, 0, 0, 0);
    for (int i = 0; i < 6; ++i)
        QVERIFY2(std::fabs(j[i]) < 1e-4, qPrintable(text(j)));
}

void TestArmKinematics::wristFlippedOverTheTopMarksJointFour()
{
    const QVector<DhParam> table = kelvaryTable();
    const double d1 = 127, a1 = 29.69f, a2 = 108, a3 = 20, d4 = 168.98f, d6 = -24.28f;
    // Half a turn about x reverses the tool's z, hence + d6 here. The wrist centre stays where the
    // zero pose has it, and the forearm lies along x, so joint 4 alone would have to turn 180
    // degrees.
    const QVector<double> j = solve(table, a1 + d4, 0, d1 + a2 + a3 + d6, 180, 0, 0);
    QVERIFY2(std::fabs(j[3] - Marker) < 1e-9, qPrintable(text(j)));
    for (int i : {0, 1, 2, 4, 5})
        QVERIFY2(std::fabs(j[i]) < 1e-4, qPrintable(text(j)));
}

void TestArmKinematics::unreachableTargetMarksShoulderAndElbowAndStillLogs()
{
    TempAppDir app;
    // The upper arm (108) and the forearm (hypot(20, 168.98), about 170.2) reach some 278 from the
    // shoulder joint, far short of this target.
    const QVector<double> j = solve(kelvaryTable(), 1000, 0, 0, 0, 0, 0);
    QCOMPARE(j[1], 1090.0);
    QCOMPARE(j[2], 1000.0);
    // No forearm to orient the wrist from: the wrist slots carry the marker as well.
    QCOMPARE(j[3], 1000.0);
    QCOMPARE(j[4], 910.0);
    QCOMPARE(j[5], 1000.0);
    const QString log = QString::fromUtf8(app.readFile("data/error.log"));
    QVERIFY2(log.contains("===>1 Time use "), qPrintable(log));
    // The log holds values before the slot offsets, so the joint 5 marker reads 1000 here, not
    // 910.
    QVERIFY2(log.contains("0.0000,1000.0000,1000.0000,1000.0000,1000.0000,1000.0000"),
             qPrintable(log));
    QVERIFY(!log.contains("VAILD")); // traces never reach the log
}

void TestArmKinematics::jointThreeBeyondLimitMarksOnlyItsSlot()
{
    TempAppDir app;
    const double joints[6] = {20, 10, 85, 30, -40, 15};
    double pose[6];
    targetOf(joints, pose);
    // Joint 3 at 85 is past its limit, yet the other slots must match the chosen joints: the wrist
    // is worked out from the real elbow angle, not from the marker.
    const QVector<double> j = solve(kelvaryTable(), pose[0], pose[1], pose[2], pose[3], pose[4], pose[5]);
    QCOMPARE(j[2], 1000.0);
    for (int i : {0, 1, 3, 4, 5})
        QVERIFY2(std::fabs(j[i] - joints[i]) < 1e-3, qPrintable(text(j)));
    // The log line holds the angles before the slot offsets.
    const QString log = QString::fromUtf8(app.readFile("data/error.log"));
    // Slot 2 is 10, so the log shows 10 - 90 = -80 for it, followed by the marker of joint 3.
    QVERIFY2(log.contains(QString::asprintf("%0.4f,%0.4f,1000.0000,", j[0], j[1] - 90.0)),
             qPrintable(log));
    // The digit tells the wrist cases apart: 3 for this general one, 1 for a straight wrist and 2
    // for one folded back.
    QVERIFY(log.contains("===>2 Time use3"));
}

void TestArmKinematics::straightWristFoldsJointsFourAndSix()
{
    TempAppDir app;
    // Joint 5 at -90 in its slot puts axes 4 and 6 in line: only their combination counts.
    const double joints[6] = {-35, -20, 30, 40, -90, 25};
    double pose[6];
    targetOf(joints, pose);
    const QVector<double> j = solve(kelvaryTable(), pose[0], pose[1], pose[2], pose[3], pose[4], pose[5]);
    // The original 40 and 25 cannot be recovered. Only their difference of 15 turns the tool, so
    // with joint 4 fixed at 0 the same orientation needs joint 6 at -15.
    QCOMPARE(j[3], 0.0);
    QCOMPARE(j[4], -90.0);
    // Since the joints differ from those chosen, the solution is judged by the pose it leads back
    // to.
    const double solved[6] = {j[0], j[1], j[2], j[3], j[4], j[5]};
    double back[6];
    targetOf(solved, back);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(std::fabs(back[i] - pose[i]) < 1e-3, qPrintable(text(j)));
    // Orientation is compared as matrices, because the angles of one and the same orientation can
    // differ by full turns.
    const CMat34 a = forwardKinematics(kelvaryChain(), joints);
    const CMat34 b = forwardKinematics(kelvaryChain(), solved);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            QVERIFY(std::fabs(a.R.element(r, c) - b.R.element(r, c)) < 1e-5f);
    QVERIFY(QString::fromUtf8(app.readFile("data/error.log")).contains("===>2 Time use1"));
}

void TestArmKinematics::wristFoldedBackMarksJointFive()
{
    TempAppDir app;
    // Joint 5 at +90 in its slot is 180 degrees before the offset, beyond its +-160 limits.
    const double joints[6] = {10, -15, 20, 0, 90, 0};
    double pose[6];
    targetOf(joints, pose);
    // The first three joints alone place the wrist centre, so they must come back exactly even
    // though joint 5 is marked.
    const QVector<double> j = solve(kelvaryTable(), pose[0], pose[1], pose[2], pose[3], pose[4], pose[5]);
    QCOMPARE(j[3], 0.0);
    QCOMPARE(j[4], 910.0);
    for (int i : {0, 1, 2})
        QVERIFY2(std::fabs(j[i] - joints[i]) < 1e-3, qPrintable(text(j)));
    QVERIFY(QString::fromUtf8(app.readFile("data/error.log")).contains("===>2 Time use2"));
}

void TestArmKinematics::wristCentreAboveBaseGivesJointOneZero()
{
    // Orientation (0, 0, 0): the wrist centre is the target moved by d6 along +z.
    const QVector<double> j = solve(kelvaryTable(), 0, 0, 300, 0, 0, 0);
    // With the wrist centre on the base axis any angle of joint 1 would fit; 0 is the agreed
    // answer. Moving the target to y = 50 makes the direction definite again, at 90 degrees.
    QCOMPARE(j[0], 0.0);
    const QVector<double> turned = solve(kelvaryTable(), 0, 50, 300, 0, 0, 0);
    QVERIFY(std::fabs(turned[0] - 90.0) < 1e-9);
}

void TestArmKinematics::wristCentreBehindShoulderJointComesBack()
{
    // Forearm folded back so that the wrist centre lies between the base axis and the shoulder
    // joint (20.95 from the axis, shoulder offset 29.69).
    const double joints[6] = {-28.893, 85.664, 54.260, 83.421, -65.423, 55.777};
    double pose[6];
    targetOf(joints, pose);
    // Seen from the shoulder joint, the wrist centre lies at 20.95 - 29.69 = -8.74. The sign must
    // survive, or joints 2 and 3 would be solved for a point in front of the shoulder.
    const QVector<double> j = solve(kelvaryTable(), pose[0], pose[1], pose[2], pose[3], pose[4], pose[5]);
    for (int i = 0; i < 6; ++i)
        QVERIFY2(std::fabs(j[i] - joints[i]) < 1e-3, qPrintable(text(j)));
}

void TestArmKinematics::zeroUpperArmLengthHasNoElbowSolution()
{
    // With a2 = 0 there is no triangle of upper arm and forearm to solve. Slots 2 and 3 must then
    // show markers, not NaN.
    const QVector<double> j = solve(lengths(127, 29.69f, 0, 20, 168.98f, -24.28f), 150, 50, 150, 0, 0, 0);
    QCOMPARE(j[1], 1090.0);
    QCOMPARE(j[2], 1000.0);
}

void TestArmKinematics::setupIgnoresTablesWithoutSixRows()
{
    const QVector<double> reference = solve(kelvaryTable(), 150, 50, 150, 0, 0, 0);
    QVector<DhParam> five = kelvaryTable();
    five.removeLast();
    QVector<DhParam> seven = kelvaryTable();
    seven.append(DhParam{0, 500, 500, 0});
    // A changed length makes the results differ if the seven-row table were accepted after all.
    seven[2].a = 1.0f;

    ArmKinematics k;
    k.setup(kelvaryTable());
    k.setup(five);
    k.setup(seven);
    // The typed null pointer selects the arm form of setup(), which must keep the earlier table.
    const FakeArm* noArm = nullptr;
    k.setup(noArm);
    QCOMPARE(k.inverse(150, 50, 150, 0, 0, 0), reference);

    // A solver that never got a table starts from zero lengths: no solution, never garbage.
    ArmKinematics fresh;
    fresh.setup(five);
    const QVector<double> j = fresh.inverse(150, 50, 150, 0, 0, 0);
    QCOMPARE(j[1], 1090.0);
    QCOMPARE(j[2], 1000.0);

    // The arm form and the list form read the same table.
    FakeArm arm{kelvaryTable()};
    ArmKinematics viaArm;
    viaArm.setup(&arm);
    QCOMPARE(viaArm.inverse(150, 50, 150, 0, 0, 0), reference);
    ArmKinematics viaList;
    viaList.setup(QList<DhParam>(kelvaryTable().toList()));
    QCOMPARE(viaList.inverse(150, 50, 150, 0, 0, 0), reference);
}

void TestArmKinematics::limitBoundsAreInside_data()
{
    // The angle is in radians, the limits and the result in degrees; the maximum comes before the
    // minimum, as in the call.
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("expected");
    const double pi = 3.141592653589793;
    QTest::newRow("upper bound") << 0.0 << 0.0 << -180.0 << 0.0;
    // The bounds have no tolerance: 1e-12 radians above the maximum already gives the marker.
    QTest::newRow("just above") << 1e-12 << 0.0 << -180.0 << Marker;
    QTest::newRow("lower bound") << -pi << 0.0 << -180.0 << -180.0;
    QTest::newRow("just below") << -pi - 1e-9 << 0.0 << -180.0 << Marker;
    QTest::newRow("inside") << pi / 4 << 80.0 << -230.0 << 45.0;
}

void TestArmKinematics::limitBoundsAreInside()
{
    QFETCH(double, angle);
    QFETCH(double, maximum);
    QFETCH(double, minimum);
    QFETCH(double, expected);
    ArmKinematics k;
    QCOMPARE(k.limitToDegrees(angle, maximum, minimum), expected);
}

void TestArmKinematics::squareMatrixHelpers()
{
    // Row by row, a is {1, 2}, {3, 4}. Times its transpose that gives 1 + 4 = 5, 3 + 8 = 11 twice,
    // and 9 + 16 = 25.
    const double a[4] = {1, 2, 3, 4};
    double t[4], p[4];
    transposeSquare(t, a, 2);
    QCOMPARE(t[1], 3.0);
    QCOMPARE(t[2], 2.0);
    multiplySquare(p, a, t, 2);
    const double expected[4] = {5, 11, 11, 25};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(p[i], expected[i]);
}

void TestArmKinematics::forwardKinematicsOfZeroPoseAndShortTable()
{
    const double zero[6] = {0, 0, 0, 0, 0, 0};
    // Uses the solver's table, not the chain, so d6 keeps its negative sign and the end lies 24.28
    // below the wrist centre, at 230.72.
    const CMat34 m = forwardKinematics(kelvaryTable(), zero);
    // Wrist centre (a1 + d4, 0, d1 + a2 + a3), then d6 along the last z, which points up.
    QVERIFY(std::fabs(m.t.x - 198.67f) < 1e-3f);
    QVERIFY(std::fabs(m.t.y) < 1e-3f);
    QVERIFY(std::fabs(m.t.z - (255.0f - 24.28f)) < 1e-3f);
    QVERIFY(std::fabs(m.R.element(2, 2) - 1.0f) < 1e-6f);

    QVector<DhParam> five = kelvaryTable();
    five.removeLast();
    // A table without six rows gives the identity with no translation, not the pose of a partial
    // chain.
    const CMat34 none = forwardKinematics(five, zero);
    QCOMPARE(none.t.x, 0.0f);
    QCOMPARE(none.R.element(0, 0), 1.0f);
}

QTEST_MAIN(TestArmKinematics)
#include "tst_armkinematics.moc"
