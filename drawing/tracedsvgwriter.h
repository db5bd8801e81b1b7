#pragma once

#include <QString>
#include <cstdio>
#include <potracelib.h>

// The traced bitmap's size in pixels.
struct TracedImageInfo {
    double width = 0.0;
    double height = 0.0;
};

// Writes a traced path tree as an SVG document: a fixed header, one black-filled group and one
// path whose data holds every outline as integer commands relative to the previous point,
// wrapped at column 75. Coordinates are image pixels, y down; nothing is scaled or flipped.
// Returns 1 for a null file (nothing written), else 0 once written and flushed.
int writeTracedSvg(FILE* file, const potrace_path_t* tree, const TracedImageInfo& info);

// Creates or truncates the file at path (in the system's encoding) and writes the tree into it;
// false when the file cannot be opened or written.
bool writeTracedSvgFile(const QString& path, const potrace_path_t* tree, const TracedImageInfo& info);
