#pragma once

#include "geometry/cpose.h"

// An object placed in a 3-D scene: a pose relative to an optional parent (not owned), and a
// world pose derived on every request by walking up the parent chain.
class C3DObject
{
public:
    C3DObject();
    virtual ~C3DObject();

    void setLocalPose(const CPose& pose);
    void setLocalRotation(const CQuat& q);
    void setLocalPosition(const CVec3& p);
    CPose getLocalPose() const;

    CPose getParentWorldPose() const;
    CPose getWorldPose() const;
    CPose getWorldPoseChecked() const;
    void setWorldPose(const CPose& world);
    void setWorldRotation(const CQuat& q);
    void setWorldPosition(const CVec3& p);

    int getTag() const;
    void setTag(int tag);
    C3DObject* getParent() const;
    // Refuses the object itself; longer cycles are the owner's to avoid.
    void setParent(C3DObject* parent);
    int getKind() const;
    void setKind(int kind);

private:
    CPose m_localPose;
    int m_tag = 0;
    C3DObject* m_parent = nullptr;
    int m_kind = 0;
};
