/*
 * Holds a pose relative to an optional parent. World poses are worked out through the parents on
 * each call and not stored, so moving a parent carries its children along.
 */
#include "geometry/c3dobject.h"

C3DObject::C3DObject()
{
    m_localPose.setIdentity();
}

C3DObject::~C3DObject() = default;

void C3DObject::setLocalPose(const CPose& pose)
{
    m_localPose = pose;
}

void C3DObject::setLocalRotation(const CQuat& q)
{
    m_localPose.q = q;
}

void C3DObject::setLocalPosition(const CVec3& p)
{
    m_localPose.t = p;
}

CPose C3DObject::getLocalPose() const
{
    return m_localPose;
}

CPose C3DObject::getParentWorldPose() const
{
    if (m_parent)
        return m_parent->getWorldPose();
    CPose identity;
    identity.setIdentity();
    return identity;
}

CPose C3DObject::getWorldPose() const
{
    if (!m_parent)
        return m_localPose;
    return m_parent->getWorldPose().compose(m_localPose);
}

CPose C3DObject::getWorldPoseChecked() const
{
    return getWorldPose();
}

void C3DObject::setWorldPose(const CPose& world)
{
    // World is parent times local, so local is the parent's inverse times world: unrotated parent
    // at x = 10, world x = 12, local x = 2.
    m_localPose.setProduct(getParentWorldPose().inverse(), world);
}

void C3DObject::setWorldRotation(const CQuat& q)
{
    // The local position stays as it was.
    m_localPose.q = getParentWorldPose().inverse().q.multiply(q);
}

void C3DObject::setWorldPosition(const CVec3& p)
{
    m_localPose.t = getParentWorldPose().inverse().transformPoint(p);
}

int C3DObject::getTag() const
{
    return m_tag;
}

void C3DObject::setTag(int tag)
{
    m_tag = tag;
}

C3DObject* C3DObject::getParent() const
{
    return m_parent;
}

void C3DObject::setParent(C3DObject* parent)
{
    // Being its own parent would make getWorldPose() recurse without end. Longer loops are not
    // tested here, so callers must not build them.
    if (parent == this)
        return;
    m_parent = parent;
}

int C3DObject::getKind() const
{
    return m_kind;
}

void C3DObject::setKind(int kind)
{
    m_kind = kind;
}
