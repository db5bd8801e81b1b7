#pragma once

// Hand-built traced path trees, laid out like the ones the tracing library returns.

#include <deque>
#include <memory>
#include <potracelib.h>
#include <vector>

namespace tracefixtures {

struct Segment {
    int tag;
    potrace_dpoint_t c[3];
};

inline Segment corner(double cx, double cy, double ex, double ey)
{
    return { POTRACE_CORNER, { { 0, 0 }, { cx, cy }, { ex, ey } } };
}

inline Segment curve(double ax, double ay, double bx, double by, double ex, double ey)
{
    return { POTRACE_CURVETO, { { ax, ay }, { bx, by }, { ex, ey } } };
}

// The square from (x0, y0) to (x1, y1) as two corner segments, starting at (x0, y1).
inline std::vector<Segment> square(double x0, double y0, double x1, double y1)
{
    return { corner(x0, y0, x1, y0), corner(x1, y1, x0, y1) };
}

class PathTree
{
public:
    // Adds an outline at the top level, or as the last child of parent.
    potrace_path_t* add(const std::vector<Segment>& segments, potrace_path_t* parent = nullptr)
    {
        Node& node = m_nodes.emplace_back();
        const int n = int(segments.size());
        node.tags.reset(new int[n ? n : 1]);
        node.points.reset(new potrace_dpoint_t[n ? n : 1][3]);
        for (int i = 0; i < n; ++i) {
            node.tags[i] = segments[i].tag;
            for (int k = 0; k < 3; ++k)
                node.points[i][k] = segments[i].c[k];
        }
        potrace_path_t& path = node.path;
        path.sign = parent ? '-' : '+';
        path.curve.n = n;
        path.curve.tag = node.tags.get();
        path.curve.c = node.points.get();
        potrace_path_t** slot = parent ? &parent->childlist : &m_root;
        while (*slot)
            slot = &(*slot)->sibling;
        *slot = &path;
        return &path;
    }

    const potrace_path_t* root() const { return m_root; }

private:
    struct Node {
        std::unique_ptr<int[]> tags;
        std::unique_ptr<potrace_dpoint_t[][3]> points;
        potrace_path_t path {};
    };
    std::deque<Node> m_nodes;
    potrace_path_t* m_root = nullptr;
};
}
