/*
 * Treats a 4x4 matrix as a flat array of sixteen floats for building, arithmetic and products. For
 * sums, differences and scaling the in-place methods do the work and the value-returning ones copy
 * and call them; for the product it is the other way round. The rotation and translation setters
 * start from the identity and overwrite the few entries that differ.
 */
#include "geometry/cmat4.h"

#include "geometry/cmat3.h"
#include "geometry/cmat34.h"

#include <cmath>
#include <utility>

CMat4::CMat4(const CMat34& b)
{
    assignMat34(b);
}

CMat4& CMat4::assign(const CMat4& b)
{
    for (int i = 0; i < 16; ++i)
        m[i] = b.m[i];
    return *this;
}

CMat4& CMat4::assignMat34(const CMat34& b)
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            ref(i, j) = b.R.element(i, j);
        ref(i, 3) = b.t.at(i);
    }
    // The bottom row (0, 0, 0, 1) keeps a point's fourth coordinate at 1 and makes products of
    // such matrices affine again.
    m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
    return *this;
}

void CMat4::setZero()
{
    for (float& v : m)
        v = 0.0f;
}

void CMat4::setIdentity()
{
    setZero();
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

void CMat4::setRotationZ(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    setIdentity();
    // A quarter turn sets m[1] = -1 and m[4] = 1, which carries the x axis onto y.
    m[0] = c;
    m[1] = -s;
    m[4] = s;
    m[5] = c;
}

void CMat4::setTranslation(float x, float y, float z)
{
    setIdentity();
    m[3] = x;
    m[7] = y;
    m[11] = z;
}

void CMat4::transpose()
{
    // Starting c at r + 1 swaps each off-diagonal pair once; starting at 0 would swap every pair
    // back again.
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c)
            std::swap(m[4 * r + c], m[4 * c + r]);
}

// Reads the upper-left 3x3 block, which must be a pure rotation: any scale in it would distort the
// sine at (0, 2).
CVec3 CMat4::getEulerAngles() const
{
    return CMat3::eulerAnglesOf([this](int r, int c) { return at(r, c); });
}

CMat4 CMat4::multiply(const CMat4& b) const
{
    CMat4 p;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Row r of this times column c of b, whose entries lie four apart. For r = 1, c = 2
            // this is m[4]*b.m[2] + m[5]*b.m[6] + m[6]*b.m[10] + m[7]*b.m[14].
            p.m[4 * r + c] = m[4 * r] * b.m[c] + m[4 * r + 1] * b.m[4 + c]
                + m[4 * r + 2] * b.m[8 + c] + m[4 * r + 3] * b.m[12 + c];
        }
    }
    return p;
}

// The product is complete in a temporary before it is stored, so b may be this matrix.
void CMat4::multiplyInPlace(const CMat4& b)
{
    *this = multiply(b);
}

CMat4 CMat4::plus(const CMat4& b) const
{
    CMat4 p = *this;
    p.addInPlace(b);
    return p;
}

CMat4 CMat4::minus(const CMat4& b) const
{
    CMat4 p = *this;
    p.subtractInPlace(b);
    return p;
}

void CMat4::addInPlace(const CMat4& b)
{
    for (int i = 0; i < 16; ++i)
        m[i] += b.m[i];
}

void CMat4::subtractInPlace(const CMat4& b)
{
    for (int i = 0; i < 16; ++i)
        m[i] -= b.m[i];
}

CMat4 CMat4::scaled(float s) const
{
    CMat4 p = *this;
    p.scaleInPlace(s);
    return p;
}

CMat4 CMat4::divided(float s) const
{
    CMat4 p = *this;
    p.divideInPlace(s);
    return p;
}

void CMat4::scaleInPlace(float s)
{
    for (float& v : m)
        v *= s;
}

void CMat4::divideInPlace(float s)
{
    for (float& v : m)
        v /= s;
}
