#pragma once

class CMat3;
class CMat34;
class CPose;

// Single-precision 3-vector. A plain value: default construction leaves the components
// unset, so arrays of them cost nothing to create.
class CVec3
{
public:
    float x, y, z;

    CVec3() = default;
    constexpr CVec3(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}

    CVec3& assign(const CVec3& b);
    float at(int i) const;   // 0 x, 1 y, 2 z
    float& ref(int i);

    void setZero();
    CVec3 plus(const CVec3& b) const;
    CVec3 minus(const CVec3& b) const;
    CVec3 scaled(float s) const;
    CVec3 divided(float s) const; // no guard against s == 0
    void addInPlace(const CVec3& b);
    void subtractInPlace(const CVec3& b);
    void scaleInPlace(float s);
    void divideInPlace(float s);

    float dot(const CVec3& b) const;
    CVec3 cross(const CVec3& b) const;
    // A vector of exactly zero length normalises to g_vecZero; normalize() leaves it as is.
    CVec3 normalized() const;
    void normalize();
    void setLerp(const CVec3& a, const CVec3& b, float t);
    float angleTo(const CVec3& b) const;

    void transformBy(const CMat34& m);    // R*v + t
    void rotateBy(const CMat3& m);        // M*v
    void transformByPose(const CPose& p); // q(v) + t
    CMat3 crossMatrix() const;            // K with K*w == this x w
};

extern const CVec3 g_vecOne;
extern const CVec3 g_vecUnitX;
extern const CVec3 g_vecUnitY;
extern const CVec3 g_vecUnitZ;
extern const CVec3 g_vecZero;
