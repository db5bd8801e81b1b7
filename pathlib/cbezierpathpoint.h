#pragma once

#include "pathlib/cpathpoint.h"

// One point of a path's computed curve. The code that builds the curve fills the lengths:
// distanceFromStart of point k >= 1 is the sum of segmentLength of points 1 to k; on a closed
// path point 0 holds the whole length and the closing segment's length.
class CBezierPathPoint : public CPathPoint
{
public:
    explicit CBezierPathPoint(const CPose& pose);
    ~CBezierPathPoint() override;

    CBezierPathPoint* clone() const;

    float curveData[6] = { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }; // carried along, never read
    float segmentLength = 0.0f; // of the segment that ends here
    float distanceFromStart = 0.0f;
};
