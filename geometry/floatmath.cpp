/*
 * Wraps the float overloads in cmath, keeping callers in single precision.
 */
#include "geometry/floatmath.h"

#include <cmath>

float floatAtan2(float y, float x)
{
    return std::atan2(y, x);
}

float floatCos(float angle)
{
    return std::cos(angle);
}

float floatSin(float angle)
{
    return std::sin(angle);
}
