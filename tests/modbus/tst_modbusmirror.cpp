/*
 * Feeds G-code lines, poses and joint moves to the Modbus mirroring code and checks what comes
 * out, with no server or client taking part. A line given to ModbusThread goes through the word
 * reader and, for Cartesian moves, the six-axis solver, and ends as at most one queued command,
 * which is compared with one built by the helpers below. The solver is also called directly, where
 * its result argument carries the previous answer in and the new one out, so it has to be cleared
 * or set before a call. The last group checks how planJointMove splits a joint move into poses and
 * a pause.
 */
#include "modbus/ik6solver.h"
#include "modbus/jointinterpolation.h"
#include "modbus/modbusthread.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Lets QTest::addColumn and QFETCH carry a JointPose through QVariant; the walk data table below
// depends on it.
Q_DECLARE_METATYPE(JointPose)

namespace {

// Prints all the compared fields for a failure message. Each arg() fills the lowest marker still
// left, so the calls must stay in the order %1 to %11.
QString describe(const ModbusCommand& c)
{
    return QStringLiteral("type %1 joints (%2 %3 %4 %5 %6 %7) index %8 value %9 floatIndex %10 "
                          "floatValue %11")
        .arg(c.type)
        .arg(c.joints[0])
        .arg(c.joints[1])
        .arg(c.joints[2])
        .arg(c.joints[3])
        .arg(c.joints[4])
        .arg(c.joints[5])
        .arg(c.index)
        .arg(c.value)
        .arg(c.floatIndex)
        .arg(c.floatValue);
}

// Sets the type and the six joints and leaves the other fields at their defaults. sameCommand()
// compares those fields too, so a queued joint move that also set an index or a value would not
// match.
ModbusCommand joints(float j1, float j2, float j3, float j4, float j5, float j6)
{
    ModbusCommand c;
    c.type = ModbusMoveJoints;
    const float j[6] = { j1, j2, j3, j4, j5, j6 };
    std::copy(j, j + 6, c.joints);
    return c;
}

// The expected tool command: coil 0, with 1 for on and 0 for off.
ModbusCommand coil(short value)
{
    ModbusCommand c;
    c.type = ModbusWriteCoil;
    c.index = 0;
    c.value = value;
    return c;
}

// The expected rail move: float index 0 with the rail position as its value.
ModbusCommand rail(float value)
{
    ModbusCommand c;
    c.type = ModbusWriteFloat;
    c.floatIndex = 0;
    c.floatValue = value;
    return c;
}

// Integers must match exactly, while the float value may differ by 1e-4 and each joint by 1e-3.
// The joint tolerance is needed because solved angles come out of trigonometry and rarely land on
// a round number: a joint of 0.0004 still counts as 0.
bool sameCommand(const ModbusCommand& a, const ModbusCommand& b)
{
    if (a.type != b.type || a.index != b.index || a.value != b.value || a.floatIndex != b.floatIndex
        || std::fabs(a.floatValue - b.floatValue) > 1e-4f)
        return false;
    for (int k = 0; k < 6; ++k)
        if (std::fabs(a.joints[k] - b.joints[k]) > 1e-3f)
            return false;
    return true;
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot once for each row of the
// slot with the same name plus _data. The two names must therefore stay in step.
class TestModbusMirror : public QObject {
    Q_OBJECT
private slots:
    void wordValue_data();
    void wordValue();
    void mirrorQueues_data();
    void mirrorQueues();
    void queueKeepsTheNewestHundred();

    void solverHomePoseGivesZeroJoints();
    void solverRefusesUnreachablePoseAndKeepsResult();
    void solverStraightWristGivesJoint4ZeroJoint5MinusNinety();
    void solverWristBranchFollowsPreviousSolution();
    void solverRepeatsItself();
    void solverDefaultsAreTheFixedLinkConstants();

    void walkRisingAndFallingJointsTogether();
    void walkLargeMoveTimingAndSmallMoveInOneWrite();
    void walkSpeedZeroAndStepZeroDoNotStall();
    void walkUnsafeValuesGoStraightToTarget_data();
    void walkUnsafeValuesGoStraightToTarget();
};

// A missing letter and a number that cannot be read give the same answer, 0, so a caller cannot
// tell "Y5" from "X1-2" when it asks for X. The letter matches in either case, the first
// occurrence counts, and the number must follow the letter directly.
void TestModbusMirror::wordValue_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<char>("letter");
    QTest::addColumn<float>("expected");
    QTest::newRow("plain") << QByteArray("G01 X10 F2000") << 'X' << 10.0f;
    QTest::newRow("negative fraction") << QByteArray("x-2.5") << 'X' << -2.5f;
    QTest::newRow("lower-case letter asked") << QByteArray("M21 Y7") << 'y' << 7.0f;
    QTest::newRow("first occurrence") << QByteArray("X1 X2") << 'X' << 1.0f;
    QTest::newRow("absent") << QByteArray("Y5") << 'X' << 0.0f;
    QTest::newRow("space after letter") << QByteArray("X 10") << 'X' << 0.0f;
    QTest::newRow("plus sign") << QByteArray("X+10") << 'X' << 0.0f;
    QTest::newRow("two signs in number") << QByteArray("X1-2") << 'X' << 0.0f;
    QTest::newRow("lone slash") << QByteArray("X/") << 'X' << 0.0f;
    QTest::newRow("letter at end") << QByteArray("G01 X") << 'X' << 0.0f;
    // Forty-five nines are about 1e45, above the largest float of about 3.4e38; the answer is 0
    // and not infinity.
    QTest::newRow("beyond float range") << QByteArray("X") + QByteArray(45, '9') << 'X' << 0.0f;
    QTest::newRow("stops at other letter") << QByteArray("D250F2000") << 'D' << 250.0f;
}

void TestModbusMirror::wordValue()
{
    QFETCH(QByteArray, line);
    QFETCH(char, letter);
    QFETCH(float, expected);
    QCOMPARE(ModbusThread::gcodeWordValue(line, letter), expected);
}

// Each row gives a line, whether it queues anything, the kind of command and its values. Every row
// meets a new ModbusThread whose targets start at 0, so a relative move gives the same numbers as
// an absolute one: G91 X10 ends at 0 + 10 = 10.
void TestModbusMirror::mirrorQueues_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("queues");
    QTest::addColumn<int>("which"); // 0 joints, 1 coil, 2 rail
    QTest::addColumn<QVector<float>>("values");

    // A bare braced list cannot follow the << operator, so this turns one into the QVector<float>
    // that the column holds.
    auto j = [](QVector<float> v) { return v; };
    QTest::newRow("joint move") << QByteArray("M21 G90 G00 X0 Y-35 Z40 A0 B-90 C0 F2000\n") << true
                                << 0 << j({ 0, -35, 40, 0, -90, 0 });
    QTest::newRow("lower case") << QByteArray("m21 g90 x5\n") << true << 0
                                << j({ 5, 0, 0, 0, 0, 0 });
    QTest::newRow("missing words keep target")
        << QByteArray("M21 G90 G00 Z12 C-3\n") << true << 0 << j({ 0, 0, 12, 0, 0, -3 });
    QTest::newRow("relative") << QByteArray("M21 G91 G00 X10\n") << true << 0
                              << j({ 10, 0, 0, 0, 0, 0 });
    QTest::newRow("spaced word reads 0")
        << QByteArray("M21 X 10 Y4\n") << true << 0 << j({ 0, 4, 0, 0, 0, 0 });
    // The pose where all six joints are 0, so the solver's answer can be checked without other
    // angles.
    QTest::newRow("cartesian home pose")
        << QByteArray("M20 G90 G00 X198.67 Y0 Z230.72 A0 B0 C0 F2000\n") << true << 0
        << j({ 0, 0, 0, 0, 0, 0 });
    // The same kind of move without A, B and C queues nothing, unlike a joint move, where missing
    // words keep their target.
    QTest::newRow("cartesian without orientation")
        << QByteArray("M20 G90 G00 X200 Y0 Z150\n") << false << 0 << j({});
    QTest::newRow("cartesian out of reach")
        << QByteArray("M20 X1000 Y0 Z0 A0 B0 C0\n") << false << 0 << j({});
    QTest::newRow("no M word") << QByteArray("G90 G00 X10\n") << false << 0 << j({});
    QTest::newRow("other M word") << QByteArray("M3 X10\n") << false << 0 << j({});
    // S values 1000, 40 and 500 switch the coil on, 60 and 0 switch it off, and another readable
    // value such as 100 queues nothing. S40.5 and S1000000 read as 0 here and so switch it off.
    QTest::newRow("tool on S1000") << QByteArray("M3 S1000\n") << true << 1 << j({ 1 });
    QTest::newRow("tool on S40") << QByteArray("M3 S40\n") << true << 1 << j({ 1 });
    QTest::newRow("tool on S500") << QByteArray("M3 S500\n") << true << 1 << j({ 1 });
    QTest::newRow("tool off S60") << QByteArray("M3 S60\n") << true << 1 << j({ 0 });
    QTest::newRow("tool off S0") << QByteArray("M5 S0\n") << true << 1 << j({ 0 });
    QTest::newRow("fraction reads 0") << QByteArray("M3 S40.5\n") << true << 1 << j({ 0 });
    QTest::newRow("million reads 0") << QByteArray("M3 S1000000\n") << true << 1 << j({ 0 });
    QTest::newRow("unknown S value") << QByteArray("M3 S100\n") << false << 0 << j({});
    QTest::newRow("S beside axis word") << QByteArray("M3 S40 X5\n") << false << 0 << j({});
    QTest::newRow("rail") << QByteArray("G90 G00 D250 F2000\n") << true << 2 << j({ 250 });
    QTest::newRow("rail wins over S") << QByteArray("G90 D250 S1000\n") << true << 2 << j({ 250 });
    QTest::newRow("relative rail from 0")
        << QByteArray("G91 G01 D5 F2000\n") << true << 2 << j({ 5 });
    QTest::newRow("status query") << QByteArray("?\n") << false << 0 << j({});
    QTest::newRow("settings line") << QByteArray("$$\n") << false << 0 << j({});
}

void TestModbusMirror::mirrorQueues()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, queues);
    QFETCH(int, which);
    QFETCH(QVector<float>, values);

    // The solver picks its wrist branch by the previous answer, so the shared result is cleared to
    // keep one row's solution from steering the next.
    ik6ClearResult(g_ik6Result);
    ModbusThread mb;
    mb.mirrorCommand(line);
    // The thread is not started here, so the commands stay in the queue to be looked at.
    const QList<ModbusCommand> queued = mb.pendingCommands();
    // Rows that queue nothing carry an empty values list, so this branch must return before
    // values[0] is read. value(0) gives a default command when the queue is empty, where first()
    // would not be allowed.
    if (!queues) {
        QVERIFY2(queued.isEmpty(), qPrintable(describe(queued.value(0))));
        return;
    }
    QCOMPARE(queued.size(), 1);
    ModbusCommand expected;
    if (which == 0)
        expected = joints(values[0], values[1], values[2], values[3], values[4], values[5]);
    else if (which == 1)
        expected = coil(short(values[0]));
    else
        expected = rail(values[0]);
    QVERIFY2(sameCommand(queued.first(), expected),
        qPrintable(describe(queued.first()) + " expected " + describe(expected)));
}

void TestModbusMirror::queueKeepsTheNewestHundred()
{
    ModbusThread mb;
    // The bound is inclusive: with a maximum of 100 this makes 101 writes, indexes 0 to 100. Each
    // write still reports success, and the oldest entry, index 0, is the one dropped, which leaves
    // 1 to 100.
    for (short i = 0; i <= ModbusThread::MaxQueuedCommands; ++i)
        QVERIFY(mb.writeDigitalOutput(i, 1));
    const QList<ModbusCommand> queued = mb.pendingCommands();
    QCOMPARE(queued.size(), 100);
    QCOMPARE(int(queued.first().index), 1);
    QCOMPARE(int(queued.last().index), 100);
}

void TestModbusMirror::solverHomePoseGivesZeroJoints()
{
    Ik6Result r;
    ik6ClearResult(r);
    // The pose follows from the link constants checked further down: x = 29.69 + 168.98 = 198.67
    // and z = 127 + 108 + 20 - 24.28 = 230.72.
    QVERIFY(ik6Solve(g_ik6Params, r, 198.67, 0, 230.72, 0, 0, 0));
    for (int k = 0; k < 6; ++k)
        QVERIFY2(std::fabs(r.joints[k]) < 0.001,
            qPrintable(QString("joint %1 is %2").arg(k + 1).arg(r.joints[k])));
}

void TestModbusMirror::solverRefusesUnreachablePoseAndKeepsResult()
{
    // Recognisable values stand in the result, so a refused pose that wrote even one joint would
    // show. The first pose is far beyond the arm's links, the second has NaN for x.
    Ik6Result r = { { 1, 2, 3, 4, 5, 6 } };
    QVERIFY(!ik6Solve(g_ik6Params, r, 1000, 0, 0, 0, 0, 0));
    QVERIFY(!ik6Solve(g_ik6Params, r, std::nan(""), 0, 0, 0, 0, 0));
    for (int k = 0; k < 6; ++k)
        QCOMPARE(r.joints[k], double(k + 1));
}

void TestModbusMirror::solverStraightWristGivesJoint4ZeroJoint5MinusNinety()
{
    // B = -90 turns the tool axis along -x; moving the flange out by the wrist offset keeps the
    // wrist centre where the home pose has it, with the wrist straight.
    Ik6Result r;
    ik6ClearResult(r);
    QVERIFY(ik6Solve(g_ik6Params, r, 198.67 + 24.28, 0, 255.0, 0, -90, 0));
    QVERIFY(std::fabs(r.joints[0]) < 0.001);
    QVERIFY(std::fabs(r.joints[1]) < 0.001);
    QVERIFY(std::fabs(r.joints[2]) < 0.001);
    // Comparing with 0.0 through QCOMPARE leaves no tolerance, so joint 4 has to be exactly zero
    // here, while the first three joints may be off by rounding.
    QCOMPARE(r.joints[3], 0.0);
    QCOMPARE(r.joints[4], -90.0);
}

void TestModbusMirror::solverWristBranchFollowsPreviousSolution()
{
    // The first call compares against zeros and keeps the first wrist solution...
    Ik6Result r;
    ik6ClearResult(r);
    QVERIFY(ik6Solve(g_ik6Params, r, 198.67, 0, 230.72, 0, 0, 0));
    QVERIFY(std::fabs(r.joints[3]) < 0.001);

    // ...a previous answer near the flipped wrist picks the second one.
    r = { { 0, 0, 0, 179, -179, 179 } };
    // The same pose has two wrist solutions, (0, 0, 0) and (180, -180, 180) up to the sign of a
    // half turn. The previous answer is one degree from the second on each wrist joint, so that
    // one is taken.
    QVERIFY(ik6Solve(g_ik6Params, r, 198.67, 0, 230.72, 0, 0, 0));
    // +180 and -180 are the same position of joint 4, so its sign is ignored.
    QVERIFY2(std::fabs(std::fabs(r.joints[3]) - 180.0) < 0.001,
        qPrintable(QString::number(r.joints[3])));
    QVERIFY2(std::fabs(r.joints[4] + 180.0) < 0.001, qPrintable(QString::number(r.joints[4])));
}

void TestModbusMirror::solverRepeatsItself()
{
    Ik6Result first;
    ik6ClearResult(first);
    QVERIFY(ik6Solve(g_ik6Params, first, 150, 80, 200, 20, 30, -40));
    // The first answer goes in as the previous one; a solution that is its own nearest neighbour
    // must not switch branch.
    Ik6Result second = first;
    QVERIFY(ik6Solve(g_ik6Params, second, 150, 80, 200, 20, 30, -40));
    for (int k = 0; k < 6; ++k)
        QCOMPARE(second.joints[k], first.joints[k]);
    // The flange direction is atan2(80, 150), about 28.07 degrees. The wrist centre lies 24.28
    // away from the flange, so joint 1 may differ by a few degrees.
    QVERIFY(std::fabs(first.joints[0] - 28.0) < 5.0); // toward the wrist centre, left of x
}

void TestModbusMirror::solverDefaultsAreTheFixedLinkConstants()
{
    // Both a newly built set and the shared one are compared, since the solver tests above use the
    // shared one. The three lists must keep the same field order.
    Ik6Params p = ik6ParamsConstruct();
    const double expected[9] = { 0, 0, 0, -24.28, 127.0, 29.69, 108.0, 20.0, 168.98 };
    const double got[9] = { p.toolOffsetX, p.toolOffsetY, p.toolOffsetZ, p.wristToFlange,
        p.baseHeight, p.shoulderOffset, p.upperArmLength, p.elbowOffset, p.forearmLength };
    const double global[9]
        = { g_ik6Params.toolOffsetX, g_ik6Params.toolOffsetY, g_ik6Params.toolOffsetZ,
              g_ik6Params.wristToFlange, g_ik6Params.baseHeight, g_ik6Params.shoulderOffset,
              g_ik6Params.upperArmLength, g_ik6Params.elbowOffset, g_ik6Params.forearmLength };
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(got[i], expected[i]);
        QCOMPARE(global[i], expected[i]);
    }
}

void TestModbusMirror::walkRisingAndFallingJointsTogether()
{
    // The largest change, 10 degrees at step 1, gives 10 steps, and the exact target follows as an
    // eleventh pose. Joint 2 moves -0.5 a step so that it arrives together with joint 1. The first
    // pose is already one step on, not the starting position.
    const JointMovePlan plan = planJointMove({ 0, 0, 0, 0, 0, 0 }, { 10, -5, 0, 0, 0, 0 }, 100, 1);
    QCOMPARE(plan.poses.size(), 11);
    QCOMPARE(plan.pauseMs, 10u);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(plan.poses[i][0], float(i + 1));
        QCOMPARE(plan.poses[i][1], -0.5f * float(i + 1));
        QCOMPARE(plan.poses[i][2], 0.0f);
    }
    QCOMPARE(plan.poses.last(), (JointPose { 10, -5, 0, 0, 0, 0 }));
}

void TestModbusMirror::walkLargeMoveTimingAndSmallMoveInOneWrite()
{
    const JointMovePlan big = planJointMove({ 0, 0, 0, 0, 0, 0 }, { 0, 0, 90, 0, 0, 0 }, 100, 1);
    QCOMPARE(big.poses.size(), 91);
    QCOMPARE(big.pauseMs, 10u);

    // Step 10 gives 90 / 10 = 9 steps plus the target, and the pause grows with the step: 1000 *
    // 10 / 100 = 100 ms, against 10 ms at step 1. The pace over the whole move stays the same.
    const JointMovePlan coarse
        = planJointMove({ 0, 0, 0, 0, 0, 0 }, { 0, 0, 90, 0, 0, 0 }, 100, 10);
    QCOMPARE(coarse.poses.size(), 10);
    QCOMPARE(coarse.pauseMs, 100u);

    // A change smaller than one step leaves no steps between, just the target.
    const JointMovePlan small
        = planJointMove({ 0, 0, 0, 0, 0, 0 }, { 0.5f, 0, 0, 0, 0, 0 }, 100, 1);
    QCOMPARE(small.poses.size(), 1);
    QCOMPARE(small.poses.first(), (JointPose { 0.5f, 0, 0, 0, 0, 0 }));
}

void TestModbusMirror::walkSpeedZeroAndStepZeroDoNotStall()
{
    // Speed 0 cannot be divided by; the plan keeps its 30 steps plus the target and has no pause.
    const JointMovePlan fast = planJointMove({ 0, 0, 0, 0, 0, 0 }, { 30, 0, 0, 0, 0, 0 }, 0, 1);
    QCOMPARE(fast.poses.size(), 31);
    QCOMPARE(fast.pauseMs, 0u);

    // Step 0 gives the same number of poses as step 1.
    const JointMovePlan fine = planJointMove({ 0, 0, 0, 0, 0, 0 }, { 30, 0, 0, 0, 0, 0 }, 100, 0);
    QCOMPARE(fine.poses.size(), 31);
    QCOMPARE(fine.poses.last()[0], 30.0f);
}

// NaN appears just in the current pose: NaN never equals itself, so a NaN target could not pass
// the comparison with the planned pose.
void TestModbusMirror::walkUnsafeValuesGoStraightToTarget_data()
{
    QTest::addColumn<JointPose>("current");
    QTest::addColumn<JointPose>("target");
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("NaN now") << JointPose { nan, 0, 0, 0, 0, 0 } << JointPose { 10, 0, 0, 0, 0, 0 };
    QTest::newRow("infinity now") << JointPose { 0, inf, 0, 0, 0, 0 }
                                  << JointPose { 10, 0, 0, 0, 0, 0 };
    QTest::newRow("minus infinity now")
        << JointPose { 0, 0, -inf, 0, 0, 0 } << JointPose { 10, 0, 0, 0, 0, 0 };
    QTest::newRow("largest float now")
        << JointPose { 3.4e38f, 0, 0, 0, 0, 0 } << JointPose { 10, 0, 0, 0, 0, 0 };
    // Each value fits a float, but their difference, 6.8e38, does not.
    QTest::newRow("opposite extremes")
        << JointPose { 3.4e38f, 0, 0, 0, 0, 0 } << JointPose { -3.4e38f, 0, 0, 0, 0, 0 };
    // This target is finite, yet at step 1 it would need ten million poses.
    QTest::newRow("huge target") << JointPose { 0, 0, 0, 0, 0, 0 }
                                 << JointPose { 0, 0, 0, 0, 0, 1e7f };
    QTest::newRow("infinite target")
        << JointPose { 0, 0, 0, 0, 0, 0 } << JointPose { inf, 0, 0, 0, 0, 0 };
}

void TestModbusMirror::walkUnsafeValuesGoStraightToTarget()
{
    QFETCH(JointPose, current);
    QFETCH(JointPose, target);
    // Speed 0 takes the path without a pause, so both speeds must give the single write.
    for (unsigned speed : { 0u, 100u }) {
        const JointMovePlan plan = planJointMove(current, target, speed, 1);
        QCOMPARE(plan.poses.size(), 1);
        QCOMPARE(plan.poses.first(), target);
    }
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestModbusMirror)
#include "tst_modbusmirror.moc"
