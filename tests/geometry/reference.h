/*
 * Builds 3x3 rotations in double precision and reports how far a CMat3 lies from one. Angles are
 * in radians. In a product the rightmost factor acts first on a vector, so euler() turns about z,
 * then y, then x.
 */
#pragma once

#include "geometry/cmat3.h"

#include <array>
#include <cmath>

// Independent double-precision reference: rotation matrices built from axis and angle with
// Rodrigues' formula, without any code of the geometry library.
namespace reference {

using Mat = std::array<std::array<double, 3>, 3>;

inline Mat rodrigues(double angle, double ax, double ay, double az)
{
    // The axis may have any length except zero, which would divide by zero here.
    const double n = std::sqrt(ax * ax + ay * ay + az * az);
    ax /= n;
    ay /= n;
    az /= n;
    // Multiplying K by a vector gives the cross product of the axis with that vector.
    const double K[3][3] = {{0, -az, ay}, {az, 0, -ax}, {-ay, ax, 0}};
    const double s = std::sin(angle), c = 1.0 - std::cos(angle);
    Mat R{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double kk = 0.0;
            for (int k = 0; k < 3; ++k)
                kk += K[i][k] * K[k][j];
            // I + sin * K + (1 - cos) * K * K; c already holds 1 - cos. For 90 degrees about z,
            // R[0][0] = 1 + 0 - 1 = 0 and R[0][1] = -1.
            R[i][j] = (i == j ? 1.0 : 0.0) + s * K[i][j] + c * kk;
        }
    }
    return R;
}

inline Mat multiply(const Mat& a, const Mat& b)
{
    Mat p{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                p[i][j] += a[i][k] * b[k][j];
    return p;
}

// Rx(a) * Ry(b) * Rz(c).
inline Mat euler(double a, double b, double c)
{
    return multiply(multiply(rodrigues(a, 1, 0, 0), rodrigues(b, 0, 1, 0)), rodrigues(c, 0, 0, 1));
}

// Largest absolute difference of any element, for comparing with one tolerance.
inline double maxDifference(const CMat3& m, const Mat& r)
{
    double worst = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            worst = std::max(worst, std::fabs(double(m.element(i, j)) - r[i][j]));
    return worst;
}

} // namespace reference
