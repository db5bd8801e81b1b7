/*
 * Supplies the vector arithmetic that the matrix, quaternion and pose classes build on, along with
 * the shared constant vectors. Methods either return a new vector or change this one, and the
 * transforming methods at the end do the latter. Those take a matrix or a pose and overwrite the
 * vector with its image.
 */
#include "geometry/cvec3.h"

#include "geometry/cmat3.h"
#include "geometry/cmat34.h"
#include "geometry/cpose.h"
#include "pathlib/cmath.h"

#include <cmath>

// Constant-initialised (constexpr constructor), so they are valid before any dynamic
// initialiser that might read them.
const CVec3 g_vecOne(1.0f, 1.0f, 1.0f);
const CVec3 g_vecUnitX(1.0f, 0.0f, 0.0f);
const CVec3 g_vecUnitY(0.0f, 1.0f, 0.0f);
const CVec3 g_vecUnitZ(0.0f, 0.0f, 1.0f);
const CVec3 g_vecZero(0.0f, 0.0f, 0.0f);

CVec3& CVec3::assign(const CVec3& b)
{
    x = b.x;
    y = b.y;
    z = b.z;
    return *this;
}

// Indices other than 0 and 1 all select z; ref follows the same rule.
float CVec3::at(int i) const
{
    return i == 0 ? x : (i == 1 ? y : z);
}

float& CVec3::ref(int i)
{
    return i == 0 ? x : (i == 1 ? y : z);
}

void CVec3::setZero()
{
    x = y = z = 0.0f;
}

CVec3 CVec3::plus(const CVec3& b) const
{
    return CVec3(x + b.x, y + b.y, z + b.z);
}

CVec3 CVec3::minus(const CVec3& b) const
{
    return CVec3(x - b.x, y - b.y, z - b.z);
}

CVec3 CVec3::scaled(float s) const
{
    return CVec3(x * s, y * s, z * s);
}

CVec3 CVec3::divided(float s) const
{
    return CVec3(x / s, y / s, z / s);
}

void CVec3::addInPlace(const CVec3& b)
{
    x += b.x;
    y += b.y;
    z += b.z;
}

void CVec3::subtractInPlace(const CVec3& b)
{
    x -= b.x;
    y -= b.y;
    z -= b.z;
}

void CVec3::scaleInPlace(float s)
{
    x *= s;
    y *= s;
    z *= s;
}

void CVec3::divideInPlace(float s)
{
    x /= s;
    y /= s;
    z /= s;
}

float CVec3::dot(const CVec3& b) const
{
    return x * b.x + y * b.y + z * b.z;
}

// Right-handed: x cross y gives z, and swapping the operands flips the sign.
CVec3 CVec3::cross(const CVec3& b) const
{
    return CVec3(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x);
}

CVec3 CVec3::normalized() const
{
    const float length = std::sqrt(x * x + y * y + z * z);
    // Avoids 0 / 0, so a zero vector stays zero instead of turning into NaN. The test is exact,
    // and tiny nonzero lengths are still divided by.
    if (length == 0.0f)
        return g_vecZero;
    return CVec3(x / length, y / length, z / length);
}

void CVec3::normalize()
{
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length == 0.0f)
        return;
    x /= length;
    y /= length;
    z /= length;
}

// t is not clamped: 0 gives a, 0.5 the midpoint, and 2 goes as far beyond b as b is from a.
void CVec3::setLerp(const CVec3& a, const CVec3& b, float t)
{
    *this = a.plus(b.minus(a).scaled(t));
}

float CVec3::angleTo(const CVec3& b) const
{
    // Normalising both sides makes the angle independent of their lengths.
    return safeAcos(normalized().dot(b.normalized()));
}

void CVec3::transformBy(const CMat34& m)
{
    // The old coordinates are needed for all three sums, and x is overwritten before y and z are
    // computed.
    const CVec3 p = *this;
    x = m.R.c0.x * p.x + m.R.c1.x * p.y + m.R.c2.x * p.z + m.t.x;
    y = m.R.c0.y * p.x + m.R.c1.y * p.y + m.R.c2.y * p.z + m.t.y;
    z = m.R.c0.z * p.x + m.R.c1.z * p.y + m.R.c2.z * p.z + m.t.z;
}

void CVec3::rotateBy(const CMat3& m)
{
    *this = m.transform(*this);
}

// Applies the translation as well as the rotation, so it suits points; for directions the pose
// offers rotateVector.
void CVec3::transformByPose(const CPose& p)
{
    *this = p.transformPoint(*this);
}

// Turns the cross product into a matrix product: crossMatrix().transform(b) equals cross(b). For
// the x axis the columns are (0, 0, 0), (0, 0, 1) and (0, -1, 0), so y maps to z.
CMat3 CVec3::crossMatrix() const
{
    // Columns of the matrix with rows (0, -z, y), (z, 0, -x), (-y, x, 0).
    return CMat3(CVec3(0.0f, z, -y), CVec3(-z, 0.0f, x), CVec3(y, -x, 0.0f));
}
