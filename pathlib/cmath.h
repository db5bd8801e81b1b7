#pragma once

#include "geometry/cvec3.h"

// Numeric helpers of the path library. The geometry types call the guarded arc sine and
// arc cosine, so rounding that pushes a cosine past +-1 never turns into NaN there.

// Empty holder class of this module; the library never creates one.
class CMath
{
public:
    virtual ~CMath();
};

// Not finite -> 0; >= 1 -> pi/2; <= -1 -> -pi/2; otherwise the arc sine.
float safeAsin(float v);
// Not finite or >= 1 -> 0; <= -1 -> pi; otherwise the arc cosine.
float safeAcos(float v);
// 0 when either operand is not finite or b is 0; otherwise the remainder with the sign of a.
float safeFmodf(float a, float b);
double safeFmod(double a, double b);

// Upper bound first, then lower bound: when lo > hi the lower bound wins.
void clampValue(float lo, float hi, float& v);
void clampValue(int lo, int hi, int& v);
void limitFloat(float lo, float hi, float& v);
int limitInt(int lo, int hi, int v);

float vec3Length(const CVec3& v);
void vec3CopyTo(const CVec3& source, CVec3& destination);
void vec3Copy(CVec3& destination, const CVec3& source);
