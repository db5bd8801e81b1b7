/*
 * Converts affine transforms to and from row arrays, matrices and poses, and composes them. The
 * set methods replace the whole transform, whereas rotateX, rotateY, rotateZ and translate add a
 * motion after the present one. Composition ends in multiply, and interpolation is handed to
 * CPose, which blends rotation and translation separately.
 */
#include "geometry/cmat34.h"

#include "geometry/cmat4.h"
#include "geometry/cpose.h"
#include "geometry/cquat.h"
#include "pathlib/cmatrix.h"

CMat34::CMat34(const CPose& pose) : R(pose.q.toMatrix()), t(pose.t)
{
}

CMat34::CMat34(const CMatrix& m)
{
    assignMatrix(m);
}

CMat34 CMat34::fromRows(const float v[12])
{
    CMat34 m;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            m.R.ref(i, j) = v[4 * i + j];
        m.t.ref(i) = v[4 * i + 3];
    }
    return m;
}

// The first twelve floats of a row-major 4x4 are already the three rows of four that fromRows
// expects, so m[12] to m[15] are not read.
CMat34 CMat34::fromRowMajor(const float m[16])
{
    return fromRows(m);
}

CMat34& CMat34::assign(const CMat34& b)
{
    R = b.R;
    t = b.t;
    return *this;
}

CMat34& CMat34::assignMatrix(const CMatrix& m)
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            R.ref(i, j) = m.element(i, j);
        t.ref(i) = m.element(i, 3);
    }
    return *this;
}

CMat34& CMat34::assignMat4(const CMat4& m)
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            R.ref(i, j) = m.at(i, j);
        t.ref(i) = m.at(i, 3);
    }
    return *this;
}

void CMat34::setIdentity()
{
    R.setIdentity();
    t.setZero();
}

void CMat34::setRotationX(float angle)
{
    // Clears the translation, which R.setRotationX would leave untouched.
    setIdentity();
    R.setRotationX(angle);
}

void CMat34::setRotationY(float angle)
{
    setIdentity();
    R.setRotationY(angle);
}

void CMat34::setRotationZ(float angle)
{
    setIdentity();
    R.setRotationZ(angle);
}

void CMat34::setTranslation(float x, float y, float z)
{
    setIdentity();
    t = CVec3(x, y, z);
}

// With t = (0, 1, 0), a quarter turn moves t to (0, 0, 1) as well as turning R.
void CMat34::rotateX(float angle)
{
    CMat34 rot;
    rot.setRotationX(angle);
    *this = rot.multiply(*this);
}

void CMat34::rotateY(float angle)
{
    CMat34 rot;
    rot.setRotationY(angle);
    *this = rot.multiply(*this);
}

void CMat34::rotateZ(float angle)
{
    CMat34 rot;
    rot.setRotationZ(angle);
    *this = rot.multiply(*this);
}

void CMat34::translate(float x, float y, float z)
{
    t.addInPlace(CVec3(x, y, z));
}

// Expanding R*(b.R*p + b.t) + t gives the rotation R*b.R and the translation R*b.t + t.
CMat34 CMat34::multiply(const CMat34& b) const
{
    return CMat34(R.multiply(b.R), R.transform(b.t).plus(t));
}

CMat34 CMat34::multiplyMatrix(const CMatrix& m) const
{
    return multiply(CMat34(m));
}

CPose CMat34::toPose() const
{
    return CPose(CQuat::fromMatrix(R), t);
}

// The parameter t is the blend factor and hides the translation member of the same name. The
// result is assigned in one piece at the end, so a or b may be this transform.
void CMat34::setInterpolation(const CMat34& a, const CMat34& b, float t)
{
    CPose pose;
    pose.setInterpolation(a.toPose(), b.toPose(), t);
    *this = pose.toMat34();
}
