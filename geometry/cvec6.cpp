/*
 * Works on a six-vector half by half: the plain arithmetic passes both halves to the CVec3 method
 * of the same name. Only reciprocalProduct and crossMatrix combine or rearrange the halves.
 */
#include "geometry/cvec6.h"

#include "geometry/cmat6.h"

// Reads six consecutive floats, so v must point to at least that many.
CVec6::CVec6(const float v[6]) : first(v[0], v[1], v[2]), second(v[3], v[4], v[5])
{
}

void CVec6::setZero()
{
    first.setZero();
    second.setZero();
}

CVec6 CVec6::plus(const CVec6& b) const
{
    return CVec6(first.plus(b.first), second.plus(b.second));
}

CVec6 CVec6::minus(const CVec6& b) const
{
    return CVec6(first.minus(b.first), second.minus(b.second));
}

CVec6 CVec6::scaled(float s) const
{
    return CVec6(first.scaled(s), second.scaled(s));
}

CVec6 CVec6::divided(float s) const
{
    return CVec6(first.divided(s), second.divided(s));
}

void CVec6::addInPlace(const CVec6& b)
{
    first.addInPlace(b.first);
    second.addInPlace(b.second);
}

void CVec6::subtractInPlace(const CVec6& b)
{
    first.subtractInPlace(b.first);
    second.subtractInPlace(b.second);
}

void CVec6::scaleInPlace(float s)
{
    first.scaleInPlace(s);
    second.scaleInPlace(s);
}

void CVec6::divideInPlace(float s)
{
    first.divideInPlace(s);
    second.divideInPlace(s);
}

float CVec6::reciprocalProduct(const CVec6& b) const
{
    // Each first half meets the other's second half: (1,0,0; 0,0,0) with (0,0,0; 2,0,0) gives 2,
    // where an ordinary dot product gives 0.
    return first.dot(b.second) + second.dot(b.first);
}

CMat6 CVec6::crossMatrix() const
{
    CMat3 zero;
    zero.setZero();
    const CMat3 angular = first.crossMatrix();
    return CMat6(angular, zero, second.crossMatrix(), angular);
}
