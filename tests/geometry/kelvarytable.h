#pragma once

#include "geometry/cmat34.h"
#include "geometry/dhparam.h"

#include <QVector>
#include <cmath>

// The shipped six-axis arm "Kelvary": its lengths (d1 127, a1 29.69, a2 108, a3 20, d4 168.98,
// d6 -24.28) with the twists and joint offsets under which the solver's built-in axis
// directions form a standard chain (rotate alpha about x, move a along x, rotate theta about z,
// move d along z). The offsets -90 on joint 2 and +90 on joint 5 make the chain take the
// solver's result slots directly.
inline QVector<DhParam> kelvaryTable()
{
    return {
        {0.0f, 0.0f, 127.0f, 0.0f},
        {-90.0f, 29.69f, 0.0f, -90.0f},
        {0.0f, 108.0f, 0.0f, 0.0f},
        {-90.0f, 20.0f, 168.98f, 0.0f},
        {90.0f, 0.0f, 0.0f, 90.0f},
        {90.0f, 0.0f, -24.28f, 0.0f},
    };
}

// The solver places the target at wrist centre - d6 * z (d6 measured from the target towards
// the wrist centre), while a chain link moves +d along its z: the chain that reaches the
// solver's target carries -d6 in its last row.
inline QVector<DhParam> kelvaryChain()
{
    QVector<DhParam> t = kelvaryTable();
    t[5].d = -t[5].d;
    return t;
}

// Angles (degrees) of R = Rz(rz) * Ry(ry) * Rx(rx), the solver's orientation convention.
inline void zyxAnglesOf(const CMat3& r, double& rx, double& ry, double& rz)
{
    const double toDeg = 180.0 / M_PI;
    ry = std::asin(std::max(-1.0, std::min(1.0, -double(r.element(2, 0))))) * toDeg;
    rx = std::atan2(double(r.element(2, 1)), double(r.element(2, 2))) * toDeg;
    rz = std::atan2(double(r.element(1, 0)), double(r.element(0, 0))) * toDeg;
}
