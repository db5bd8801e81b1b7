/*
 * Sets a curve point's pose and copies whole points with new, so the caller owns each clone.
 */
#include "pathlib/cbezierpathpoint.h"

CBezierPathPoint::CBezierPathPoint(const CPose& pose)
{
    m_pose = pose;
}

CBezierPathPoint::~CBezierPathPoint() = default;

CBezierPathPoint* CBezierPathPoint::clone() const
{
    return new CBezierPathPoint(*this);
}
