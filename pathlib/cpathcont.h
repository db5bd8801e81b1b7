#pragma once

#include "geometry/cpose.h"

#include <QtGlobal>

#include <vector>

class CBezierPathPoint;
class CSimplePathPoint;

// The points of a path: the simple points the user places and the curve computed from them.
// The container owns every point in its two lists and releases them with itself.
class CPathCont
{
public:
    static constexpr int ClosedPathBit = 4;

    CPathCont();
    CPathCont(const CPathCont&) = delete;
    CPathCont& operator=(const CPathCont&) = delete;
    virtual ~CPathCont();

    CSimplePathPoint* simplePointAt(int index) const;
    int simplePointCount() const;

    float pathLength() const;
    bool nextCurveIndex(int index, int& next) const;
    // Finds the curve segment (index, index + 1 or 0) holding the distance and the fraction of
    // the way along it. The distance comes back wrapped (closed path) or clamped (open path).
    bool locateDistance(float& distance, int& index, float& fraction) const;
    // The index is not checked: pass one that locateDistance gave.
    CPose poseBetween(int index, float fraction) const;
    bool poseAtRelativeDistance(float relative, CPose& out) const;
    CBezierPathPoint* appendCurvePoint(const CPose& pose, float relativeFactor,
        float extraAmount, quint16 auxFlags, const float auxValues[4]);

    std::vector<CSimplePathPoint*> simplePoints;
    std::vector<CBezierPathPoint*> curvePoints;
    int attributes = 0;

private:
    bool isClosed() const { return (attributes & ClosedPathBit) != 0; }
};
