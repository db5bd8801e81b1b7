#pragma once

#include "geometry/cvec3.h"

class CMat3;

// Single-precision quaternion, scalar part first. Rotations are unit quaternions; the product
// is Hamilton's, and q rotates v as q*(0, v)*conj(q).
class CQuat
{
public:
    float w, x, y, z;

    CQuat() = default;
    constexpr CQuat(float qw, float qx, float qy, float qz) : w(qw), x(qx), y(qy), z(qz) {}
    CQuat(float a, float b, float c);              // Euler angles, Rx(a)*Ry(b)*Rz(c)
    explicit CQuat(const CVec3& euler);            // x = a, y = b, z = c
    CQuat(float angle, const CVec3& axis);         // rotation of angle about axis
    CQuat(const CVec3& from, const CVec3& to);     // shortest rotation between two directions

    CQuat& assign(const CQuat& b);
    CQuat& copyFrom(const CQuat& b);
    float at(int i) const; // 0 w, 1 x, 2 y, 3 z
    float& ref(int i);

    void setIdentity();
    void setEulerAngles(float a, float b, float c);
    void setAxisAngle(float angle, const CVec3& axis);
    void setRotationBetween(const CVec3& from, const CVec3& to);

    CQuat multiply(const CQuat& b) const; // this * b
    CQuat scaled(float s) const;
    CQuat conjugated() const;
    void normalize(); // no guard against a zero quaternion
    float angleTo(const CQuat& b) const;
    // (angle, axis x, axis y, axis z) packed into the four components w, x, y, z.
    CQuat toAngleAxis() const;
    CQuat toAngleAxisUnguarded() const;

    void setSlerp(const CQuat& a, const CQuat& b, float t);
    void setSlerpLong(const CQuat& a, const CQuat& b, float t);
    void setRandom();

    CMat3 toMatrix() const;
    static CQuat fromMatrix(const CMat3& m);
    CVec3 getEulerAngles() const;
    CVec3 axis(int i) const; // column i of the rotation matrix

private:
    CQuat angleAxis(bool guarded) const;
    // Relative rotation from a (made to share b's hemisphere) to b: the start and the
    // angle-axis of the step.
    void slerpParts(const CQuat& a, const CQuat& b, CQuat& start, CQuat& step) const;
};

extern const CQuat g_quatIdentity;
