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

// Writes the tree into the file at path through the save road: the file is replaced whole, or
// the old one stays. False when it was not, with failure set to the line a page says: the file's
// name and the system's reason, or the refusal of a pipe, a device or a socket at the path.
bool writeTracedSvgFile(const QString& path, const potrace_path_t* tree, const TracedImageInfo& info,
    QString* failure = nullptr);
