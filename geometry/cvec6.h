#pragma once

#include "geometry/cvec3.h"

class CMat6;

// Spatial six-vector: two halves; in the cross-product operator the first half is the
// angular part and the second the linear part.
class CVec6
{
public:
    CVec3 first, second;

    CVec6() = default;
    constexpr CVec6(float a, float b, float c, float d, float e, float f)
        : first(a, b, c), second(d, e, f)
    {
    }
    explicit CVec6(const float v[6]);
    constexpr CVec6(const CVec3& firstHalf, const CVec3& secondHalf)
        : first(firstHalf), second(secondHalf)
    {
    }

    void setZero();
    CVec6 plus(const CVec6& b) const;
    CVec6 minus(const CVec6& b) const;
    CVec6 scaled(float s) const;
    CVec6 divided(float s) const;
    void addInPlace(const CVec6& b);
    void subtractInPlace(const CVec6& b);
    void scaleInPlace(float s);
    void divideInPlace(float s);

    float reciprocalProduct(const CVec6& b) const;
    CMat6 crossMatrix() const;
};
