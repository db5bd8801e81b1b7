/*
 * Stores the data common to path points and limits it on entry, so the ranges hold for whatever a
 * caller or a loaded archive passes to the setters.
 */
#include "pathlib/cpathpoint.h"

#include "pathlib/cmath.h"

CPathPoint::CPathPoint()
{
    m_pose.setIdentity();
}

CPathPoint::~CPathPoint() = default;

void CPathPoint::setPose(const CPose& pose, int pathAttributes)
{
    m_pose = pose;
    // Only z is flattened; the rotation stays as given.
    if (pathAttributes & FlatPathBit)
        m_pose.t.z = 0.0f;
}

void CPathPoint::setRelativeFactor(float f)
{
    limitFloat(0.0f, 1.0f, f);
    m_relativeFactor = f;
}

void CPathPoint::setExtraAmount(float a)
{
    limitFloat(0.0f, 1000.0f, a);
    m_extraAmount = a;
}

void CPathPoint::setAuxValues(const float values[4])
{
    for (int i = 0; i < 4; ++i)
        m_auxValues[i] = values[i];
}

void CPathPoint::auxValues(float values[4]) const
{
    for (int i = 0; i < 4; ++i)
        values[i] = m_auxValues[i];
}
