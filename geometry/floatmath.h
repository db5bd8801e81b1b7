#pragma once

// Single-precision trigonometry for callers that compute in floats throughout (the biarc
// fitting and the arc linearizer of the drawing pipeline).

// Arc tangent of y / x in radians, in [-pi, pi], quadrant from the signs of both arguments.
float floatAtan2(float y, float x);
float floatCos(float angle);
float floatSin(float angle);
