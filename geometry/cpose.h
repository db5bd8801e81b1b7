#pragma once

#include "geometry/cquat.h"
#include "geometry/cvec3.h"

class CMat34;

// Rigid transform: a rotation quaternion q and a translation t; maps p to q(p) + t.
class CPose
{
public:
    CQuat q;
    CVec3 t;

    CPose() = default;
    constexpr CPose(const CQuat& rotation, const CVec3& translation) : q(rotation), t(translation) {}
    explicit CPose(const CQuat& rotation);
    explicit CPose(const CVec3& translation);
    explicit CPose(const CMat34& m);
    explicit CPose(const float rows[12]); // three rows of four, as CMat34::fromRows
    CPose(float angle, const CVec3& centre, const CVec3& axis);

    CPose& assign(const CPose& b);
    CPose& assignMat34(const CMat34& m);
    void setFromRows(const float rows[12]);
    // Rotation of angle about the line through centre along axis.
    void setRotationAbout(float angle, const CVec3& centre, const CVec3& axis);
    void setIdentity();

    CVec3 rotateVector(const CVec3& v) const;
    CVec3 transformPoint(const CVec3& p) const;

    CPose compose(const CPose& b) const; // apply b, then this; rotation normalised
    void setProduct(const CPose& a, const CPose& b); // a o b, not normalised
    void composeInPlace(const CPose& b);
    void rotateInPlace(const CPose& b);
    CPose inverse() const; // exact for a unit rotation
    void invert();
    void setInterpolation(const CPose& a, const CPose& b, float t);

    CMat34 toMat34() const;
    void toRowMajor(float out[16]) const;
    CVec3 axis(int i) const;
};

extern const CPose g_poseIdentity;
