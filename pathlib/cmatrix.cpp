/*
 * Implements the heap matrix: conversion from the fixed-size geometry types, inversion in place,
 * products and elementwise arithmetic. Products are gathered in a new matrix, while the
 * elementwise forms that return a result copy this matrix and run the in-place form on the copy.
 * The code relies on data holding rows * cols floats, with cols giving the row stride.
 */
#include "pathlib/cmatrix.h"

#include "geometry/cmat3.h"
#include "geometry/cmat34.h"
#include "geometry/cmat6.h"
#include "pathlib/cvector.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

// Only the public fields of the geometry types are read here, so this library needs their
// headers but not their code.
namespace {
// The 6x6 matrix is stored as four 3x3 blocks, A and B above C and D. Element (4, 1) is therefore
// element (1, 1) of C.
float block6(const CMat6& m, int r, int c)
{
    const CMat3& b = r < 3 ? (c < 3 ? m.A : m.B) : (c < 3 ? m.C : m.D);
    return b.element(r % 3, c % 3);
}
}

CMatrix::CMatrix(int rowCount, int colCount)
    : rows(rowCount), cols(colCount), data(new float[size_t(rowCount) * size_t(colCount)])
{
}

CMatrix::CMatrix(const CMat3& m) : CMatrix(3, 3)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            element(r, c) = m.element(r, c);
}

CMatrix::CMatrix(const CMat34& m) : CMatrix(4, 4)
{
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            element(r, c) = m.R.element(r, c);
        element(r, 3) = m.t.at(r);
    }
    // The fixed bottom row 0 0 0 1 completes the homogeneous form.
    element(3, 0) = element(3, 1) = element(3, 2) = 0.0f;
    element(3, 3) = 1.0f;
}

CMatrix::CMatrix(const CMat6& m) : CMatrix(6, 6)
{
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            element(r, c) = block6(m, r, c);
}

CMatrix::CMatrix(const CMatrix& other) : CMatrix(other.rows, other.cols)
{
    std::copy(other.data, other.data + count(), data);
}

// Takes over the array and leaves the source null with shape 0 x 0, so its destructor frees
// nothing and the array has one owner.
CMatrix::CMatrix(CMatrix&& other) noexcept
    : rows(other.rows), cols(other.cols), data(std::exchange(other.data, nullptr))
{
    other.rows = other.cols = 0;
}

CMatrix::~CMatrix()
{
    delete[] data;
}

void CMatrix::setZero()
{
    std::fill(data, data + count(), 0.0f);
}

void CMatrix::setIdentity()
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            element(r, c) = r == c ? 1.0f : 0.0f;
}

void CMatrix::transpose()
{
    // A separate buffer is needed because writing in place would overwrite values not yet read. In
    // a 2x3 matrix element (0, 2) moves from entry 2 to entry 4.
    std::vector<float> t(static_cast<size_t>(count()));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            t[size_t(c) * size_t(rows) + size_t(r)] = element(r, c);
    // The shape changes after the loop, since element() uses cols to find the old positions.
    std::swap(rows, cols);
    std::copy(t.begin(), t.end(), data);
}

// Each round takes the largest element outside the rows and columns already used, swaps its row to
// put it on the diagonal and clears the rest of its column. The inverse grows in the same array,
// and the recorded swaps are undone at the end. A caller that still needs the original must copy
// it first.
bool CMatrix::invert()
{
    Q_ASSERT(rows == cols);
    const int n = rows;
    const size_t order = static_cast<size_t>(n);
    // One flag serves both row and column, because each pivot is moved onto the diagonal.
    std::vector<int> used(order, 0), pivotRow(order), pivotCol(order);
    for (int i = 0; i < n; ++i) {
        // Starting at 0 with >= lets a remainder of zeros still choose a row, so the zero pivot
        // test below reports it; row stays -1 when the candidates are NaN.
        float big = 0.0f;
        int row = -1, col = -1;
        for (int j = 0; j < n; ++j) {
            if (used[size_t(j)] == 1)
                continue;
            for (int k = 0; k < n; ++k) {
                // >= takes the last of equal candidates; a NaN never compares true.
                if (used[size_t(k)] == 0 && std::fabs(element(j, k)) >= big) {
                    big = std::fabs(element(j, k));
                    row = j;
                    col = k;
                }
            }
        }
        if (row < 0)
            return false;
        ++used[size_t(col)];
        if (row != col) {
            for (int k = 0; k < n; ++k)
                std::swap(element(row, k), element(col, k));
        }
        pivotRow[size_t(i)] = row;
        pivotCol[size_t(i)] = col;
        if (element(col, col) == 0.0f)
            return false;
        const float inv = 1.0f / element(col, col);
        // The pivot's place is set to 1 before the row is scaled, so it ends as the reciprocal,
        // which belongs to the inverse.
        element(col, col) = 1.0f;
        for (int k = 0; k < n; ++k)
            element(col, k) *= inv;
        for (int r = 0; r < n; ++r) {
            if (r == col)
                continue;
            // The factor is saved before its place is cleared; the subtraction then leaves the
            // inverse's entry there.
            const float d = element(r, col);
            element(r, col) = 0.0f;
            for (int k = 0; k < n; ++k)
                element(r, k) -= element(col, k) * d;
        }
    }
    // Row swaps made on the way in become column swaps of the inverse, undone last first. For rows
    // (0, 2) and (4, 0) the pivot 4 swaps the rows, the reduction gives (0.25, 0) and (0, 0.5),
    // and the column swap yields (0, 0.25) and (0.5, 0).
    for (int l = n - 1; l >= 0; --l) {
        if (pivotRow[size_t(l)] != pivotCol[size_t(l)]) {
            for (int r = 0; r < n; ++r)
                std::swap(element(r, pivotRow[size_t(l)]), element(r, pivotCol[size_t(l)]));
        }
    }
    return true;
}

CMatrix& CMatrix::copyValues(const CMatrix& other)
{
    // Shapes are not compared: other must hold at least as many values as this matrix, and they
    // are copied by position.
    std::copy(other.data, other.data + count(), data);
    return *this;
}

CMatrix CMatrix::multiply(const CMat3& m) const
{
    Q_ASSERT(cols == 3);
    CMatrix p(rows, 3);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < 3; ++j)
            p.element(i, j) = element(i, 0) * m.element(0, j) + element(i, 1) * m.element(1, j)
                + element(i, 2) * m.element(2, j);
    return p;
}

CMatrix CMatrix::multiply(const CMat34& m) const
{
    Q_ASSERT(cols == 4);
    CMatrix p(rows, 4);
    for (int i = 0; i < rows; ++i) {
        // The operand's bottom row is taken as 0 0 0 1, so this row's fourth element adds nothing
        // to the first three columns and enters the last one unscaled.
        for (int j = 0; j < 3; ++j)
            p.element(i, j) = element(i, 0) * m.R.element(0, j) + element(i, 1) * m.R.element(1, j)
                + element(i, 2) * m.R.element(2, j);
        p.element(i, 3) = element(i, 3) + element(i, 0) * m.t.x + element(i, 1) * m.t.y
            + element(i, 2) * m.t.z;
    }
    return p;
}

CMatrix CMatrix::multiply(const CMat6& m) const
{
    Q_ASSERT(cols == 6);
    CMatrix p(rows, 6);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < 6; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 6; ++k)
                sum += element(i, k) * block6(m, k, j);
            p.element(i, j) = sum;
        }
    }
    return p;
}

CMatrix CMatrix::multiply(const CMatrix& m) const
{
    Q_ASSERT(cols == m.rows);
    CMatrix p(rows, m.cols);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < m.cols; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < cols; ++k)
                sum += element(i, k) * m.element(k, j);
            p.element(i, j) = sum;
        }
    }
    return p;
}

CVector CMatrix::multiply(const CVector& v) const
{
    Q_ASSERT(cols == v.count);
    CVector p(rows);
    for (int i = 0; i < rows; ++i) {
        float sum = 0.0f;
        for (int k = 0; k < cols; ++k)
            sum += element(i, k) * v.at(k);
        p.at(i) = sum;
    }
    return p;
}

CMatrix CMatrix::scaled(float s) const
{
    CMatrix p(*this);
    p.scaleInPlace(s);
    return p;
}

CMatrix CMatrix::divided(float s) const
{
    CMatrix p(*this);
    p.divideInPlace(s);
    return p;
}

CMatrix CMatrix::plus(const CMatrix& m) const
{
    CMatrix p(*this);
    p.addInPlace(m);
    return p;
}

CMatrix CMatrix::minus(const CMatrix& m) const
{
    CMatrix p(*this);
    p.subtractInPlace(m);
    return p;
}

void CMatrix::addInPlace(const CMatrix& m)
{
    // Just the number of values is asserted. An operand of another shape with enough values is
    // combined by array position, not by row and column.
    Q_ASSERT(m.count() >= count());
    for (int i = 0; i < count(); ++i)
        data[i] += m.data[i];
}

void CMatrix::subtractInPlace(const CMatrix& m)
{
    Q_ASSERT(m.count() >= count());
    for (int i = 0; i < count(); ++i)
        data[i] -= m.data[i];
}

void CMatrix::scaleInPlace(float s)
{
    for (int i = 0; i < count(); ++i)
        data[i] *= s;
}

void CMatrix::divideInPlace(float s)
{
    // Dividing each element rounds once; multiplying by a reciprocal would round twice and could
    // change the last bits.
    for (int i = 0; i < count(); ++i)
        data[i] /= s;
}

void CMatrix::multiplyInPlace(const CMatrix& m)
{
    Q_ASSERT(m.rows == cols && m.cols == cols);
    // Each result element reads a whole row of this matrix, and m may be this matrix itself, so
    // the product is finished before anything is overwritten. A square m keeps the shape, so the
    // values fit back.
    const CMatrix p = multiply(m);
    copyValues(p);
}
