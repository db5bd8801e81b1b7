#!/usr/bin/python3
"""Independent reading of SVG path data with svgelements, for the path tests.

Reads one path data string per line on stdin and prints one JSON line per path: the absolute
segments [kind, numbers...] with kind "M" (end), "L" (end) or "C" (control 1, control 2, end),
and for every cubic curve a dense run of its points (svgelements' own evaluation).
"""
import json
import sys

from svgelements import Close, CubicBezier, Line, Move, Path

SAMPLES = int(sys.argv[1]) if len(sys.argv) > 1 else 1000


def xy(point):
    return [float(point.x), float(point.y)]


for data in sys.stdin.read().split("\n"):
    if not data.strip():
        continue
    segments = []
    for seg in Path(data).segments():
        if isinstance(seg, Move):
            segments.append(["M"] + xy(seg.end))
        elif isinstance(seg, Line):
            segments.append(["L"] + xy(seg.end))
        elif isinstance(seg, CubicBezier):
            dense = []
            for i in range(SAMPLES + 1):
                dense += xy(seg.point(i / SAMPLES))
            segments.append(["C"] + xy(seg.control1) + xy(seg.control2) + xy(seg.end) + [dense])
        elif isinstance(seg, Close):
            segments.append(["Z"])
        else:
            segments.append([type(seg).__name__])
    print(json.dumps(segments))
