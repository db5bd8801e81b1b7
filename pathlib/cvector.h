#pragma once

class CPose;
class CQuat;
class CVec3;
class CVec6;

// Heap vector of any length; owns its array. Counts are not checked (asserted in debug).
// A pose reads as seven elements: translation x, y, z, then rotation w, x, y, z.
class CVector
{
public:
    int count = 0;
    float* data = nullptr;

    explicit CVector(int n); // values unset
    explicit CVector(const CVec3& v);
    explicit CVector(const CQuat& q);
    explicit CVector(const CVec6& v);
    explicit CVector(const CPose& p);
    CVector(const CVector& other);
    CVector(CVector&& other) noexcept;
    CVector& operator=(const CVector&) = delete;
    ~CVector();

    float& at(int i) { return data[i]; }
    float at(int i) const { return data[i]; }
    CVector& copyValues(const CVector& other);

    CVector scaled(float s) const;
    CVector divided(float s) const;
    CVector plus(const CVector& w) const;
    CVector minus(const CVector& w) const;
    void addInPlace(const CVector& w);
    void subtractInPlace(const CVector& w);
    void scaleInPlace(float s);
    void divideInPlace(float s);

    float dot(const CVector& w) const;
    float dot(const CVec3& v) const;
    float dot(const CQuat& q) const;
    float dot(const CVec6& v) const;
    float dot(const CPose& p) const;
};
