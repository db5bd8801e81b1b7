/*
 * Represents rigid motions as a quaternion followed by a translation, and builds, composes,
 * inverts and blends them. Points and translations are turned by rotateVector, on which
 * composition and inversion both rest. Matrix input is converted through CMat34::toPose. Methods
 * differ in whether they renormalise the rotation: compose does, while setProduct and
 * composeInPlace do not.
 */
#include "geometry/cpose.h"

#include "geometry/cmat34.h"

const CPose g_poseIdentity(CQuat(1.0f, 0.0f, 0.0f, 0.0f), CVec3(0.0f, 0.0f, 0.0f));

CPose::CPose(const CQuat& rotation) : q(rotation), t(0.0f, 0.0f, 0.0f)
{
}

CPose::CPose(const CVec3& translation) : q(1.0f, 0.0f, 0.0f, 0.0f), t(translation)
{
}

CPose::CPose(const CMat34& m)
{
    assignMat34(m);
}

CPose::CPose(const float rows[12])
{
    setFromRows(rows);
}

CPose::CPose(float angle, const CVec3& centre, const CVec3& axis)
{
    setRotationAbout(angle, centre, axis);
}

CPose& CPose::assign(const CPose& b)
{
    q = b.q;
    t = b.t;
    return *this;
}

CPose& CPose::assignMat34(const CMat34& m)
{
    *this = m.toPose();
    return *this;
}

void CPose::setFromRows(const float rows[12])
{
    *this = CMat34::fromRows(rows).toPose();
}

// Maps p to centre + R(p - centre), so the centre stays fixed. A half turn about z with centre (1,
// 0, 0) gives the translation (2, 0, 0).
void CPose::setRotationAbout(float angle, const CVec3& centre, const CVec3& axis)
{
    const CPose toCentre(centre);
    const CPose fromCentre(centre.scaled(-1.0f));
    const CPose rotation(CQuat(angle, axis));
    *this = toCentre.compose(rotation).compose(fromCentre);
}

void CPose::setIdentity()
{
    q.setIdentity();
    t.setZero();
}

CVec3 CPose::rotateVector(const CVec3& v) const
{
    // The conjugate equals the inverse for a unit q only; a q of length 2 would also stretch v by
    // 4.
    const CQuat r = q.multiply(CQuat(0.0f, v.x, v.y, v.z)).multiply(q.conjugated());
    return CVec3(r.x, r.y, r.z);
}

CVec3 CPose::transformPoint(const CVec3& p) const
{
    return rotateVector(p).plus(t);
}

CPose CPose::compose(const CPose& b) const
{
    CPose r(q.multiply(b.q), t.plus(rotateVector(b.t)));
    // Stops rounding errors in the quaternion's length from building up over long chains of
    // products.
    r.q.normalize();
    return r;
}

void CPose::setProduct(const CPose& a, const CPose& b)
{
    // Computed before q is written, because a or b may be this pose.
    const CVec3 translation = a.t.plus(a.rotateVector(b.t));
    q = a.q.multiply(b.q);
    t = translation;
}

void CPose::composeInPlace(const CPose& b)
{
    // Must come before the update of q, since b's translation is turned by the old rotation.
    t = t.plus(rotateVector(b.t));
    q = q.multiply(b.q);
}

// Turns in the local frame: b's translation is ignored and t is kept.
void CPose::rotateInPlace(const CPose& b)
{
    q = q.multiply(b.q);
}

CPose CPose::inverse() const
{
    // Solving p' = q(p) + t for p gives conj(q)(p') - conj(q)(t), hence the turned and negated
    // translation.
    const CPose conj(q.conjugated());
    return CPose(conj.q, conj.rotateVector(t).scaled(-1.0f));
}

void CPose::invert()
{
    *this = inverse();
}

void CPose::setInterpolation(const CPose& a, const CPose& b, float s)
{
    CQuat r;
    r.setSlerp(a.q, b.q, s);
    CVec3 translation;
    translation.setLerp(a.t, b.t, s);
    q = r;
    t = translation;
}

CMat34 CPose::toMat34() const
{
    return CMat34(q.toMatrix(), t);
}

// Fills the same layout as CMat4, with the translation at indices 3, 7 and 11.
void CPose::toRowMajor(float out[16]) const
{
    const CMat3 r = q.toMatrix();
    for (int i = 0; i < 3; ++i) {
        out[4 * i] = r.element(i, 0);
        out[4 * i + 1] = r.element(i, 1);
        out[4 * i + 2] = r.element(i, 2);
        out[4 * i + 3] = t.at(i);
    }
    out[12] = out[13] = out[14] = 0.0f;
    out[15] = 1.0f;
}

CVec3 CPose::axis(int i) const
{
    return q.axis(i);
}
