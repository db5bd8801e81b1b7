#pragma once

#include "geometry/cmat3.h"

class CVec6;

// 6x6 matrix of four 3x3 blocks ((A, B), (C, D)); acts on (f, s) as (A*f + B*s, C*f + D*s).
class CMat6
{
public:
    CMat3 A, B, C, D;

    CMat6() = default;
    constexpr CMat6(const CMat3& a, const CMat3& b, const CMat3& c, const CMat3& d)
        : A(a), B(b), C(c), D(d)
    {
    }

    void setZero();
    void setIdentity();
    CMat6 multiply(const CMat6& b) const;
    void multiply(const CMat6& b, CMat6& target) const;
    void multiplyInPlace(const CMat6& b);
    CMat6 plus(const CMat6& b) const;
    CMat6 minus(const CMat6& b) const;
    void addInPlace(const CMat6& b);
    void subtractInPlace(const CMat6& b);
    CVec6 transform(const CVec6& v) const;
};
