/*
 * Implements rotations as quaternions: building them from angles, axes, direction pairs and
 * matrices, multiplying them, and converting them back. Most constructors hand over to a setter,
 * and the Euler and slerp code builds its factors with setAxisAngle. Slerp works by taking the
 * relative rotation as an angle and axis, scaling the angle, and multiplying it back on.
 * Conversions assume unit length, which the code restores in fromMatrix but does not check
 * elsewhere.
 */
#include "geometry/cquat.h"

#include "geometry/cmat3.h"
#include "pathlib/cmath.h"

#include <cmath>
#include <cstdlib>

const CQuat g_quatIdentity(1.0f, 0.0f, 0.0f, 0.0f);

CQuat::CQuat(float a, float b, float c)
{
    setEulerAngles(a, b, c);
}

CQuat::CQuat(const CVec3& euler)
{
    setEulerAngles(euler.x, euler.y, euler.z);
}

CQuat::CQuat(float angle, const CVec3& axis)
{
    setAxisAngle(angle, axis);
}

CQuat::CQuat(const CVec3& from, const CVec3& to)
{
    setRotationBetween(from, to);
}

CQuat& CQuat::assign(const CQuat& b)
{
    w = b.w;
    x = b.x;
    y = b.y;
    z = b.z;
    return *this;
}

CQuat& CQuat::copyFrom(const CQuat& b)
{
    return assign(b);
}

// Indices other than 0, 1 and 2 all select z.
float CQuat::at(int i) const
{
    switch (i) {
    case 0:
        return w;
    case 1:
        return x;
    case 2:
        return y;
    default:
        return z;
    }
}

float& CQuat::ref(int i)
{
    switch (i) {
    case 0:
        return w;
    case 1:
        return x;
    case 2:
        return y;
    default:
        return z;
    }
}

void CQuat::setIdentity()
{
    w = 1.0f;
    x = y = z = 0.0f;
}

// Multiplies in the same order as CMat3::setEulerAngles, so both describe one rotation: the turn
// about z acts on a vector first, the turn about x last.
void CQuat::setEulerAngles(float a, float b, float c)
{
    const CQuat qx(a, g_vecUnitX);
    const CQuat qy(b, g_vecUnitY);
    const CQuat qz(c, g_vecUnitZ);
    *this = qx.multiply(qy).multiply(qz);
}

void CQuat::setAxisAngle(float angle, const CVec3& axis)
{
    CVec3 n = axis;
    // Lets the caller pass an axis of any nonzero length. A zero axis stays zero, and with a zero
    // angle the result is still the identity.
    n.normalize();
    // The half angle is needed because q acts on both sides of v. A quarter turn about z gives w =
    // z = 0.7071.
    const float s = std::sin(angle / 2.0f);
    w = std::cos(angle / 2.0f);
    x = n.x * s;
    y = n.y * s;
    z = n.z * s;
}

void CQuat::setRotationBetween(const CVec3& from, const CVec3& to)
{
    const CVec3 a = from.normalized();
    const CVec3 b = to.normalized();
    // Perpendicular to both directions, with the sign that turns from towards to. Its length does
    // not matter, as setAxisAngle normalises it.
    const CVec3 axis = a.cross(b);
    const float d = a.dot(b);
    // Rounding can push the dot product of two unit vectors just above 1, which means that the
    // directions coincide.
    if (d > 1.0f) {
        setIdentity();
        return;
    }
    setAxisAngle(safeAcos(d), axis);
}

// As a rotation, the argument q acts first and this second; swapping the two generally gives a
// different rotation.
CQuat CQuat::multiply(const CQuat& q) const
{
    return CQuat(w * q.w - x * q.x - y * q.y - z * q.z,
                 w * q.x + x * q.w + y * q.z - z * q.y,
                 w * q.y + y * q.w + z * q.x - x * q.z,
                 w * q.z + z * q.w + x * q.y - y * q.x);
}

CQuat CQuat::scaled(float s) const
{
    return CQuat(w * s, x * s, y * s, z * s);
}

CQuat CQuat::conjugated() const
{
    return CQuat(w, -x, -y, -z);
}

void CQuat::normalize()
{
    const float length = std::sqrt(w * w + x * x + y * y + z * z);
    w /= length;
    x /= length;
    y /= length;
    z /= length;
}

float CQuat::angleTo(const CQuat& b) const
{
    // The dot product is the cosine of half the angle between them. Since q and -q are the same
    // rotation, the absolute value picks the smaller angle: 0.7071 and -0.7071 both give a quarter
    // turn.
    return 2.0f * safeAcos(std::fabs(w * b.w + x * b.x + y * b.y + z * b.z));
}

CQuat CQuat::angleAxis(bool guarded) const
{
    CQuat q = *this;
    // Negating q leaves the rotation unchanged and brings the angle into 0 to pi, so the shorter
    // way round is reported.
    if (q.w < 0.0f)
        q = q.scaled(-1.0f);
    // Dividing by the length here, and multiplying it into s below, lets a quaternion that is not
    // quite unit still give a unit axis.
    const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    float c = q.w / length;
    if (c > 1.0f)
        c = 1.0f;
    const float angle = 2.0f * (guarded ? safeAcos(c) : std::acos(c));
    // Sine of the half angle, from its cosine. For q = (0.5, 0, 0, 0.866), c is 0.5, the angle
    // 2.094 and s 0.866, so the axis comes out as (0, 0, 1).
    float s = std::sqrt(1.0f - c * c);
    // A vanishing sine means no rotation: the axis is then the (near-zero) vector part.
    if (std::fabs(s) < 5e-5f)
        s = 1.0f;
    else
        s = s * length;
    return CQuat(angle, q.x / s, q.y / s, q.z / s);
}

CQuat CQuat::toAngleAxis() const
{
    return angleAxis(true);
}

CQuat CQuat::toAngleAxisUnguarded() const
{
    return angleAxis(false);
}

void CQuat::slerpParts(const CQuat& a, const CQuat& b, CQuat& start, CQuat& step) const
{
    start = a;
    // A negative dot product means that a and b lie in opposite hemispheres; flipping a keeps its
    // rotation but makes the step to b the short one.
    if (a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z < 0.0f)
        start = a.scaled(-1.0f);
    // The step is chosen so that start * step = b, which is why it is multiplied on the right when
    // blending.
    step = start.conjugated().multiply(b).toAngleAxis();
}

void CQuat::setSlerp(const CQuat& a, const CQuat& b, float t)
{
    CQuat start, step;
    slerpParts(a, b, start, step);
    // Scaling just the angle gives constant angular speed: t = 0 yields start and t = 1 yields b.
    // The axis may be near zero for a tiny step, and setAxisAngle brings it back to unit length.
    const CQuat h(step.w * t, CVec3(step.x, step.y, step.z));
    *this = start.multiply(h);
}

void CQuat::setSlerpLong(const CQuat& a, const CQuat& b, float t)
{
    CQuat start, step;
    slerpParts(a, b, start, step);
    // Goes the other way round: a short step of 90 degrees becomes 270 degrees about the opposite
    // axis, so t = 0.5 stands 135 degrees from the start. At t = 1 the result is -b, the same
    // rotation as b.
    const CQuat h((6.2831855f - step.w) * t, CVec3(-step.x, -step.y, -step.z));
    *this = start.multiply(h);
}

void CQuat::setRandom()
{
    // Uniform over rotations (Shoemake). RAND_MAX, not a fixed 32767, keeps u in [0, 1] on
    // every C library.
    const float u1 = float(std::rand()) / float(RAND_MAX);
    const float u2 = float(std::rand()) / float(RAND_MAX);
    const float u3 = float(std::rand()) / float(RAND_MAX);
    const double twoPi = 6.28318530718;
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    // The squares of the four components add up to (1 - u1) + u1 = 1, so no normalisation is
    // needed.
    w = a * float(std::sin(twoPi * u2));
    x = a * float(std::cos(twoPi * u2));
    y = b * float(std::sin(twoPi * u3));
    z = b * float(std::cos(twoPi * u3));
}

// Valid for a unit quaternion; any other length gives a matrix that is not a rotation.
CMat3 CQuat::toMatrix() const
{
    CMat3 m;
    m.ref(0, 0) = 1.0f - 2.0f * (y * y + z * z);
    m.ref(0, 1) = 2.0f * (x * y - z * w);
    m.ref(0, 2) = 2.0f * (x * z + y * w);
    m.ref(1, 0) = 2.0f * (x * y + z * w);
    m.ref(1, 1) = 1.0f - 2.0f * (x * x + z * z);
    m.ref(1, 2) = 2.0f * (y * z - x * w);
    m.ref(2, 0) = 2.0f * (x * z - y * w);
    m.ref(2, 1) = 2.0f * (y * z + x * w);
    m.ref(2, 2) = 1.0f - 2.0f * (x * x + y * y);
    return m;
}

CQuat CQuat::fromMatrix(const CMat3& m)
{
    const float e00 = m.element(0, 0), e01 = m.element(0, 1), e02 = m.element(0, 2);
    const float e10 = m.element(1, 0), e11 = m.element(1, 1), e12 = m.element(1, 2);
    const float e20 = m.element(2, 0), e21 = m.element(2, 1), e22 = m.element(2, 2);
    const float tr = e00 + e11 + e22;
    CQuat q;
    // Each branch divides by four times the component it takes from the diagonal. Picking a
    // component that is not small keeps s at about 2 or more for a rotation matrix, so the
    // divisions stay accurate.
    if (tr >= 0.0f) {
        const float s = 2.0f * std::sqrt(tr + 1.0f);
        // For the identity tr is 3 and s is 4, giving w = 1 and a zero vector part.
        q = CQuat(s / 4.0f, (e21 - e12) / s, (e02 - e20) / s, (e10 - e01) / s);
    } else if (e00 >= e11 && e00 >= e22) {
        const float s = 2.0f * std::sqrt(1.0f + e00 - e11 - e22);
        // A half turn about x has the diagonal (1, -1, -1): tr is -1, s is 4, and the result is
        // (0, 1, 0, 0).
        q = CQuat((e21 - e12) / s, s / 4.0f, (e01 + e10) / s, (e02 + e20) / s);
    } else if (e11 >= e00 && e11 >= e22) {
        const float s = 2.0f * std::sqrt(1.0f + e11 - e00 - e22);
        q = CQuat((e02 - e20) / s, (e01 + e10) / s, s / 4.0f, (e12 + e21) / s);
    } else {
        const float s = 2.0f * std::sqrt(1.0f + e22 - e00 - e11);
        q = CQuat((e10 - e01) / s, (e02 + e20) / s, (e12 + e21) / s, s / 4.0f);
    }
    q.normalize();
    return q;
}

CVec3 CQuat::getEulerAngles() const
{
    return toMatrix().getEulerAngles();
}

CVec3 CQuat::axis(int i) const
{
    return toMatrix().column(i);
}
