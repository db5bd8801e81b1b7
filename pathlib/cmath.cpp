/*
 * Wraps standard math calls so that arguments outside their domain give a fixed finite result
 * instead of NaN, and adds clamping and small vector helpers. The functions keep no state.
 */
#include "pathlib/cmath.h"

#include <cmath>

CMath::~CMath() = default;

namespace {
constexpr float HalfPi = 1.5707964f;
constexpr float Pi = 3.1415927f;
}

float safeAsin(float v)
{
    if (!std::isfinite(v))
        return 0.0f;
    // Widening a float is exact, so these comparisons decide just as they would in single
    // precision.
    const double wide = v;
    if (wide >= 1.0)
        return HalfPi;
    if (wide <= -1.0)
        return -HalfPi;
    return std::asin(v);
}

float safeAcos(float v)
{
    // The finite test comes first, so negative infinity gives 0 and not Pi.
    if (!std::isfinite(v) || v >= 1.0f)
        return 0.0f;
    if (v <= -1.0f)
        return Pi;
    return std::acos(v);
}

float safeFmodf(float a, float b)
{
    if (!std::isfinite(a) || !std::isfinite(b) || b == 0.0f)
        return 0.0f;
    return std::fmod(a, b);
}

double safeFmod(double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b) || b == 0.0)
        return 0.0;
    return std::fmod(a, b);
}

void clampValue(float lo, float hi, float& v)
{
    // NaN fails both comparisons and passes through unchanged.
    if (v > hi)
        v = hi;
    if (v < lo)
        v = lo;
}

void clampValue(int lo, int hi, int& v)
{
    if (v > hi)
        v = hi;
    if (v < lo)
        v = lo;
}

void limitFloat(float lo, float hi, float& v)
{
    clampValue(lo, hi, v);
}

int limitInt(int lo, int hi, int v)
{
    clampValue(lo, hi, v);
    return v;
}

float vec3Length(const CVec3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

void vec3CopyTo(const CVec3& source, CVec3& destination)
{
    destination = source;
}

// Takes its arguments in the opposite order to vec3CopyTo, so replacing one call with the other
// means swapping them.
void vec3Copy(CVec3& destination, const CVec3& source)
{
    destination = source;
}
