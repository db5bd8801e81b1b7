#pragma once

#include "drawing/filter.h"

// Keeps the edges of a grey picture: Sobel magnitude, thinned against the grey levels along the
// gradient direction, with a double threshold.
class EdgeDection : public Filter
{
public:
    EdgeDection();

    std::unique_ptr<QImage> apply(const QImage* input) const override;

    static std::unique_ptr<QImage> detectEdges(const QImage* input, double low, double high);

    double low() const { return m_first; }
    double high() const { return m_second; }
};
