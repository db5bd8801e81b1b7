#pragma once

#include <potracelib.h>

// Walks a traced path tree outline group by outline group: each outline of a sibling list, then
// its holes, then the group's end, and after the whole group the outlines inside those holes.
template <typename Visit, typename EndGroup>
void walkOutlineTree(const potrace_path_t* first, Visit&& visit, EndGroup&& endGroup)
{
    for (const potrace_path_t* outline = first; outline; outline = outline->sibling) {
        visit(outline->curve, false);
        for (const potrace_path_t* hole = outline->childlist; hole; hole = hole->sibling)
            visit(hole->curve, true);
        endGroup();
        for (const potrace_path_t* hole = outline->childlist; hole; hole = hole->sibling)
            walkOutlineTree(hole->childlist, visit, endGroup);
    }
}
