/*
 * Computes one-dimensional motion in closed form, one phase of constant acceleration at a time.
 * Position, velocity and remaining time live in the caller's variables, and each phase takes its
 * share out of dt. The trapezoidal stepper picks a phase by rule and calls itself for the next
 * one, leaning on timeToReachPosition to find where limits fall. The segment stepper instead moves
 * x at a speed interpolated between two ends, then ramps the commanded velocity over the time that
 * move used.
 */
#include "pathlib/clinmotionroutines.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double eps = CLinMotionRoutines::epsilon;

// Zero counts as negative, so a caller that may hold v == 0 has to take the direction from
// elsewhere.
double signOf(double v)
{
    return v > 0 ? 1.0 : -1.0;
}

// Moves for t with acceleration d: position, then velocity, then the time left.
void moveFor(double t, double d, double& x, double& v, double& dt)
{
    // The position needs the velocity from before the step, so it is updated first. t is a copy,
    // which lets callers pass dt itself as the duration.
    x += v * t + 0.5 * d * t * t;
    v += d * t;
    dt -= t;
}
}

CLinMotionRoutines::~CLinMotionRoutines() = default;

double CLinMotionRoutines::timeForVelocityChange(double u, double a, double w)
{
    if (a == 0)
        return u == w ? 0.0 : -1.0;
    return (w - u) / a;
}

double CLinMotionRoutines::timeForVelocityChangeUnchecked(double u, double a, double w)
{
    // With a == 0 this divides by zero and gives an infinity, or NaN when u == w.
    return (w - u) / a;
}

double CLinMotionRoutines::distanceAfter(double u, double a, double t)
{
    return u * t + 0.5 * a * t * t;
}

double CLinMotionRoutines::velocityAfter(double u, double a, double t)
{
    return u + a * t;
}

double CLinMotionRoutines::timeToReachPosition(double p, double u, double a, double q)
{
    if (a == 0) {
        if (u == 0)
            return p == q ? 0.0 : noRoot;
        return (q - p) / u;
    }
    // Discriminant of a t^2 / 2 + u t + (p - q) = 0. For p = 0, u = 2, a = -1, q = 1.5 it is 1,
    // the roots are 1 and 3, and the answer is 1, the first pass through q.
    const double D = u * u - 2 * a * (p - q);
    if (D < 0)
        return noRoot;
    const double root = std::sqrt(D);
    const double r1 = (-u + root) / a;
    const double r2 = (-u - root) / a;
    // Being at q already wins over a later return to it.
    if (r1 == 0 || r2 == 0)
        return 0;
    // With two negative roots the one nearer to zero is returned.
    if (r1 < 0)
        return r2 > 0 ? r2 : std::max(r1, r2);
    if (r2 < 0)
        return r1;
    return std::min(r1, r2);
}

double CLinMotionRoutines::distanceLeftAfterVelocityChange(double u, double a, double w, double d)
{
    // a is a magnitude here; the sign comes from whether the speed must fall or rise. With u = 4,
    // w = 2, a = 1, d = 10 the change takes 2, covers 6 and leaves 4. A negative result means d is
    // too short.
    const double b = u > w ? -a : a;
    const double t = w != u ? timeForVelocityChange(u, b, w) : 0.0;
    return d - (u * t + 0.5 * b * t * t);
}

double CLinMotionRoutines::maxVelocityAtPosition(double x, double A, double lo, double hi,
    double vLo, double vHi)
{
    // Each end is treated as a start at its limit speed, accelerating by A as far as x; the lower
    // of the two speeds respects both ends. With lo = 0, hi = 10, both limit speeds 0, A = 2 and x
    // = 4, the ends give 4 and about 4.9, so the answer is 4.
    const double t1 = timeToReachPosition(0, vLo, A, x - lo);
    const double t2 = timeToReachPosition(0, vHi, A, hi - x);
    const double s1 = t1 > 0 ? vLo + A * t1 : vLo;
    const double s2 = t2 > 0 ? vHi + A * t2 : vHi;
    return s2 > s1 ? s1 : s2;
}

// The rules are tried in order, and later ones rely on the earlier ones having returned. A phase
// that finishes with time left calls the function again with the new state, so one call can brake,
// reverse, speed up and cruise.
bool CLinMotionRoutines::stepTrapezoidalMotion(double& x, double& v, double vT, double A,
    double lo, double hi, double vLo, double vHi, double& dt)
{
    // 1, 2: time used up, or at rest with nowhere to go.
    if (dt < eps) {
        dt = 0;
        return false;
    }
    if (v == 0 && vT == 0) {
        dt = 0;
        return false;
    }
    // 3, 4: at a limit the speed is capped, and the motion is held when it points outward.
    if (x == lo) {
        if (v != 0 && std::fabs(v) > vLo)
            v = std::copysign(vLo, v);
        // dt is left untouched, so the caller still has the whole remaining time to use.
        if (v < 0 || (v == 0 && vT < 0))
            return true;
    }
    if (x == hi) {
        if (v != 0 && std::fabs(v) > vHi)
            v = std::copysign(vHi, v);
        if (v > 0 || (v == 0 && vT > 0))
            return true;
    }
    // Written as a negation so that NaN is caught too; the rules below divide by A.
    if (!(A > 0)) {
        dt = 0;
        return false;
    }

    // 5: reversal; brake to a stop first.
    if (v * vT < 0) {
        const double limit = v > 0 ? hi : lo;
        const double d = v > 0 ? -A : A;
        const double tStop = std::fabs(v) / A;
        const double tLim = timeToReachPosition(x, v, d, limit);
        // The limit comes before the standstill, so the braking phase ends at the limit.
        if (tLim >= 0 && tStop > tLim) {
            moveFor(std::min(tLim, dt), d, x, v, dt);
            return dt > eps;
        }
        if (tStop >= dt) {
            moveFor(dt, d, x, v, dt);
            return false;
        }
        moveFor(tStop, d, x, v, dt);
        // An exact zero removes rounding residue, which could otherwise keep the old sign and
        // select the reversal rule again.
        v = 0;
        return stepTrapezoidalMotion(x, v, vT, A, lo, hi, vLo, vHi, dt);
    }

    // 6: cruising; brake in time to arrive at the limit speed.
    if (std::fabs(v - vT) < eps) {
        const bool up = v > 0;
        const double limitSpeed = up ? vHi : vLo;
        const double limit = up ? hi : lo;
        const double d = up ? -A : A;
        if (std::fabs(v) <= limitSpeed) {
            double t = std::fabs((limit - x) / v);
            if (t >= dt)
                t = dt;
            x += v * t;
            dt -= t;
            return dt > eps;
        }
        // Time and distance needed to brake down to the limit speed. With v = 4, limit speed 2 and
        // A = 1 they are 2 and 6, so for hi = 10 braking starts at x = 4 and arrives at 10 with
        // speed 2.
        const double tB = (std::fabs(v) - limitSpeed) / A;
        const double sB = std::fabs(v) * tB - 0.5 * A * tB * tB;
        // The braking point is already behind, so braking starts at once.
        if (sB >= std::fabs(x - limit)) {
            moveFor(std::min(tB, dt), d, x, v, dt);
            return dt > eps;
        }
        const double brakingPoint = limit - sB * signOf(v);
        const double t = std::min(std::fabs(x - brakingPoint) / std::fabs(v), dt);
        x += v * t;
        dt -= t;
        if (dt < eps)
            return false;
        moveFor(std::min(tB, dt), d, x, v, dt);
        return dt > eps;
    }

    // 7: slowing down in the same direction.
    if (std::fabs(v) > std::fabs(vT)) {
        // The two velocities no longer oppose each other, so the sum gives the direction even when
        // vT is 0.
        const bool up = v + vT > 0;
        const double limit = up ? hi : lo;
        const double d = up ? -A : A;
        const double tSlow = (std::fabs(v) - std::fabs(vT)) / A;
        const double tLim = timeToReachPosition(x, v, d, limit);
        if (tLim >= 0 && tSlow > tLim) {
            if (tLim > dt) {
                moveFor(dt, d, x, v, dt);
            } else {
                v += d * tLim;
                // Assigned, not integrated, because the held-at-limit rules of a later call
                // compare x with the limit exactly.
                x = limit;
                dt -= tLim;
            }
            return dt > eps;
        }
        if (tSlow >= dt) {
            moveFor(dt, d, x, v, dt);
            return false;
        }
        moveFor(tSlow, d, x, v, dt);
        // Exact assignment lets a target of 0 meet the at-rest rule on the next pass; another
        // target meets the cruising rule.
        v = vT;
        return stepTrapezoidalMotion(x, v, vT, A, lo, hi, vLo, vHi, dt);
    }

    // 8: speeding up, as a trapezoid or, when the distance is short, a triangle.
    if (std::fabs(vT) > std::fabs(v)) {
        const bool up = vT > 0;
        const double limitSpeed = up ? vHi : vLo;
        const double limit = up ? hi : lo;
        const double s = up ? 1.0 : -1.0;
        const auto brakingDistance = [&](double u) {
            const double tB = (u - limitSpeed) / A;
            return u * tB - 0.5 * A * tB * tB;
        };
        // True once the distance needed to get down to the limit speed uses up what is left before
        // the limit.
        const auto mustBrake = [&]() {
            return std::fabs(v) >= limitSpeed
                && brakingDistance(std::fabs(v)) >= std::fabs(x - limit);
        };
        // Making the limit speed the target turns the next pass into braking instead of speeding
        // up.
        if (mustBrake())
            return stepTrapezoidalMotion(x, v, limitSpeed * signOf(vT), A, lo, hi, vLo, vHi,
                dt);

        const double speed = std::fabs(v);
        // E is the signed peak velocity of this phase. It stays at v when no room is left to speed
        // up.
        double E = v;
        if (speed >= limitSpeed) {
            // Distance beyond the braking need is split evenly between speeding up and returning
            // to the present speed. With speed 4, limit speed 2, A = 1 and 15 to go, braking needs
            // 6, H is 4.5 and the peak is 5.
            const double H = (std::fabs(limit - x) - brakingDistance(speed)) / 2;
            if (H > 0)
                E = v + s * A * timeToReachPosition(0, speed, A, H);
        } else {
            const double tUp = (limitSpeed - speed) / A;
            const double tL = timeToReachPosition(x, v, s * A, limit);
            // The limit arrives before the limit speed does, so the motion can accelerate all the
            // way.
            if (tUp >= tL) {
                E = v + s * A * tL;
            } else {
                // The climb to the limit speed comes off first, and the rest is halved as above.
                // From rest with limit speed 2, A = 1 and 7 to go, the climb takes 2, H is 2.5 and
                // the peak is 3.
                const double sUp = speed * tUp + 0.5 * A * tUp * tUp;
                const double H = (std::fabs(limit - x) - sUp) / 2;
                if (H > 0)
                    E = signOf(vT) * (limitSpeed + A * timeToReachPosition(0, limitSpeed, A, H));
            }
        }
        // A peak above the target means there is room to cruise, which turns the triangle into a
        // trapezoid.
        if (std::fabs(E) > std::fabs(vT))
            E = vT;
        moveFor(std::min((std::fabs(E) - speed) / A, dt), s * A, x, v, dt);
        if (dt < eps)
            return false;
        if (mustBrake())
            return stepTrapezoidalMotion(x, v, limitSpeed * signOf(vT), A, lo, hi, vLo, vHi,
                dt);
        // Passing v as its own target selects the cruising rule, which holds this speed and brakes
        // before the limit.
        return stepTrapezoidalMotion(x, v, v, A, lo, hi, vLo, vHi, dt);
    }

    // 9: only NaN values get here.
    return true;
}

// Moves v toward vT by at most A * dt, passing through zero when the signs differ. From v = -1 to
// vT = 2 with A = 1 and dt = 2, one unit of time stops the motion and the other brings v to 1.
void CLinMotionRoutines::rampVelocity(double& v, double vT, double A, double dt)
{
    if (dt < epsilon7 || !(A > 0))
        return;
    if (std::fabs(v - vT) < eps) {
        v = vT;
        return;
    }
    if (v * vT < 0) {
        const double tB = std::fabs(v) / A;
        if (dt >= tB) {
            v = 0;
            rampVelocity(v, vT, A, dt - tB);
        } else {
            v -= signOf(v) * A * dt;
        }
        return;
    }
    if (std::fabs(vT) > std::fabs(v)) {
        const double tU = (std::fabs(vT) - std::fabs(v)) / A;
        if (dt >= tU) {
            v = vT;
            rampVelocity(v, vT, A, dt - tU);
        } else {
            // From rest v has no direction of its own, so the target supplies it.
            v += (v != 0 ? signOf(v) : signOf(vT)) * A * dt;
        }
        return;
    }
    const double tD = (std::fabs(v) - std::fabs(vT)) / A;
    if (dt >= tD) {
        v = vT;
        rampVelocity(v, vT, A, dt - tD);
    } else {
        v -= signOf(v) * A * dt;
    }
}

double CLinMotionRoutines::velocityOnSegment(double x, double v, double lo, double hi,
    double fLo, double fHi)
{
    // A zero sum of the factors would make the crossing time below divide by zero.
    if (v == 0 || fLo + fHi == 0)
        return 0;
    if (fLo == fHi)
        return fLo * v;
    // A segment without length has no ramp; the end that v points to decides.
    if (hi == lo)
        return v > 0 ? fHi * v : fLo * v;
    const double speed = std::fabs(v);
    // Crossing time from the average of the end speeds, then the acceleration that links them.
    // With lo = 0, hi = 3, factors 1 and 2 and v = 1, T is 2 and a is 0.5, so at x = 1.25 the
    // speed is 1.5.
    const double T = 2 * (hi - lo) / ((fLo + fHi) * speed);
    const double a = (fHi - fLo) * speed / T;
    const double t1 = timeToReachPosition(0, fLo * speed, a, x - lo);
    const double t2 = timeToReachPosition(0, fHi * speed, -a, hi - x);
    // When both times are valid the nearer end counts; on a tie the upper one.
    const bool fromLo = t1 >= 0 && !(t2 >= 0 && t2 <= t1);
    const double result = fromLo ? fLo * speed + a * t1 : fHi * speed - a * t2;
    return v > 0 ? result : -result;
}

bool CLinMotionRoutines::moveOnSegment(double& x, double v, double lo, double hi, double fLo,
    double fHi, double& dt)
{
    const double c = velocityOnSegment(x, v, lo, hi, fLo, fHi);
    if (dt < eps) {
        dt = 0;
        return false;
    }
    // An end closer than epsilon is taken as reached without using time, leaving dt for whatever
    // follows it.
    if (x - lo < eps && v < 0) {
        x = lo;
        return dt > eps;
    }
    if (hi - x < eps && v > 0) {
        x = hi;
        return dt > eps;
    }
    const double speed = std::fabs(v);
    if (speed < eps || (fLo * speed < eps && fHi * speed < eps)) {
        dt = 0;
        return false;
    }
    const double e = v >= 0 ? fHi * v : fLo * v;
    const double d = v >= 0 ? hi - x : lo - x;
    // Two vanishing speeds would leave the time below with a divisor of almost zero.
    if (std::fabs(c) < eps && std::fabs(e) < eps) {
        dt = 0;
        return false;
    }
    // Time to the end ahead at the average of the present and end speeds. The acceleration is
    // taken from this full time before T is cut to dt; the other order would make it too steep.
    // With c = 1.5, e = 2 and d = 1.75, T is 1 and a is 0.5.
    double T = 2 * d / (c + e);
    const double a = (e - c) / T;
    T = std::min(T, dt);
    const double step = c * T + 0.5 * a * T * T;
    const double before = x;
    x += step;
    // A step too small to change x still nudges it its way, so callers stepping toward an end
    // arrive there. For a negative x the factors swap, else the nudge would go backwards.
    if (x == before && step != 0) {
        const bool away = (step > 0) == (x > 0);
        x *= away ? 1.0000000000000002 : 0.9999999999999998;
    }
    dt -= T;
    return dt > eps;
}

bool CLinMotionRoutines::stepSegmentMotion(double& x, double& v, double vT, double A, double lo,
    double hi, double fLo, double fHi, double& dt)
{
    // The ramp gets exactly the time the move took out of dt. At rest the move zeroes dt without
    // changing x, so the ramp receives all of it and v can leave zero for the next call.
    const double before = dt;
    const bool result = moveOnSegment(x, v, lo, hi, fLo, fHi, dt);
    rampVelocity(v, vT, A, before - dt);
    return result;
}
