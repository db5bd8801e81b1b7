#pragma once

// One-dimensional motion profiles in double precision. The stepping routines compare with
// exact equality and with the epsilons below on purpose: callers replay step sequences and
// rely on them, so no tolerance may be added.
//
// Decisions where the rules leave a zero or negative acceleration open:
// - timeToReachPosition with a == 0 solves the linear motion: (q - p) / u, 0 when p == q and
//   u == 0, the no-root value when u == 0 and p != q.
// - stepTrapezoidalMotion with A not above 0 (or NaN) does nothing more once the early rules
//   (time used up, at rest, held at a limit) have passed: dt becomes 0, answer false.
// - rampVelocity with A not above 0 leaves v unchanged.
class CLinMotionRoutines
{
public:
    virtual ~CLinMotionRoutines();

    // The single-precision 1e-6 and 1e-7 as the routines have always used them, widened.
    static constexpr double epsilon = 9.999999974752427e-7;
    static constexpr double epsilon7 = 1.0000000123764039e-7;
    // Answer of timeToReachPosition when the position is never reached.
    static constexpr double noRoot = -1.7976931348623156e306;

    // (w - u) / a; with a == 0: 0 when u == w, else -1.
    static double timeForVelocityChange(double u, double a, double w);
    static double timeForVelocityChangeUnchecked(double u, double a, double w);
    static double distanceAfter(double u, double a, double t);
    static double velocityAfter(double u, double a, double t);
    // Smallest positive t with p + u t + a t^2 / 2 == q; a negative time when the position
    // lies behind the motion; noRoot when it is never reached.
    static double timeToReachPosition(double p, double u, double a, double q);
    static double distanceLeftAfterVelocityChange(double u, double a, double w, double d);
    static double maxVelocityAtPosition(double x, double A, double lo, double hi, double vLo,
        double vHi);

    // One step of a trapezoidal motion between lo and hi toward the target velocity vT, with
    // the speed allowed at each limit. Uses up dt (subtracting what it used); true when the
    // step ended at, or was held at, a position limit with time left.
    static bool stepTrapezoidalMotion(double& x, double& v, double vT, double A, double lo,
        double hi, double vLo, double vHi, double& dt);
    static void rampVelocity(double& v, double vT, double A, double dt);
    // Signed velocity at x on a segment whose speed runs linearly in time from fLo |v| at lo to
    // fHi |v| at hi.
    static double velocityOnSegment(double x, double v, double lo, double hi, double fLo,
        double fHi);
    static bool moveOnSegment(double& x, double v, double lo, double hi, double fLo, double fHi,
        double& dt);
    static bool stepSegmentMotion(double& x, double& v, double vT, double A, double lo,
        double hi, double fLo, double fHi, double& dt);
};
