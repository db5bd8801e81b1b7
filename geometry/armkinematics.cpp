/*
 * Converts between a target pose and the six joint angles of an arm. setup() must come first, as
 * it stores the link lengths and the values derived from them. inverse() then finds the wrist
 * centre, solves joints 1 to 3 from the triangle of shoulder, elbow and wrist, and gets joints 4
 * to 6 from the rotation that is left. It computes several solutions but returns one fixed choice
 * and logs the others. Its shoulder values are kept in members that the shoulderAngle helpers
 * read, so one solver must not run two calculations at once. forwardKinematics() needs no solver
 * and multiplies the table's links in order.
 */
#include "geometry/armkinematics.h"

#include "core/applog.h"

#include <QDebug>
#include <QElapsedTimer>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {
constexpr double Pi = 3.141592653589793;
// Tolerance in radians on joint 5, about 0.006 degrees.
constexpr double Singular = 0.0001;
// Larger than every joint limit below, so no accepted angle can equal it.
constexpr double Marker = ArmKinematics::OutOfLimit;

double toDegrees(double radians)
{
    return radians * 180.0 / Pi;
}

double toRadians(double degrees)
{
    return degrees * Pi / 180.0;
}

// Joint limits in degrees (joint 2 before its +90 offset, joint 5 before its -90 offset).
constexpr double Joint2Max = 0.0, Joint2Min = -180.0;
constexpr double Joint3Max = 80.0, Joint3Min = -230.0;
constexpr double Joint4Max = 150.0, Joint4Min = -150.0;
constexpr double Joint5Max = 160.0, Joint5Min = -160.0;
constexpr double Joint6Max = 180.0, Joint6Min = -180.0;
}

ArmKinematics::ArmKinematics() = default;

ArmKinematics::~ArmKinematics() = default;

void ArmKinematics::setup(const DhParam* rows, int count)
{
    if (!rows || count != 6)
        return;
    // Each length is taken from a fixed row, so the order of the table matters; the other lengths
    // and all angles in the table are ignored.
    m_d1 = rows[0].d;
    m_a1 = rows[1].a;
    m_a2 = rows[2].a;
    m_a3 = rows[3].a;
    m_d4 = rows[3].d;
    m_d6 = rows[5].d;
    m_a2sq = m_a2 * m_a2;
    m_a3sq = m_a3 * m_a3;
    m_d4sq = m_d4 * m_d4;
    // a3 and d4 are the two legs of a right angle, replaced here by one straight forearm: a3 = 3
    // and d4 = 4 give a length of 5 at 53.13 degrees.
    m_L = std::sqrt(m_d4sq + m_a3sq);
    m_phi = std::atan2(m_d4, m_a3);
}

void ArmKinematics::setup(const QVector<DhParam>& table)
{
    setup(table.constData(), table.size());
}

void ArmKinematics::setup(const QList<DhParam>& table)
{
    setup(table.toVector());
}

// The angle comes in radians, the bounds in degrees. Nothing is wrapped by a full turn: 190
// degrees against 180 and -180 gives the marker, not -170.
double ArmKinematics::limitToDegrees(double angle, double maximum, double minimum) const
{
    if (angle > maximum * Pi / 180.0 || angle < minimum * Pi / 180.0)
        return Marker;
    return toDegrees(angle);
}

// Reads m_beta, so it has a meaning only once inverse() has set it for the current target;
// shoulderAngleB depends on m_beta2 in the same way.
double ArmKinematics::shoulderAngleA(double g) const
{
    return g - m_beta;
}

double ArmKinematics::shoulderAngleB(double g) const
{
    return g - m_beta2;
}

// Text beyond 503 characters is cut. The finished text is logged through "%s", so a percent sign
// in it is not read as a format again.
void ArmKinematics::trace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(m_trace, sizeof(m_trace), format, args);
    va_end(args);
    g_AppLog.debug("%s", m_trace);
}

QVector<double> ArmKinematics::inverse(double x, double y, double z, double rx, double ry, double rz)
{
    QElapsedTimer clock;
    clock.start();

    const double ax = toRadians(rx), ay = toRadians(ry), az = toRadians(rz);
    const double cx = std::cos(ax), sx = std::sin(ax);
    const double cy = std::cos(ay), sy = std::sin(ay);
    const double cz = std::cos(az), sz = std::sin(az);
    // R = Rz(rz) * Ry(ry) * Rx(rx), row-major.
    const double R[9] = {
        cy * cz, cz * sx * sy - cx * sz, cx * cz * sy + sx * sz,
        cy * sz, sx * sy * sz + cx * cz, cx * sy * sz - cz * sx,
        -sy,     cy * sx,                cx * cy,
    };

    // The third column of R is the target's z axis, and a step of d6 along it gives the wrist
    // centre: with all angles zero, only z changes, by d6. Joints 4 to 6 turn about that point, so
    // joints 1 to 3 alone have to place it.
    const double d6 = m_d6;
    const double wx = x + d6 * R[2];
    const double wy = y + d6 * R[5];
    const double wz = z + d6 * R[8];

    // Joint 1 faces the wrist centre and is not tested against a limit. On the base axis itself
    // atan2(0, 0) gives 0.
    const double t1 = std::atan2(wy, wx);
    const double t11 = t1 + Pi;
    const double t1deg = toDegrees(t1);
    const double t11deg = toDegrees(t11);

    const double a1 = m_a1, a2 = m_a2, d1 = m_d1;
    m_s = wz - d1;
    // With a1 = 100 and the wrist centre 60 from the base axis, the root gives 40 and the test
    // below turns it into -40.
    m_r = std::sqrt(std::pow(wx - a1 * std::cos(t1), 2) + std::pow(wy - a1 * std::sin(t1), 2));
    // A wrist centre between the base axis and the shoulder joint lies behind the shoulder:
    // its distance counts negative, or the shoulder would be aimed at its mirror image.
    if (std::hypot(wx, wy) < a1)
        m_r = -m_r;
    m_beta = std::atan2(m_s, m_r);
    // The elevation mirrored about the vertical, kept within half a turn: 30 degrees becomes 150,
    // and -30 becomes -150.
    m_beta2 = m_s < 0.0 ? -Pi - m_beta : Pi - m_beta;

    // Elbow for the first shoulder solution; a NaN C (a2 == 0) fails the test like |C| > 1.
    const double twoA2 = double(2.0f * m_a2);
    // Law of cosines for the bend between upper arm and forearm. With a2 = 5, a forearm of 5 and
    // m_r = m_s = 5, C is (50 - 25 - 25) / 50 = 0, a bend of 90 degrees. Above 1 the target is too
    // far away, below -1 too near for the triangle to close.
    const double C = (m_r * m_r + m_s * m_s - double(m_a2sq) - double(m_d4sq) - double(m_a3sq))
        / (twoA2 * m_L);
    const bool elbow = std::fabs(C) <= 1.0;
    double D = 0.0, th33 = 0.0;
    double theta3 = Marker, theta33 = Marker;
    if (elbow) {
        // The root is not negative, so D lies between 0 and Pi; the two elbow positions are D and
        // -D. With D = 90 and m_phi = 53.13 degrees, th3 is -143.13 and th33 is 36.87.
        D = std::atan2(std::sqrt(1.0 - C * C), C);
        const double th3 = -(D + m_phi);
        th33 = -(m_phi - D);
        theta3 = limitToDegrees(th3, Joint3Max, Joint3Min);
        if (theta3 == Marker)
            trace("OUT OF JOINT ANGLE LIMIT 1\n");
        theta33 = limitToDegrees(th33, Joint3Max, Joint3Min);
        if (theta33 == Marker)
            trace("OUT OF JOINT ANGLE LIMIT 2\n");
    } else {
        trace("GOAL OUT OF WORKSPACE, THERE IS NO VAILD VALUS FOR THETA3\n");
        trace("GOAL OUT OF WORKSPACE, THERE IS NO VAILD VALUS FOR  THETA33\n");
    }

    // Second shoulder solution (joint 1 turned by half a turn); traced only.
    const double a3 = m_a3, d4 = m_d4;
    // Turning the base by half a turn puts the shoulder on the far side of the axis, so a1 adds to
    // the distance instead of shortening it.
    const double r2 = std::sqrt(std::pow(wx - a1 * std::cos(t11), 2) + std::pow(wy - a1 * std::sin(t11), 2));
    const double C2 = (r2 * r2 + m_s * m_s - a2 * a2 - d4 * d4 - a3 * a3) / (twoA2 * m_L);
    const bool elbow2 = std::fabs(C2) <= 1.0;
    double D2 = 0.0;
    double theta3i = Marker, theta33i = Marker;
    if (elbow2) {
        D2 = std::atan2(std::sqrt(1.0 - C2 * C2), C2);
        theta3i = limitToDegrees(-(D2 + m_phi), Joint3Max, Joint3Min);
        if (theta3i == Marker)
            trace("OUT OF JOINT ANGLE LIMIT 3\n");
        theta33i = limitToDegrees(-(m_phi - D2), Joint3Max, Joint3Min);
        if (theta33i == Marker)
            trace("OUT OF JOINT ANGLE LIMIT 4\n");
    } else {
        trace("GOAL OUT OF WORKSPACE, THERE IS NO VAILD VALUS FOR THETA3i\n");
        trace("GOAL OUT OF WORKSPACE, THERE IS NO VAILD VALUS FOR  THETA33i\n");
    }

    // Angle at the shoulder between the upper arm and the line to the wrist centre, for an elbow
    // bend e. It takes the sign of e's sine: equal lengths bent by 90 degrees give 45, and by -90
    // give -45.
    const auto shoulderG = [this, a2](double e) {
        return std::atan2(m_L * std::sin(e), a2 + m_L * std::cos(e));
    };

    double theta2 = Marker, theta22 = Marker;
    if (!elbow) {
        trace("GOAL OUT OF WORKSPACE, THERE IS NO VAILD VALUS FOR THETA2\n");
        trace("GOAL OUT OF WORKSPACE, THERE IS NO VAILD VALUS FOR  THETA22\n");
    } else {
        // The sign of the bend ties the angles together: D belongs with theta3 and -D with
        // theta33. Mixing them would miss the wrist centre.
        const double g = shoulderG(D);
        theta2 = limitToDegrees(shoulderAngleA(g), Joint2Max, Joint2Min);
        if (theta2 == Marker)
            trace("OUT OF JOINT ANGLE LIMIT 5\n");
        theta22 = limitToDegrees(shoulderAngleB(g), Joint2Max, Joint2Min);
        if (theta22 == Marker)
            trace("OUT OF JOINT ANGLE LIMIT 6\n");
    }

    double th2i = 0.0;
    double theta2i = Marker, theta22i = Marker;
    if (!elbow) {
        trace("GOAL OUT OF WORKSPACE, THERE IS NO VAILD VALUS FOR THETA2i\n");
        trace("GOAL OUT OF WORKSPACE, THERE IS NO VAILD VALUS FOR  THETA22i\n");
    } else {
        trace("xtip=%f \nytip=%f \nzytip=%f \ntheta1=%f \nzeta1=%f", wx, wy, wz, t1, -D);
        const double g = shoulderG(-D);
        // Kept in radians and before the limit test, because the wrist calculation below needs the
        // real angle even when theta2i is the marker. In the example with m_r = m_s = 5, g is -45
        // and m_beta 45 degrees, so th2i is -90: the upper arm stands upright.
        th2i = shoulderAngleA(g);
        theta2i = limitToDegrees(th2i, Joint2Max, Joint2Min);
        if (theta2i == Marker)
            trace("OUT OF JOINT ANGLE LIMIT 7\n");
        theta22i = limitToDegrees(shoulderAngleB(g), Joint2Max, Joint2Min);
        if (theta22i == Marker)
            trace("OUT OF JOINT ANGLE LIMIT 8\n");
    }

    double theta2j = Marker, theta22j = Marker;
    if (!elbow2) {
        trace("GOAL OUT OF WORKSPACE, THERE IS NO VAILD VALUS FOR THETA2j\n");
        trace("GOAL OUT OF WORKSPACE, THERE ISNO VAILD VALUS FOR  THETA22j\n");
    } else {
        const double g = shoulderG(D2);
        theta2j = limitToDegrees(shoulderAngleA(g), Joint2Max, Joint2Min);
        if (theta2j == Marker)
            trace("OUT OF JOINT ANGLE LIMIT 9\n");
        theta22j = limitToDegrees(shoulderAngleB(g), Joint2Max, Joint2Min);
        if (theta22j == Marker)
            trace("OUT OF JOINT ANGLE LIMIT 10\n");
    }

    double theta2k = Marker, theta22k = Marker;
    if (!elbow2) {
        trace("GOAL OUT OF WORKSPACE, THERE IS NO VAILD VALUS FOR THETA2k\n");
        trace("GOAL OUT OF WORKSPACE, THERE IS NO VAILD VALUS FOR  THETA22k\n");
    } else {
        const double g = shoulderG(-D2);
        theta2k = limitToDegrees(shoulderAngleA(g), Joint2Max, Joint2Min);
        if (theta2k == Marker)
            trace("OUT OF JOINT ANGLE LIMIT 11\n");
        theta22k = limitToDegrees(shoulderAngleB(g), Joint2Max, Joint2Min);
        if (theta22k == Marker)
            trace("OUT OF JOINT ANGLE LIMIT 12\n");
    }

    // Of these sets, only the first line of set 2 feeds the result.
    trace("THETA 1,2,3 SOLUTIONS \n");
    trace("->SET 1\nTHETA1 = %f, THETA2 = %f, THETA3 = %f \n\nTHETA1 = %f, THETA22 = %f, THETA3 = %f \n\n",
          t1deg, theta2, theta3, t1deg, theta22, theta3);
    trace("->SET 2\nTHETA1 = %f, THETA2i = %f, THETA33 = %f \n\nTHETA1 = %f, THETA22i = %f, THETA33 = %f \n\n",
          t1deg, theta2i, theta33, t1deg, theta22i, theta33);
    trace("->SET 3\nTHETA11 = %f, THETA2j = %f, THETA3i = %f \n\nTHETA11 = %f, THETA22j = %f, THETA3i = %f \n\n",
          t11deg, theta2j, theta3i, t11deg, theta22j, theta3i);
    trace("->SET 4\nTHETA11 = %f, THETA2k = %f, THETA33i = %f \n\nTHETA11 = %f, THETA22k = %f, THETA33i = %f \n\n",
          t11deg, theta2k, theta33i, t11deg, theta22k, theta33i);
    g_AppLog.logf("===>1 Time use %dus\n\n", int(clock.nsecsElapsed() / 1000));

    double joint4 = Marker, joint5 = Marker, joint6 = Marker;
    // Without an elbow solution there is no forearm to orient the wrist from: the wrist
    // slots carry the marker as well.
    if (elbow) {
        const double c1 = std::cos(t1), s1 = std::sin(t1);
        const double c23 = std::cos(th2i + th33), s23 = std::sin(th2i + th33);
        // Rotation of the forearm frame seen from the base, for the returned choice of joints 1 to
        // 3. It must use the same th2i and th33 as the result, or the wrist would be solved for
        // another arm position.
        const double R03[9] = {
            c1 * c23, -c1 * s23, -s1,
            s1 * c23, -s1 * s23, c1,
            -s23,     -c23,      0.0,
        };
        // A fixed quarter turn about x that takes (x, y, z) to (x, z, -y), lining the forearm
        // frame up with the axes the wrist formulas expect.
        static const double Q[9] = {1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, -1.0, 0.0};
        double R03t[9], QR03t[9], N[9];
        // The transpose of a rotation is its inverse, so N is the part of the target orientation
        // that joints 4 to 6 still have to supply.
        transposeSquare(R03t, R03, 3);
        multiplySquare(QR03t, Q, R03t, 3);
        multiplySquare(N, QR03t, R, 3);

        // The last row of N holds the sine of joint 5 as a length and its cosine in N[8]. The root
        // is not negative, so t5 lies between 0 and Pi.
        const double t5 = std::atan2(std::sqrt(N[6] * N[6] + N[7] * N[7]), N[8]);
        // With joint 5 straight, the axes of joints 4 and 6 fall in line and only their combined
        // turn is defined. Joint 4 is set to 0 and joint 6 takes the whole turn.
        if (t5 < Singular) {
            joint4 = 0.0;
            joint5 = 0.0;
            joint6 = toDegrees(std::atan2(-N[1], N[0]));
            g_AppLog.logf("\n\n===>2 Time use1 %dus\n\n", int(clock.nsecsElapsed() / 1000));
        } else if (std::fabs(t5 - Pi) < Singular) {
            // The wrist is folded over: joint 5 near 180 degrees lies outside its limits, so
            // it carries the marker rather than a 0 that the arm would take as valid.
            joint4 = 0.0;
            joint5 = limitToDegrees(t5, Joint5Max, Joint5Min);
            joint6 = toDegrees(std::atan2(N[1], -N[0]));
            g_AppLog.logf("\n\n===>2 Time use2 %dus\n\n", int(clock.nsecsElapsed() / 1000));
        } else {
            // The two branches above keep t5 away from 0 and Pi, so s5 is positive: the divisions
            // are defined and leave the signs that atan2 needs unchanged.
            const double s5 = std::sin(t5);
            const double t4 = -std::atan2(N[5] / s5, N[2] / s5);
            const double t6 = std::atan2(N[7] / s5, -N[6] / s5);
            joint4 = limitToDegrees(t4, Joint4Max, Joint4Min);
            if (joint4 == Marker)
                trace("OUT OF JOINT ANGLE LIMIT 13\n");
            joint5 = limitToDegrees(t5, Joint5Max, Joint5Min);
            if (joint5 == Marker)
                trace("OUT OF JOINT ANGLE LIMIT 14\n");
            joint6 = limitToDegrees(t6, Joint6Max, Joint6Min);
            if (joint6 == Marker)
                trace("OUT OF JOINT ANGLE LIMIT 15\n");
            // The same orientation with the wrist flipped: joints 4 and 6 turned by half a turn
            // and joint 5 negated. It is only logged. As nothing is wrapped, t4 = 20 degrees gives
            // 200, beyond 150, and so the marker.
            const double theta44 = limitToDegrees(t4 + Pi, Joint4Max, Joint4Min);
            if (theta44 == Marker)
                trace("OUT OF JOINT ANGLE LIMIT 16\n");
            const double theta55 = limitToDegrees(-t5, Joint5Max, Joint5Min);
            if (theta55 == Marker)
                trace("OUT OF JOINT ANGLE LIMIT 17\n");
            const double theta66 = limitToDegrees(t6 + Pi, Joint6Max, Joint6Min);
            if (theta66 == Marker)
                trace("OUT OF JOINT ANGLE LIMIT 18\n");
            trace("->THETA 4,5,6 SOLUTIONS\nTHETA4 = %f, THETA5 = %f, THETA6 = %f \n\nTHETA44 = %f, THETA55 = %f, THETA66 = %f \n\n",
                  joint4, joint5, joint6, theta44, theta55, theta66);
            g_AppLog.logf("\n\n===>2 Time use3 %dus\n\n", int(clock.nsecsElapsed() / 1000));
        }
    }

    const double joint2 = theta2i, joint3 = theta33;
    g_AppLog.logf("%0.4f,%0.4f,%0.4f,%0.4f,%0.4f,%0.4f", t1deg, joint2, joint3, joint4, joint5, joint6);
    // The limits were applied before these offsets, so a valid joint-2 slot runs from -90 to 90
    // and a valid joint-5 slot from -250 to 70. A theta2i of -90 comes out as 0.
    return QVector<double>{t1deg, joint2 + 90.0, joint3, joint4, joint5 - 90.0, joint6};
}

// The target must be a separate array: in place, entries would be overwritten before they are
// read. The same holds for multiplySquare.
void transposeSquare(double* target, const double* source, int n)
{
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            target[i * n + j] = source[j * n + i];
}

void multiplySquare(double* target, const double* a, const double* b, int n)
{
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            double sum = 0.0;
            for (int k = 0; k < n; ++k)
                sum += a[i * n + k] * b[k * n + j];
            target[i * n + j] = sum;
        }
    }
}

CMat34 forwardKinematics(const QVector<DhParam>& table, const double joints[6])
{
    CMat34 pose;
    pose.setIdentity();
    for (int i = 0; i < 6; ++i) {
        // A short table gives up the links already multiplied and returns the identity, not a
        // partial pose.
        if (i >= table.size()) {
            qDebug() << "link " << i << " param define error";
            pose.setIdentity();
            return pose;
        }
        const DhParam& row = table.at(i);
        // The row's own theta is added as the joint's zero offset; the sum is made in double and
        // only then narrowed to float.
        const float theta = float((joints[i] + double(row.theta)) * Pi / 180.0);
        const float alpha = float(double(row.alpha) * Pi / 180.0);
        const float ct = std::cos(theta), st = std::sin(theta);
        const float ca = std::cos(alpha), sa = std::sin(alpha);
        // The move d runs along the z axis already tilted by alpha: alpha = 90 degrees and d = 10
        // shift y by -10 and leave z at 0.
        const float link[16] = {
            ct,      -st,     0.0f, row.a,
            st * ca, ct * ca, -sa,  -sa * row.d,
            st * sa, ct * sa, ca,   ca * row.d,
            0.0f,    0.0f,    0.0f, 1.0f,
        };
        // Multiplied on the right, because each link is given in the frame of the one before it.
        pose = pose.multiply(CMat34::fromRowMajor(link));
    }
    return pose;
}
