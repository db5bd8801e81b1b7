/*
 * Turns a flange pose into six joint angles in closed form, from fixed link lengths. The solver
 * steps back from the flange to the wrist centre, gets the first three joints from its position,
 * then reads the last three out of the rotation that remains. Of two wrist solutions it takes the
 * one nearer to the joints already in the result block, so the order of calls can change an
 * answer.
 */
#include "modbus/ik6solver.h"

#include <QMutex>

#include <cmath>

namespace {

// The angle unit conversions of this solver use this value of pi throughout.
constexpr double kPi = 3.1415926;

double degToRad(double deg) { return deg * kPi / 180.0; }

} // namespace

// Holds the same nine numbers as the initialiser of g_ik6Params below; change both together, or
// blocks filled here solve differently from the shared one.
void ik6InitParams(Ik6Params& p)
{
    p.toolOffsetX = 0.0;
    p.toolOffsetY = 0.0;
    p.toolOffsetZ = 0.0;
    p.wristToFlange = -24.28;
    p.baseHeight = 127.0;
    p.shoulderOffset = 29.69;
    p.upperArmLength = 108.0;
    p.elbowOffset = 20.0;
    p.forearmLength = 168.98;
}

Ik6Params ik6ParamsConstruct()
{
    Ik6Params p;
    ik6InitParams(p);
    return p;
}

void ik6ClearResult(Ik6Result& r)
{
    for (double& j : r.joints)
        j = 0.0;
}

// Constant-initialised, so they are ready before any other static object could use them.
Ik6Params g_ik6Params = { 0.0, 0.0, 0.0, -24.28, 127.0, 29.69, 108.0, 20.0, 168.98 };
Ik6Result g_ik6Result = { { 0.0, 0.0, 0.0, 0.0, 0.0, 0.0 } };

QMutex& ik6Mutex()
{
    static QMutex lock;
    return lock;
}

// dst must not overlap src: an in-place call would overwrite elements that are still to be read.
void ik6Transpose(double* dst, const double* src, int n)
{
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            dst[c * n + r] = src[r * n + c];
}

void ik6Multiply(double* dst, const double* left, const double* right, int n)
{
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            double sum = 0.0;
            for (int k = 0; k < n; ++k)
                sum += left[r * n + k] * right[k * n + c];
            dst[r * n + c] = sum;
        }
}

double ik6RadToDeg(double value, double /*upper*/, double /*lower*/)
{
    // The joint ranges travel with the conversion but are not enforced: the mirror follows
    // whatever pose the program sends, as the device itself decides what it accepts.
    return value * 180.0 / kPi;
}

bool ik6Solve(const Ik6Params& p, Ik6Result& result, double x, double y, double z, double a,
    double b, double c)
{
    // Derived constants; the squares are cut to whole numbers.
    const double upperSq = std::trunc(p.upperArmLength * p.upperArmLength);
    // With the default lengths, 168.98 squared is cut from 28554.24 to 28554 and 20 squared stays
    // 400, so elbowDistance is the root of 28954, about 170.159 mm.
    const double elbowSq = std::trunc(p.elbowOffset * p.elbowOffset);
    const double foreSq = std::trunc(p.forearmLength * p.forearmLength);
    const double elbowDistance = std::sqrt(elbowSq + foreSq);
    const double elbowAngle = std::atan2(p.forearmLength, p.elbowOffset);

    const double ra = degToRad(a), rb = degToRad(b), rc = degToRad(c);
    const double ca = std::cos(ra), sa = std::sin(ra);
    const double cb = std::cos(rb), sb = std::sin(rb);
    const double cc = std::cos(rc), sc = std::sin(rc);
    // clang-format off
    // R = Rz(c) Ry(b) Rx(a), row-major.
    const double R[9] = {
        cb * cc, cc * sa * sb - ca * sc, ca * cc * sb + sa * sc,
        cb * sc, sa * sb * sc + ca * cc, ca * sb * sc - cc * sa,
        -sb, cb * sa, ca * cb,
    };

    // W = T x tool, where tool is a pure translation (-tx, -ty, +tz).
    const double T[16] = {
        R[0], R[1], R[2], x,
        R[3], R[4], R[5], y,
        R[6], R[7], R[8], z,
        0, 0, 0, 1,
    };
    const double tool[16] = {
        1, 0, 0, -p.toolOffsetX,
        0, 1, 0, -p.toolOffsetY,
        0, 0, 1, p.toolOffsetZ,
        0, 0, 0, 1,
    };
    // clang-format on
    double W[16];
    ik6Multiply(W, T, tool, 4);

    const double flange = std::fabs(p.wristToFlange);
    const double wx = W[3] + flange * R[2];
    const double wy = W[7] + flange * R[5];
    const double wz = W[11] + flange * R[8];

    const double t1 = std::atan2(wy, wx);
    const double zc = wz - p.baseHeight;
    const double dx = wx - p.shoulderOffset * std::cos(t1);
    const double dy = wy - p.shoulderOffset * std::sin(t1);
    const double r = std::sqrt(dx * dx + dy * dy);
    const double beta = std::atan2(zc, r);

    // Law of cosines on the triangle of upper arm, elbowDistance and shoulder-to-wrist line. K is
    // 1 at 108 + 170.159 = 278.159 mm and -1 at 170.159 - 108 = 62.159 mm, so distances outside
    // that range are refused.
    const double K
        = (r * r + zc * zc - upperSq - foreSq - elbowSq) / (2.0 * p.upperArmLength * elbowDistance);
    // Written so that a NaN pose is refused too.
    if (!(std::fabs(K) <= 1.0))
        return false;

    // The positive root keeps g between 0 and pi, which fixes the one elbow branch.
    const double g = std::atan2(std::sqrt(1.0 - K * K), K);
    const double t3 = g - elbowAngle;
    const double t2
        = std::atan2(elbowDistance * std::sin(-g), p.upperArmLength + elbowDistance * std::cos(-g))
        - beta;

    const double c1 = std::cos(t1), s1 = std::sin(t1);
    const double c23 = std::cos(t2 + t3), s23 = std::sin(t2 + t3);
    // clang-format off
    const double M[9] = {
        c1 * c23, -c1 * s23, -s1,
        s1 * c23, -s1 * s23, c1,
        -s23, -c23, 0,
    };
    static const double B[9] = { 1, 0, 0, 0, 0, 1, 0, -1, 0 };
    // clang-format on
    double Mt[9], BMt[9], Q[9];
    // M is orthonormal, so its transpose is its inverse; Q is what is left of R for the wrist once
    // the first three joints have turned.
    ik6Transpose(Mt, M, 3);
    ik6Multiply(BMt, B, Mt, 3);
    ik6Multiply(Q, BMt, R, 3);
    auto q = [&Q](int row, int col) { return Q[(row - 1) * 3 + (col - 1)]; };

    double j4, j5, j6;
    const double t5 = std::atan2(std::sqrt(q(3, 1) * q(3, 1) + q(3, 2) * q(3, 2)), q(3, 3));
    // Here joints 4 and 6 turn about the same line and only their combined angle is defined, so
    // joint 4 is set to 0 and joint 6 takes it all.
    if (std::fabs(t5) < 0.0001) {
        j4 = 0.0;
        j5 = 0.0;
        j6 = ik6RadToDeg(std::atan2(-q(1, 2), q(1, 1)), 180, -180);
    } else if (std::fabs(t5 - kPi) < 0.0001) {
        j4 = 0.0;
        j5 = 180.0;
        j6 = ik6RadToDeg(std::atan2(q(1, 2), -q(1, 1)), 180, -180);
    } else {
        const double a4 = ik6RadToDeg(-std::atan2(q(2, 3), q(1, 3)), 180, -180);
        const double a5 = ik6RadToDeg(t5, 120, -90);
        const double a6 = ik6RadToDeg(std::atan2(q(3, 2), -q(3, 1)), 180, -180);
        const double b4 = ik6RadToDeg(-std::atan2(-q(2, 3), -q(1, 3)), 180, -180);
        const double b5 = ik6RadToDeg(-t5, 120, -90);
        const double b6 = ik6RadToDeg(std::atan2(-q(3, 2), q(3, 1)), 180, -180);
        // Example with previous joints all 0: for a4 = 10, a5 = 30, a6 = 20 the other solution is
        // -170, -30, -160. The sums are 10 + 60 + 20 = 90 and 170 + 120 + 160 = 450, so the first
        // is kept; a tie keeps it as well.
        const double* prev = result.joints;
        const float first = float(
            std::fabs(prev[3] - a4) + std::fabs(prev[4] - (a5 - 90.0)) + std::fabs(prev[5] - a6));
        const float second = float(
            std::fabs(prev[3] - b4) + std::fabs(prev[4] - (b5 - 90.0)) + std::fabs(prev[5] - b6));
        if (second < first) {
            j4 = b4;
            j5 = b5;
            j6 = b6;
        } else {
            j4 = a4;
            j5 = a5;
            j6 = a6;
        }
    }

    // prev points into these joints, so they are written only after the branch is chosen. Joint 5
    // is stored shifted by -90 degrees, which is why the comparison above subtracts 90 from a5 and
    // b5.
    result.joints[0] = ik6RadToDeg(t1, 180, -180);
    result.joints[1] = ik6RadToDeg(t2, 0, -130) + 90.0;
    result.joints[2] = ik6RadToDeg(t3, 70, -180);
    result.joints[3] = j4;
    result.joints[4] = j5 - 90.0;
    result.joints[5] = j6;
    return true;
}

bool ik6Solve(double x, double y, double z, double a, double b, double c)
{
    return ik6Solve(g_ik6Params, g_ik6Result, x, y, z, a, b, c);
}
