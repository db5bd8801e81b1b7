/*
 * Builds, applies and combines 3x3 matrices held as three column vectors, leaving sums,
 * differences and normals to CVec3. Rotations come from Euler angles, an angle about one axis, or
 * a quaternion, and getEulerAngles reads the angles back through the shared eulerAnglesOf
 * template. The product is formed column by column with transform, and interpolation passes
 * through CQuat so that a blend of two rotations is itself a rotation.
 */
#include "geometry/cmat3.h"

#include "geometry/cquat.h"

CMat3::CMat3(const CQuat& q)
{
    *this = q.toMatrix();
}

CMat3& CMat3::assign(const CMat3& b)
{
    c0 = b.c0;
    c1 = b.c1;
    c2 = b.c2;
    return *this;
}

void CMat3::setColumns(const CVec3& col0, const CVec3& col1, const CVec3& col2)
{
    c0 = col0;
    c1 = col1;
    c2 = col2;
}

void CMat3::setIdentity()
{
    c0 = g_vecUnitX;
    c1 = g_vecUnitY;
    c2 = g_vecUnitZ;
}

void CMat3::setZero()
{
    c0.setZero();
    c1.setZero();
    c2.setZero();
}

// Expands Rx(a)*Ry(b)*Rz(c) in closed form. Element (0, 2) is sin(b) alone, which is why
// eulerAnglesOf recovers b first and from that element.
void CMat3::setEulerAngles(float a, float b, float c)
{
    const float ca = std::cos(a), sa = std::sin(a);
    const float cb = std::cos(b), sb = std::sin(b);
    const float cc = std::cos(c), sc = std::sin(c);
    ref(0, 0) = cb * cc;
    ref(0, 1) = -cb * sc;
    ref(0, 2) = sb;
    ref(1, 0) = sa * sb * cc + ca * sc;
    ref(1, 1) = -sa * sb * sc + ca * cc;
    ref(1, 2) = -sa * cb;
    ref(2, 0) = -ca * sb * cc + sa * sc;
    ref(2, 1) = ca * sb * sc + sa * cc;
    ref(2, 2) = ca * cb;
}

void CMat3::setEulerAngles(const CVec3& angles)
{
    setEulerAngles(angles.x, angles.y, angles.z);
}

CVec3 CMat3::getEulerAngles() const
{
    return eulerAnglesOf([this](int r, int c) { return element(r, c); });
}

void CMat3::setRotationX(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    c0 = CVec3(1.0f, 0.0f, 0.0f);
    c1 = CVec3(0.0f, c, s);
    c2 = CVec3(0.0f, -s, c);
}

void CMat3::setRotationY(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    // Column 0 is where the x axis lands: a quarter turn gives (0, 0, -1), and column 2 becomes
    // (1, 0, 0), so positive angles turn z towards x.
    c0 = CVec3(c, 0.0f, -s);
    c1 = CVec3(0.0f, 1.0f, 0.0f);
    c2 = CVec3(s, 0.0f, c);
}

void CMat3::setRotationZ(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    c0 = CVec3(c, s, 0.0f);
    c1 = CVec3(-s, c, 0.0f);
    c2 = CVec3(0.0f, 0.0f, 1.0f);
}

CMat3 CMat3::multiply(const CMat3& b) const
{
    // Column j of A*B is A times column j of B.
    return CMat3(transform(b.c0), transform(b.c1), transform(b.c2));
}

CVec3 CMat3::transform(const CVec3& v) const
{
    return CVec3(c0.x * v.x + c1.x * v.y + c2.x * v.z,
                 c0.y * v.x + c1.y * v.y + c2.y * v.z,
                 c0.z * v.x + c1.z * v.y + c2.z * v.z);
}

CMat3 CMat3::plus(const CMat3& b) const
{
    return CMat3(c0.plus(b.c0), c1.plus(b.c1), c2.plus(b.c2));
}

CMat3 CMat3::minus(const CMat3& b) const
{
    return CMat3(c0.minus(b.c0), c1.minus(b.c1), c2.minus(b.c2));
}

void CMat3::addInPlace(const CMat3& b)
{
    c0.addInPlace(b.c0);
    c1.addInPlace(b.c1);
    c2.addInPlace(b.c2);
}

void CMat3::subtractInPlace(const CMat3& b)
{
    c0.subtractInPlace(b.c0);
    c1.subtractInPlace(b.c1);
    c2.subtractInPlace(b.c2);
}

// Seen from the side the normal points to, the corners c0, c1, c2 run counter-clockwise. The unit
// axes as columns give (1, 1, 1) / sqrt(3); a zero cross product comes back as the zero vector.
CVec3 CMat3::columnsNormal() const
{
    return c0.minus(c1).cross(c1.minus(c2)).normalized();
}

// a and b must be pure rotations, since a quaternion cannot carry scale or shear. The blend is
// finished in q before the assignment, so either may be this matrix.
void CMat3::setInterpolation(const CMat3& a, const CMat3& b, float t)
{
    CQuat q;
    q.setSlerp(CQuat::fromMatrix(a), CQuat::fromMatrix(b), t);
    *this = q.toMatrix();
}
