#pragma once

#include "geometry/cmat3.h"
#include "geometry/cvec3.h"

class CMat4;
class CMatrix;
class CPose;

// Affine transform: a rotation R (three columns) and a translation t; maps p to R*p + t.
class CMat34
{
public:
    CMat3 R;
    CVec3 t;

    CMat34() = default;
    constexpr CMat34(const CMat3& rotation, const CVec3& translation) : R(rotation), t(translation) {}
    constexpr CMat34(const CVec3& col0, const CVec3& col1, const CVec3& col2, const CVec3& translation)
        : R(col0, col1, col2), t(translation)
    {
    }
    explicit CMat34(const CPose& pose);
    explicit CMat34(const CMatrix& m); // needs at least 3 rows and 4 columns

    // Three rows of four: R(i, j) = v[4i + j], t_i = v[4i + 3].
    static CMat34 fromRows(const float v[12]);
    // A row-major 4x4 matrix; its last row is ignored.
    static CMat34 fromRowMajor(const float m[16]);

    CMat34& assign(const CMat34& b);
    CMat34& assignMatrix(const CMatrix& m);
    CMat34& assignMat4(const CMat4& m);

    void setIdentity();
    void setRotationX(float angle);
    void setRotationY(float angle);
    void setRotationZ(float angle);
    void setTranslation(float x, float y, float z);
    // this = Rot(angle)*this: the translation turns with the rotation.
    void rotateX(float angle);
    void rotateY(float angle);
    void rotateZ(float angle);
    void translate(float x, float y, float z);

    CMat34 multiply(const CMat34& b) const; // apply b first, then this
    CMat34 multiplyMatrix(const CMatrix& m) const;
    CPose toPose() const;
    void setInterpolation(const CMat34& a, const CMat34& b, float t);
};
