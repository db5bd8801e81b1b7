/*
 * Handles a 6x6 matrix block by block, turning each operation into a few CMat3 operations on A, B,
 * C and D. The product is worked out in one place, the multiply that takes a target, and the other
 * two forms call it with a new matrix or with this one.
 */
#include "geometry/cmat6.h"

#include "geometry/cvec6.h"

void CMat6::setZero()
{
    A.setZero();
    B.setZero();
    C.setZero();
    D.setZero();
}

void CMat6::setIdentity()
{
    // The diagonal of the 6x6 runs through A and D, so B and C hold no ones.
    A.setIdentity();
    B.setZero();
    C.setZero();
    D.setIdentity();
}

CMat6 CMat6::multiply(const CMat6& b) const
{
    CMat6 p;
    multiply(b, p);
    return p;
}

void CMat6::multiply(const CMat6& b, CMat6& target) const
{
    // Built in locals first so that target may be this or b.
    const CMat3 a = A.multiply(b.A).plus(B.multiply(b.C));
    // Blocks of this stay on the left in each product, because 3x3 matrices do not commute.
    const CMat3 bb = A.multiply(b.B).plus(B.multiply(b.D));
    const CMat3 c = C.multiply(b.A).plus(D.multiply(b.C));
    const CMat3 d = C.multiply(b.B).plus(D.multiply(b.D));
    target = CMat6(a, bb, c, d);
}

void CMat6::multiplyInPlace(const CMat6& b)
{
    multiply(b, *this);
}

CMat6 CMat6::plus(const CMat6& b) const
{
    return CMat6(A.plus(b.A), B.plus(b.B), C.plus(b.C), D.plus(b.D));
}

CMat6 CMat6::minus(const CMat6& b) const
{
    return CMat6(A.minus(b.A), B.minus(b.B), C.minus(b.C), D.minus(b.D));
}

void CMat6::addInPlace(const CMat6& b)
{
    A.addInPlace(b.A);
    B.addInPlace(b.B);
    C.addInPlace(b.C);
    D.addInPlace(b.D);
}

void CMat6::subtractInPlace(const CMat6& b)
{
    A.subtractInPlace(b.A);
    B.subtractInPlace(b.B);
    C.subtractInPlace(b.C);
    D.subtractInPlace(b.D);
}

// A and B produce the first half of the result, C and D the second.
CVec6 CMat6::transform(const CVec6& v) const
{
    return CVec6(A.transform(v.first).plus(B.transform(v.second)),
                 C.transform(v.first).plus(D.transform(v.second)));
}
