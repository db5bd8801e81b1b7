/*
 * Limits the curve settings of a user-placed point and moves the point to and from a tagged
 * archive. serialize picks its direction from the archive, and both directions go through
 * poseComponent, so the order of the pose values is fixed in one place. Loaded shape, steps,
 * factor and extra amount pass through the setters, which bring them into range.
 */
#include "pathlib/csimplepathpoint.h"

#include "pathlib/cmath.h"
#include "pathlib/cser.h"

CSimplePathPoint::CSimplePathPoint() = default;

CSimplePathPoint::~CSimplePathPoint() = default;

void CSimplePathPoint::setBezierShape(float f1, float f2)
{
    limitFloat(0.1f, 0.99f, f1);
    limitFloat(0.1f, 0.99f, f2);
    m_bezierShape1 = f1;
    m_bezierShape2 = f2;
}

void CSimplePathPoint::bezierShape(float& f1, float& f2) const
{
    f1 = m_bezierShape1;
    f2 = m_bezierShape2;
}

void CSimplePathPoint::setBezierSteps(int n)
{
    // Examples: 0 and 2 both give 1, 3 stays 3, and 250 gives 100.
    n = limitInt(1, 100, n);
    // Two steps make no curve; one means a corner.
    m_bezierSteps = n < 3 ? 1 : n;
}

void CSimplePathPoint::scalePosition(float s)
{
    scalePosition(s, s, s);
}

void CSimplePathPoint::scalePosition(float sx, float sy, float sz)
{
    m_pose.t.x *= sx;
    m_pose.t.y *= sy;
    m_pose.t.z *= sz;
}

float& CSimplePathPoint::poseComponent(CPose& pose, int index)
{
    // Index 5 is the third rotation value, y. The index is not checked, so callers must stay
    // within 0 to 6.
    if (index < 3)
        return pose.t.ref(index);
    return pose.q.ref(index - 3);
}

CSimplePathPoint* CSimplePathPoint::clone() const
{
    // The copy belongs to the caller until it is put into a container. The copy constructor is
    // private, so outside code copies points through here.
    return new CSimplePathPoint(*this);
}

void CSimplePathPoint::serialize(CSer& ar)
{
    if (ar.isStoring()) {
        ar.writeTag("At2");
        for (int i = 0; i < 7; ++i)
            ar << poseComponent(m_pose, i);
        // With the seven pose values this makes eleven 4-byte values, a payload of 44 bytes. The
        // load branch must read the same order and widths.
        ar << m_bezierShape1 << m_bezierShape2 << qint32(m_bezierSteps) << m_relativeFactor;
        ar.flushBuffer();

        ar.writeTag("At3");
        ar << m_extraAmount;
        ar.flushBuffer();

        ar.writeTag("At4");
        ar << m_auxFlags;
        for (float v : m_auxValues)
            ar << v;
        ar.flushBuffer();

        ar.writeTag("EOO");
        return;
    }

    // Each block is read whole into locals first: past the end of the data every value reads
    // as 0, which must not land in the point.
    for (;;) {
        const std::string tag = ar.readTag();
        // A tag cut short comes back empty with the past-end state set, so the second test is what
        // ends the loop on data without "EOO".
        if (tag == "EOO" || ar.readPastEnd())
            return;
        if (tag == "At2") {
            qint32 byteCount;
            CPose pose;
            float shape1, shape2, factor;
            qint32 steps;
            // The length only has to be consumed here; the reads below decide how far the position
            // moves. A field added to this block must therefore be added on both sides.
            ar >> byteCount;
            for (int i = 0; i < 7; ++i)
                ar >> poseComponent(pose, i);
            ar >> shape1 >> shape2 >> steps >> factor;
            if (ar.readPastEnd())
                return;
            // Assigned directly and not through setPose, so the stored z is taken as it is.
            m_pose = pose;
            setBezierShape(shape1, shape2);
            setBezierSteps(steps);
            setRelativeFactor(factor);
        } else if (tag == "At3") {
            qint32 byteCount;
            float extra;
            ar >> byteCount >> extra;
            if (ar.readPastEnd())
                return;
            setExtraAmount(extra);
        } else if (tag == "At4") {
            qint32 byteCount;
            quint16 flags;
            float values[4];
            ar >> byteCount >> flags;
            for (float& v : values)
                ar >> v;
            if (ar.readPastEnd())
                return;
            m_auxFlags = flags;
            setAuxValues(values);
        } else {
            // The block carries its own length, which lets tags unknown to this reader be passed
            // over.
            ar.skipUnknownBlock();
        }
    }
}
