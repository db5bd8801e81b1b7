#pragma once

#include "geometry/cvec3.h"

class CQuat;

// 3x3 single-precision matrix stored as three columns; element (r, c) is component r of
// column c. Acts on column vectors: M*v = c0*v.x + c1*v.y + c2*v.z.
class CMat3
{
public:
    CVec3 c0, c1, c2;

    CMat3() = default;
    constexpr CMat3(const CVec3& col0, const CVec3& col1, const CVec3& col2)
        : c0(col0), c1(col1), c2(col2)
    {
    }
    explicit CMat3(const CQuat& q);

    CMat3& assign(const CMat3& b);
    void setColumns(const CVec3& col0, const CVec3& col1, const CVec3& col2);
    const CVec3& column(int c) const { return c == 0 ? c0 : (c == 1 ? c1 : c2); }
    CVec3& columnRef(int c) { return c == 0 ? c0 : (c == 1 ? c1 : c2); }
    float element(int r, int c) const { return column(c).at(r); } // no bounds check
    float& ref(int r, int c) { return columnRef(c).ref(r); }

    void setIdentity();
    void setZero();
    void setEulerAngles(float a, float b, float c); // Rx(a)*Ry(b)*Rz(c)
    void setEulerAngles(const CVec3& angles);
    CVec3 getEulerAngles() const;
    void setRotationX(float angle);
    void setRotationY(float angle);
    void setRotationZ(float angle);

    CMat3 multiply(const CMat3& b) const;
    CVec3 transform(const CVec3& v) const;
    CMat3 plus(const CMat3& b) const;
    CMat3 minus(const CMat3& b) const;
    void addInPlace(const CMat3& b);
    void subtractInPlace(const CMat3& b);
    // Unit normal of the triangle whose corners are the three columns.
    CVec3 columnsNormal() const;
    void setInterpolation(const CMat3& a, const CMat3& b, float t);

    // Euler angles of the upper-left 3x3 block of any matrix given by its element reader.
    template <typename Element>
    static CVec3 eulerAnglesOf(Element e);
};

#include "pathlib/cmath.h"

#include <cmath>

template <typename Element>
CVec3 CMat3::eulerAnglesOf(Element e)
{
    float v = e(0, 2);
    if (v > 1.0f)
        v = 1.0f;
    if (v < -1.0f)
        v = -1.0f;
    const float y = safeAsin(v);
    if (std::fabs(v) < 0.999995f)
        return CVec3(std::atan2(-e(1, 2), e(2, 2)), y, std::atan2(-e(0, 1), e(0, 0)));
    // Gimbal lock: only a + c is defined; all of it goes to z.
    return CVec3(0.0f, y, std::atan2(e(1, 0), e(1, 1)));
}
