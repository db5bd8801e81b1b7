/*
 * Keeps the point lists of a path and turns a distance along the curve into a pose.
 * poseAtRelativeDistance scales its argument by pathLength, locateDistance finds the segment and
 * the fraction along it, and poseBetween interpolates between the two end points. The lookup
 * relies on the distanceFromStart and segmentLength stored in the curve points, so these must be
 * filled in before distances are asked for.
 */
#include "pathlib/cpathcont.h"

#include "pathlib/cbezierpathpoint.h"
#include "pathlib/cmath.h"
#include "pathlib/csimplepathpoint.h"

CPathCont::CPathCont() = default;

CPathCont::~CPathCont()
{
    for (CSimplePathPoint* p : simplePoints)
        delete p;
    for (CBezierPathPoint* p : curvePoints)
        delete p;
}

CSimplePathPoint* CPathCont::simplePointAt(int index) const
{
    if (index < 0 || index >= simplePointCount())
        return nullptr;
    return simplePoints[size_t(index)];
}

int CPathCont::simplePointCount() const
{
    return int(simplePoints.size());
}

float CPathCont::pathLength() const
{
    const size_t n = curvePoints.size();
    // A single point has no segment, so its stored distance is not consulted.
    if (n < 2)
        return 0.0f;
    // On a closed path the first point is also the end of the last segment, so its
    // distanceFromStart holds the full round and not 0.
    return isClosed() ? curvePoints[0]->distanceFromStart : curvePoints[n - 1]->distanceFromStart;
}

bool CPathCont::nextCurveIndex(int index, int& next) const
{
    const int n = int(curvePoints.size());
    if (index < 0 || index >= n || n < 2)
        return false;
    // next is written before the end test, so it can hold the point count when the answer is
    // false; use it only on true.
    next = index + 1;
    if (next == n) {
        if (!isClosed())
            return false;
        next = 0;
    }
    return true;
}

bool CPathCont::locateDistance(float& distance, int& index, float& fraction) const
{
    const int n = int(curvePoints.size());
    if (n == 0) {
        index = -1;
        fraction = 0.0f;
        distance = 0.0f;
        return false;
    }
    const float length = pathLength();
    // Leaves early because a zero length can neither wrap a distance nor divide one. Index 0 with
    // fraction 0 gives the first point's pose.
    if (n == 1 || length == 0.0f) {
        index = 0;
        fraction = 0.0f;
        distance = 0.0f;
        return true;
    }
    if (isClosed()) {
        // The wrap can leave a negative remainder, which moves up by one round: -5 on a length of
        // 30 becomes 25.
        distance = safeFmodf(distance, length);
        if (distance < 0.0f)
            distance += length;
    } else {
        limitFloat(0.0f, length, distance);
    }

    // Each segment once: lengths that break the invariants (NaN, negative) must not send a
    // closed path round forever.
    int current = 0;
    int next;
    // Closed example with stored distances 30, 10, 20 and segments of 10: distance 25 passes the
    // ends at 10 and 20, then meets 30 at point 0. That gives index 2 and fraction (25 - 20) / 10
    // = 0.5. In the first segment the distance itself is the offset, since point 0 may hold the
    // full round.
    for (int step = 0; step < n && nextCurveIndex(current, next); ++step) {
        const CBezierPathPoint* end = curvePoints[size_t(next)];
        if (end->distanceFromStart >= distance) {
            index = current;
            const float offset
                = step == 0 ? distance : distance - curvePoints[size_t(current)]->distanceFromStart;
            fraction = end->segmentLength == 0.0f ? 0.0f : offset / end->segmentLength;
            return true;
        }
        current = next;
    }
    // Reached when no segment end lies at or beyond the distance, as with NaN; index and fraction
    // are then not written.
    return false;
}

CPose CPathCont::poseBetween(int index, float fraction) const
{
    // The index after the last one wraps to 0, which also makes a lone point its own neighbour.
    const size_t next = size_t(index) + 1 >= curvePoints.size() ? 0 : size_t(index) + 1;
    CPose pose;
    pose.setInterpolation(curvePoints[size_t(index)]->pose(), curvePoints[next]->pose(), fraction);
    return pose;
}

bool CPathCont::poseAtRelativeDistance(float relative, CPose& out) const
{
    float distance = relative * pathLength();
    int index;
    float fraction;
    if (!locateDistance(distance, index, fraction))
        return false;
    out = poseBetween(index, fraction);
    return true;
}

CBezierPathPoint* CPathCont::appendCurvePoint(const CPose& pose, float relativeFactor,
    float extraAmount, quint16 auxFlags, const float auxValues[4])
{
    // The list owns the new point and the caller only borrows the pointer. The arc lengths are not
    // set here.
    auto* point = new CBezierPathPoint(pose);
    point->setRelativeFactor(relativeFactor);
    point->setExtraAmount(extraAmount);
    point->setAuxFlags(auxFlags);
    point->setAuxValues(auxValues);
    curvePoints.push_back(point);
    return point;
}
