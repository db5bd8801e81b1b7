/*
 * Ties the container's lifetime to the path: the constructor creates it, the destructor deletes
 * it.
 */
#include "pathlib/cpath.h"

#include "pathlib/cpathcont.h"

CPath::CPath()
    : pathContainer(new CPathCont)
{
}

CPath::~CPath()
{
    delete pathContainer;
}
