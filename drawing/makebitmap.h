#pragma once

#include "drawing/filter.h"

// Keeps the local detail of a picture: a high-pass filter (picture minus its recursive
// Gaussian-like blur) followed by a threshold.
class MakeBitmap : public Filter
{
public:
    MakeBitmap();

    std::unique_ptr<QImage> apply(const QImage* input) const override;

    // The steps work in place on an 8-bit grey picture.
    static bool lowpass(QImage* picture, double lambda);
    static bool highpass(QImage* picture, double lambda);
    static bool threshold(QImage* picture, double c);

    // Grey conversion, high-pass with sigma and threshold; a null picture on failure.
    static QImage filtered(const QImage& input, double threshold, double sigma);

    double thresholdLevel() const { return m_first; }
    double sigma() const { return m_second; }
};
