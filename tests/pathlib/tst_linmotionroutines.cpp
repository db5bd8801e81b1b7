/*
 * Checks the formulas and the stepping functions for motion along a line against values worked out
 * by hand. The functions are static and keep their state in the caller's doubles: a stepping call
 * changes position, velocity and remaining time in place, and its answer tells whether the motion
 * met an end of the range. What one call leaves behind is thus the start of the next, and the
 * trapezoid test chains calls in just that way. Most cases sit at a limit, at rest or at a
 * reversal, where the formulas change branch.
 */
#include "pathlib/clinmotionroutines.h"

#include <QtTest>
#include <cmath>
#include <limits>

using M = CLinMotionRoutines;

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The tolerance is 1e-12 absolute up to a size of 1 and relative beyond, so 1e-11 for b = 10. A
// NaN on either side gives false, because the comparison fails.
bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b));
}
}

class TestLinMotionRoutines : public QObject
{
    Q_OBJECT

private slots:
    void timeToReachPositionPicksSmallestPositiveRoot_data();
    void timeToReachPositionPicksSmallestPositiveRoot();
    void helpersOfConstantAcceleration();
    void trapezoidalStepsFollowTheProfile_data();
    void trapezoidalStepsFollowTheProfile();
    void rampVelocityMovesTowardTarget_data();
    void rampVelocityMovesTowardTarget();
    void velocityOnSegmentRunsLinearlyInTime_data();
    void velocityOnSegmentRunsLinearlyInTime();
    void moveOnSegmentStopsAtTheEnd();
    void moveOnSegmentNudgesATooSmallStepItsWay_data();
    void moveOnSegmentNudgesATooSmallStepItsWay();
    void stepSegmentMotionMovesWithTheVelocityBeforeTheRamp();
};

// The time t solves p + u t + a t² / 2 = q. A positive answer is preferred, but a crossing that
// lies only in the past comes back as a negative time, so a caller has to check the sign as well
// as noRoot.
void TestLinMotionRoutines::timeToReachPositionPicksSmallestPositiveRoot_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("u");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("expected");
    QTest::newRow("from rest") << 0.0 << 0.0 << 1.0 << 0.5 << 1.0;
    QTest::newRow("already there") << 0.0 << 0.0 << 1.0 << 0.0 << 0.0;
    // u² + 2a(q - p) = 1 - 20 is negative: the motion turns round at 0.5 and never gets to 10.
    QTest::newRow("turns back before it") << 0.0 << 1.0 << -1.0 << 10.0 << M::noRoot;
    QTest::newRow("behind, speeding away") << 0.0 << 1.0 << 1.0 << -1.0 << M::noRoot;
    // Both roots positive: passes q on the way out, again on the way back.
    QTest::newRow("first of two crossings") << 0.0 << 2.0 << -1.0 << 1.5 << 1.0;
    // Both roots negative: the larger (nearer) one.
    QTest::newRow("behind the motion") << 0.0 << 3.0 << 1.0 << -2.5 << -1.0;
    // With a = 0 the equation is linear: (5 - 1) / 2 = 2, and (-1 - 1) / 2 = -1 in the next row.
    QTest::newRow("no acceleration") << 1.0 << 2.0 << 0.0 << 5.0 << 2.0;
    QTest::newRow("no acceleration, behind") << 1.0 << 2.0 << 0.0 << -1.0 << -1.0;
    // With neither speed nor acceleration only the place itself can be reached, at time 0.
    QTest::newRow("at rest, elsewhere") << 1.0 << 0.0 << 0.0 << 5.0 << M::noRoot;
    QTest::newRow("at rest, there") << 1.0 << 0.0 << 0.0 << 1.0 << 0.0;
}

void TestLinMotionRoutines::timeToReachPositionPicksSmallestPositiveRoot()
{
    QFETCH(double, p);
    QFETCH(double, u);
    QFETCH(double, a);
    QFETCH(double, q);
    QFETCH(double, expected);
    QCOMPARE(M::timeToReachPosition(p, u, a, q), expected);
}

void TestLinMotionRoutines::helpersOfConstantAcceleration()
{
    // The arguments are start velocity, signed acceleration and final velocity. With no
    // acceleration, equal velocities take 0 and different ones give -1, the mark for a change that
    // cannot happen.
    QCOMPARE(M::timeForVelocityChange(1, 0, 1), 0.0);
    QCOMPARE(M::timeForVelocityChange(1, 0, 2), -1.0);
    // From 1 to -3 at -2: -4 / -2 = 2.
    QCOMPARE(M::timeForVelocityChange(1, -2, -3), 2.0);
    QCOMPARE(M::timeForVelocityChangeUnchecked(1, 2, 5), 2.0);
    // 1 * 3 + 2 * 3² / 2 = 12, and the velocity in the next line is 1 + 2 * 3 = 7.
    QCOMPARE(M::distanceAfter(1, 2, 3), 12.0);
    QCOMPARE(M::velocityAfter(1, 2, 3), 7.0);
    // From 2 to 0 at 1 covers 2 of the 5.
    QCOMPARE(M::distanceLeftAfterVelocityChange(2, 1, 0, 5), 3.0);
    // Speeding up from 0 to 2 covers the same 2 as slowing down, since here the acceleration is a
    // magnitude.
    QCOMPARE(M::distanceLeftAfterVelocityChange(0, 1, 2, 5), 3.0);
    QCOMPARE(M::distanceLeftAfterVelocityChange(2, 1, 2, 5), 5.0);
    // Midway on [0, 1] at A = 1 the speed can still fall to 0 at both ends from 1.
    QCOMPARE(M::maxVelocityAtPosition(0.5, 1, 0, 1, 0, 0), 1.0);
    // At hi the allowed speed there is all there is.
    QCOMPARE(M::maxVelocityAtPosition(1, 1, 0, 1, 0, 0.5), 0.5);
}

// Each row: the start, the parameters, dt handed to every call, and after each call the
// position, velocity, time left and answer.
void TestLinMotionRoutines::trapezoidalStepsFollowTheProfile_data()
{
    QTest::addColumn<QVector<double>>("start"); // x, v
    QTest::addColumn<QVector<double>>("params"); // vT, A, lo, hi, vLo, vHi, dt
    QTest::addColumn<QVector<double>>("xs");
    QTest::addColumn<QVector<double>>("vs");
    QTest::addColumn<QVector<double>>("dts");
    QTest::addColumn<QVector<int>>("answers");

    // Speeding up takes 1 and covers 0.5, the cruise runs to 1.5, and braking from 1 covers the
    // last 0.5. The sixth call arrives with its time used up and answers 0; only the seventh,
    // which starts at hi, answers 1 and leaves its dt alone.
    QTest::newRow("trapezoid from rest, then held at hi")
        << QVector<double> { 0, 0 } << QVector<double> { 1, 1, 0, 2, 0, 0, 0.5 }
        << QVector<double> { 0.125, 0.5, 1.0, 1.5, 1.875, 2.0, 2.0 }
        << QVector<double> { 0.5, 1, 1, 1, 0.5, 0, 0 }
        << QVector<double> { 0, 0, 0, 0, 0, 0, 0.5 } << QVector<int> { 0, 0, 0, 0, 0, 0, 1 };
    // The target 10 is out of reach: the speed peaks at 1 half way. Coming to rest at hi in this
    // call leaves no time over and answers 0, unlike the arrival with speed two rows further on.
    QTest::newRow("triangle in one call")
        << QVector<double> { 0, 0 } << QVector<double> { 10, 1, 0, 1, 0, 0, 10 }
        << QVector<double> { 1 } << QVector<double> { 0 } << QVector<double> { 0 }
        << QVector<int> { 0 };
    QTest::newRow("triangle peaks at half way")
        << QVector<double> { 0, 0 } << QVector<double> { 10, 1, 0, 1, 0, 0, 1 }
        << QVector<double> { 0.5, 1, 1 } << QVector<double> { 1, 0, 0 }
        << QVector<double> { 0, 0, 1 } << QVector<int> { 0, 0, 1 };
    // Speeding up takes 1 over 0.5, cruising 0.125 over 0.125, and braking from 1 to 0.5 takes 0.5
    // over 0.375. That is 1.625 of the 10, leaving 8.375.
    QTest::newRow("arrives with the limit speed at hi")
        << QVector<double> { 0, 0 } << QVector<double> { 1, 1, 0, 1, 0, 0.5, 10 }
        << QVector<double> { 1, 1 } << QVector<double> { 0.5, 0.5 }
        << QVector<double> { 8.375, 10 } << QVector<int> { 1, 1 };
    // The first two calls brake from 2 to rest at 7, the third speeds up backwards to the target
    // -1, and the fourth cruises.
    QTest::newRow("reversal")
        << QVector<double> { 5, 2 } << QVector<double> { -1, 1, 0, 10, 0, 0, 1 }
        << QVector<double> { 6.5, 7.0, 6.5, 5.5 } << QVector<double> { 1, 0, -1, -1 }
        << QVector<double> { 0, 0, 0, 0 } << QVector<int> { 0, 0, 0, 0 };
    // The start is already at lo and the target points outwards, so the position and dt stay as
    // they are, while -3 is cut to the limit speed 1 and keeps its sign.
    QTest::newRow("held at lo, speed capped to the limit speed")
        << QVector<double> { 0, -3 } << QVector<double> { -1, 1, 0, 10, 1, 0, 1 }
        << QVector<double> { 0 } << QVector<double> { -1 } << QVector<double> { 1 }
        << QVector<int> { 1 };
    // Braking from 2 does not stop before hi: the step ends there with the speed left, and the
    // next call caps it to the limit speed and heads back.
    QTest::newRow("reversal running into the limit")
        << QVector<double> { 9, 2 } << QVector<double> { -1, 1, 0, 10, 0, 0, 5 }
        << QVector<double> { 10, 5.5 } << QVector<double> { std::sqrt(2.0), -1 }
        << QVector<double> { 3 + std::sqrt(2.0), 0 } << QVector<int> { 1, 0 };
    // With A = 0 the time is used up, but the position stays put even though v is 1.
    QTest::newRow("no acceleration does nothing")
        << QVector<double> { 1, 1 } << QVector<double> { 2, 0, 0, 10, 0, 0, 1 }
        << QVector<double> { 1 } << QVector<double> { 1 } << QVector<double> { 0 }
        << QVector<int> { 0 };
    // With a NaN target the position, velocity and dt all stay as they were, so no NaN gets into
    // the motion.
    QTest::newRow("NaN target keeps everything")
        << QVector<double> { 1, 1 } << QVector<double> { NaN, 1, 0, 10, 0, 0, 1 }
        << QVector<double> { 1 } << QVector<double> { 1 } << QVector<double> { 1 }
        << QVector<int> { 1 };
}

void TestLinMotionRoutines::trapezoidalStepsFollowTheProfile()
{
    QFETCH(QVector<double>, start);
    QFETCH(QVector<double>, params);
    QFETCH(QVector<double>, xs);
    QFETCH(QVector<double>, vs);
    QFETCH(QVector<double>, dts);
    QFETCH(QVector<int>, answers);
    double x = start[0];
    double v = start[1];
    for (int i = 0; i < xs.size(); ++i) {
        // Each call gets a fresh dt, while x and v carry over from the call before.
        double dt = params[6];
        const bool answer = M::stepTrapezoidalMotion(x, v, params[0], params[1], params[2],
            params[3], params[4], params[5], dt);
        // 17 digits identify a double exactly, so a failure message shows differences that
        // rounding would hide.
        const QString got = QString("call %1: x %2 v %3 dt %4 answer %5")
                                .arg(i + 1)
                                .arg(x, 0, 'g', 17)
                                .arg(v, 0, 'g', 17)
                                .arg(dt, 0, 'g', 17)
                                .arg(answer);
        QVERIFY2(near(x, xs[i]) && near(v, vs[i]) && near(dt, dts[i]) && answer == bool(answers[i]),
            qPrintable(got));
    }
}

// A is a magnitude; the direction comes from the target. The step is at most A * dt and ends on
// the target: from 0.5 toward 1, a dt of 10 gives 1 and not 10.5.
void TestLinMotionRoutines::rampVelocityMovesTowardTarget_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("vT");
    QTest::addColumn<double>("A");
    QTest::addColumn<double>("dt");
    QTest::addColumn<double>("expected");
    QTest::newRow("slowing") << 2.0 << 0.0 << 1.0 << 0.5 << 1.5;
    QTest::newRow("braking before reversing") << -2.0 << 1.0 << 1.0 << 0.5 << -1.5;
    QTest::newRow("reaches target") << 0.5 << 1.0 << 1.0 << 10.0 << 1.0;
    QTest::newRow("braking, target on the other side") << 0.5 << -1.0 << 1.0 << 0.25 << 0.25;
    // One unit of time at A = 1 takes 0.5 down to 0 and on to -0.5, without stopping at zero.
    QTest::newRow("reverses through zero") << 0.5 << -1.0 << 1.0 << 1.0 << -0.5;
    QTest::newRow("from rest toward a negative target") << 0.0 << -1.0 << 2.0 << 0.25 << -0.5;
    // The gap of 5e-7 is closed at once. QCOMPARE's relative tolerance for doubles is about 1e-12,
    // so it would notice a value left at 1.
    QTest::newRow("within epsilon snaps") << 1.0 << 1.0000005 << 1.0 << 0.5 << 1.0000005;
    QTest::newRow("dt below 1e-7 changes nothing") << 1.0 << 0.0 << 1.0 << 5e-8 << 1.0;
    QTest::newRow("no acceleration changes nothing") << 1.0 << 0.0 << 0.0 << 1.0 << 1.0;
}

void TestLinMotionRoutines::rampVelocityMovesTowardTarget()
{
    QFETCH(double, v);
    QFETCH(double, vT);
    QFETCH(double, A);
    QFETCH(double, dt);
    QFETCH(double, expected);
    M::rampVelocity(v, vT, A, dt);
    QCOMPARE(v, expected);
}

// Each end has the velocity v times its factor, and between the ends the square of the velocity
// changes evenly with x, as under constant acceleration. Midway the speeds 1 and 2 give sqrt((1 +
// 4) / 2) = sqrt(2.5), not 1.5.
void TestLinMotionRoutines::velocityOnSegmentRunsLinearlyInTime_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("fLo");
    QTest::addColumn<double>("fHi");
    QTest::addColumn<double>("expected");
    // Segment [0, 10] throughout.
    QTest::newRow("at lo") << 0.0 << 2.0 << 0.5 << 1.0 << 1.0;
    QTest::newRow("at hi") << 10.0 << 2.0 << 0.5 << 1.0 << 2.0;
    QTest::newRow("midway") << 5.0 << 2.0 << 0.5 << 1.0 << std::sqrt(2.5);
    QTest::newRow("midway, backwards") << 5.0 << -2.0 << 0.5 << 1.0 << -std::sqrt(2.5);
    QTest::newRow("equal factors") << 3.0 << -2.0 << 0.5 << 0.5 << -1.0;
    QTest::newRow("factors cancel") << 3.0 << 2.0 << 1.0 << -1.0 << 0.0;
    QTest::newRow("at rest") << 3.0 << 0.0 << 0.5 << 1.0 << 0.0;
}

void TestLinMotionRoutines::velocityOnSegmentRunsLinearlyInTime()
{
    QFETCH(double, x);
    QFETCH(double, v);
    QFETCH(double, fLo);
    QFETCH(double, fHi);
    QFETCH(double, expected);
    const double got = M::velocityOnSegment(x, v, 0, 10, fLo, fHi);
    QVERIFY2(near(got, expected), qPrintable(QString::number(got, 'g', 17)));
    // A segment of no length: the factor of the end the motion heads for.
    QCOMPARE(M::velocityOnSegment(4, 2, 4, 4, 0.5, 1), 2.0);
    QCOMPARE(M::velocityOnSegment(4, -2, 4, 4, 0.5, 1), -1.0);
}

void TestLinMotionRoutines::moveOnSegmentStopsAtTheEnd()
{
    double x = 0;
    double dt = 1;
    QVERIFY(!M::moveOnSegment(x, 2, 0, 10, 0.5, 1, dt));
    // The speed goes from 1 at lo to 2 at hi, an acceleration of (4 - 1) / 20 = 0.15, so one unit
    // of time covers 1 + 0.075.
    QVERIFY(near(x, 1.075));
    QCOMPARE(dt, 0.0);

    x = 0;
    dt = 100;
    QVERIFY(M::moveOnSegment(x, 2, 0, 10, 0.5, 1, dt));
    QVERIFY(near(x, 10));
    // The mean speed over the segment is 1.5, so its 10 units take 20 / 3 and the rest of dt is
    // handed back.
    QVERIFY(near(dt, 100 - 20.0 / 3));

    // Standing at the end it moves toward: snapped there, time untouched.
    x = 10 - 1e-7;
    dt = 3;
    QVERIFY(M::moveOnSegment(x, 2, 0, 10, 0.5, 1, dt));
    QCOMPARE(x, 10.0);
    QCOMPARE(dt, 3.0);
}

// Near 1e16 neighbouring doubles are 2 apart, so a step of 0.001 is lost in the sum and the motion
// would stand still. All four sign pairs are tried because a larger magnitude means forward for
// positive x but backward for negative x.
void TestLinMotionRoutines::moveOnSegmentNudgesATooSmallStepItsWay_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("v");
    QTest::newRow("positive x, forward") << 1e16 << 1.0;
    QTest::newRow("positive x, backward") << 1e16 << -1.0;
    QTest::newRow("negative x, forward") << -1e16 << 1.0;
    QTest::newRow("negative x, backward") << -1e16 << -1.0;
}

void TestLinMotionRoutines::moveOnSegmentNudgesATooSmallStepItsWay()
{
    QFETCH(double, x);
    QFETCH(double, v);
    const double before = x;
    double dt = 1e-3; // a step far below the spacing of doubles near 1e16
    M::moveOnSegment(x, v, -1e20, 1e20, 1, 1, dt);
    QVERIFY2(v > 0 ? x > before : x < before, qPrintable(QString::number(x, 'g', 17)));
    // The nudge has to stay within a few spacings, not just point the right way.
    QVERIFY(std::fabs(x - before) < 10);
}

void TestLinMotionRoutines::stepSegmentMotionMovesWithTheVelocityBeforeTheRamp()
{
    double x = 0;
    double v = 2;
    double dt = 1;
    // The position uses the old velocity 2, which gives 1.075 as in the move test; ramping first
    // to 1 would give 0.51875. The ramp still works with the full dt, although the move has
    // already used it up.
    QVERIFY(!M::stepSegmentMotion(x, v, 0, 1, 0, 10, 0.5, 1, dt));
    QVERIFY(near(x, 1.075));
    QCOMPARE(v, 1.0);
    QCOMPARE(dt, 0.0);
}

QTEST_APPLESS_MAIN(TestLinMotionRoutines)
#include "tst_linmotionroutines.moc"
