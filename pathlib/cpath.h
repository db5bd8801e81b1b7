#pragma once

#include "geometry/c3dobject.h"

class CPathCont;

// A path object of a scene; its points live in the container. The constructor leaves the kind
// at 0: whoever places the path in a scene sets kind 1 (PathKind), by which it is recognised.
class CPath : public C3DObject
{
public:
    static constexpr int PathKind = 1;

    CPath();
    CPath(const CPath&) = delete;
    CPath& operator=(const CPath&) = delete;
    ~CPath() override;

    CPathCont* pathContainer;
};
