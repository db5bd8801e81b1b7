#pragma once

class CMat3;
class CMat34;
class CMat6;
class CVector;

// Heap matrix of any shape, row-major: element (r, c) is entry r * cols + c. Every matrix owns
// its own array. Shapes and indices are not checked: conforming operands are the caller's
// precondition (asserted in debug builds).
class CMatrix
{
public:
    int rows = 0;
    int cols = 0;
    float* data = nullptr;

    CMatrix(int rowCount, int colCount); // values unset
    explicit CMatrix(const CMat3& m);
    explicit CMatrix(const CMat34& m);   // 4x4 homogeneous form
    explicit CMatrix(const CMat6& m);
    CMatrix(const CMatrix& other);
    CMatrix(CMatrix&& other) noexcept;
    // Whole-matrix assignment would have to reshape; copyValues() is the explicit form.
    CMatrix& operator=(const CMatrix&) = delete;
    ~CMatrix();

    float& element(int r, int c) { return data[r * cols + c]; }
    float element(int r, int c) const { return data[r * cols + c]; }

    void setZero();
    void setIdentity(); // also for a non-square shape
    void transpose();
    // Gauss-Jordan with full pivoting, in place. False for an exactly zero pivot or when every
    // remaining candidate is NaN; the matrix is then left partly reduced.
    bool invert();
    CMatrix& copyValues(const CMatrix& other); // this matrix's count of values

    CMatrix multiply(const CMat3& m) const;   // this has 3 columns
    CMatrix multiply(const CMat34& m) const;  // this has 4 columns
    CMatrix multiply(const CMat6& m) const;   // this has 6 columns
    CMatrix multiply(const CMatrix& m) const; // m has this->cols rows
    CVector multiply(const CVector& v) const; // v has this->cols elements
    CMatrix scaled(float s) const;
    CMatrix divided(float s) const;
    CMatrix plus(const CMatrix& m) const;
    CMatrix minus(const CMatrix& m) const;
    void addInPlace(const CMatrix& m);
    void subtractInPlace(const CMatrix& m);
    void scaleInPlace(float s);
    void divideInPlace(float s);
    void multiplyInPlace(const CMatrix& m); // m square of order cols

private:
    int count() const { return rows * cols; }
};
