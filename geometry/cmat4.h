#pragma once

#include "geometry/cvec3.h"

class CMat34;

// 4x4 single-precision matrix, row-major: element (r, c) at index 4r + c. Acts on column
// vectors, so a homogeneous transform keeps its translation at indices 3, 7 and 11.
class CMat4
{
public:
    float m[16];

    CMat4() = default;
    explicit CMat4(const CMat34& b);

    float at(int r, int c) const { return m[4 * r + c]; } // no bounds check
    float& ref(int r, int c) { return m[4 * r + c]; }

    CMat4& assign(const CMat4& b);
    CMat4& assignMat34(const CMat34& b);
    void setZero();
    void setIdentity();
    void setRotationZ(float angle);
    void setTranslation(float x, float y, float z);
    void transpose();
    CVec3 getEulerAngles() const;

    CMat4 multiply(const CMat4& b) const;
    void multiplyInPlace(const CMat4& b);
    CMat4 plus(const CMat4& b) const;
    CMat4 minus(const CMat4& b) const;
    void addInPlace(const CMat4& b);
    void subtractInPlace(const CMat4& b);
    CMat4 scaled(float s) const;
    CMat4 divided(float s) const;
    void scaleInPlace(float s);
    void divideInPlace(float s);
};
