#pragma once

#include "geometry/cpose.h"

#include <QtGlobal>

// What both kinds of path point share: a pose and the per-point motion data. Only the two
// derived kinds are ever created.
class CPathPoint
{
public:
    // Attribute bit of a flat path: its points lie in the plane z = 0.
    static constexpr int FlatPathBit = 64;

    virtual ~CPathPoint();

    void setPose(const CPose& pose, int pathAttributes);
    CPose pose() const { return m_pose; }
    void setRelativeFactor(float f); // kept in [0, 1]
    float relativeFactor() const { return m_relativeFactor; }
    void setExtraAmount(float a); // kept in [0, 1000]
    float extraAmount() const { return m_extraAmount; }
    void setAuxFlags(quint16 flags) { m_auxFlags = flags; }
    quint16 auxFlags() const { return m_auxFlags; }
    void setAuxValues(const float values[4]);
    void auxValues(float values[4]) const;

protected:
    CPathPoint();
    CPathPoint(const CPathPoint&) = default;
    CPathPoint& operator=(const CPathPoint&) = default;

    CPose m_pose;
    float m_relativeFactor = 1.0f;
    float m_extraAmount = 0.0f;
    quint16 m_auxFlags = 0;
    float m_auxValues[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
};
