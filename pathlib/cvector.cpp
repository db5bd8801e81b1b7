/*
 * Implements a float vector whose length is set at construction, with conversions from the
 * geometry types and basic arithmetic. The constructors and the dot overloads lay the components
 * out in the same order, with w first in a quaternion and position before rotation in a pose. The
 * operations that return a vector copy this one and apply the in-place version to the copy, so the
 * arithmetic exists only once.
 */
#include "pathlib/cvector.h"

#include "geometry/cpose.h"
#include "geometry/cquat.h"
#include "geometry/cvec3.h"
#include "geometry/cvec6.h"

#include <QtGlobal>
#include <algorithm>
#include <utility>

namespace {
// Shared by the pose constructor and the pose dot product, so that the two orders cannot drift
// apart.
void fillPose(float* d, const CPose& p)
{
    d[0] = p.t.x;
    d[1] = p.t.y;
    d[2] = p.t.z;
    d[3] = p.q.w;
    d[4] = p.q.x;
    d[5] = p.q.y;
    d[6] = p.q.z;
}

float dotN(const float* a, const float* b, int n)
{
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        sum += a[i] * b[i];
    return sum;
}
}

// The elements are left uninitialised; whoever calls this must fill them before reading.
CVector::CVector(int n) : count(n), data(new float[size_t(n)])
{
}

CVector::CVector(const CVec3& v) : CVector(3)
{
    data[0] = v.x;
    data[1] = v.y;
    data[2] = v.z;
}

CVector::CVector(const CQuat& q) : CVector(4)
{
    data[0] = q.w;
    data[1] = q.x;
    data[2] = q.y;
    data[3] = q.z;
}

CVector::CVector(const CVec6& v) : CVector(6)
{
    data[0] = v.first.x;
    data[1] = v.first.y;
    data[2] = v.first.z;
    data[3] = v.second.x;
    data[4] = v.second.y;
    data[5] = v.second.z;
}

CVector::CVector(const CPose& p) : CVector(7)
{
    fillPose(data, p);
}

CVector::CVector(const CVector& other) : CVector(other.count)
{
    std::copy(other.data, other.data + count, data);
}

// The source is left with count 0 and a null pointer, so its destructor frees nothing and the
// array has one owner.
CVector::CVector(CVector&& other) noexcept
    : count(std::exchange(other.count, 0)), data(std::exchange(other.data, nullptr))
{
}

CVector::~CVector()
{
    delete[] data;
}

// Copies this vector's count and keeps its length, so other must hold at least as many elements.
// Extra elements are ignored.
CVector& CVector::copyValues(const CVector& other)
{
    std::copy(other.data, other.data + count, data);
    return *this;
}

CVector CVector::scaled(float s) const
{
    CVector p(*this);
    p.scaleInPlace(s);
    return p;
}

CVector CVector::divided(float s) const
{
    CVector p(*this);
    p.divideInPlace(s);
    return p;
}

CVector CVector::plus(const CVector& w) const
{
    CVector p(*this);
    p.addInPlace(w);
    return p;
}

CVector CVector::minus(const CVector& w) const
{
    CVector p(*this);
    p.subtractInPlace(w);
    return p;
}

void CVector::addInPlace(const CVector& w)
{
    // The length of this vector decides: with 3 elements here and 7 in w, the first three are
    // used. Q_ASSERT is normally active only in debug builds, so the caller must ensure the
    // length.
    Q_ASSERT(w.count >= count);
    for (int i = 0; i < count; ++i)
        data[i] += w.data[i];
}

void CVector::subtractInPlace(const CVector& w)
{
    Q_ASSERT(w.count >= count);
    for (int i = 0; i < count; ++i)
        data[i] -= w.data[i];
}

void CVector::scaleInPlace(float s)
{
    for (int i = 0; i < count; ++i)
        data[i] *= s;
}

void CVector::divideInPlace(float s)
{
    // The divisor is not checked; with IEEE floats, 0 turns the elements into infinities or NaN.
    for (int i = 0; i < count; ++i)
        data[i] /= s;
}

float CVector::dot(const CVector& w) const
{
    // The sum runs over this vector's elements, so the product of an empty vector is 0.
    Q_ASSERT(w.count >= count);
    return dotN(data, w.data, count);
}

float CVector::dot(const CVec3& v) const
{
    // The fixed-size overloads turn the rule round: the argument sets the length, and elements
    // here beyond it are ignored.
    Q_ASSERT(count >= 3);
    const float o[3] = {v.x, v.y, v.z};
    return dotN(data, o, 3);
}

float CVector::dot(const CQuat& q) const
{
    Q_ASSERT(count >= 4);
    const float o[4] = {q.w, q.x, q.y, q.z};
    return dotN(data, o, 4);
}

float CVector::dot(const CVec6& v) const
{
    Q_ASSERT(count >= 6);
    const float o[6] = {v.first.x, v.first.y, v.first.z, v.second.x, v.second.y, v.second.z};
    return dotN(data, o, 6);
}

float CVector::dot(const CPose& p) const
{
    Q_ASSERT(count >= 7);
    float o[7];
    fillPose(o, p);
    return dotN(data, o, 7);
}
