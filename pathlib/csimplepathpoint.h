#pragma once

#include "pathlib/cpathpoint.h"

class CSer;

// A point the user places on a path, with the shape of the curve built around it.
class CSimplePathPoint : public CPathPoint
{
public:
    CSimplePathPoint();
    ~CSimplePathPoint() override;

    void setBezierShape(float f1, float f2); // each kept in [0.1, 0.99]
    void bezierShape(float& f1, float& f2) const;
    void setBezierSteps(int n); // 1, or 3 to 100
    int bezierSteps() const { return m_bezierSteps; }
    void scalePosition(float s);
    void scalePosition(float sx, float sy, float sz);

    // Pose components in archive order: 0-2 position x, y, z; 3-6 rotation w, x, y, z.
    static float& poseComponent(CPose& pose, int index);

    CSimplePathPoint* clone() const;

    // Blocks "At2" (pose, shape, steps, relative factor), "At3" (extra amount) and "At4" (aux
    // flags and values), then "EOO". Loading takes the blocks in any order, skips unknown ones,
    // and stops at the end of the data when "EOO" never comes. A block cut short by the end of
    // the data leaves its fields as they were; loaded values keep the setters' ranges.
    void serialize(CSer& ar);

private:
    CSimplePathPoint(const CSimplePathPoint&) = default;

    float m_bezierShape1 = 0.5f;
    float m_bezierShape2 = 0.5f;
    int m_bezierSteps = 15;
};
