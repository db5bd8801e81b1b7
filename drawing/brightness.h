#pragma once

#include "drawing/filter.h"

// Splits a grey picture into dark (traced) and light pixels.
class Brightness : public Filter
{
public:
    Brightness();

    std::unique_ptr<QImage> apply(const QImage* input) const override;

    double low() const { return m_first; }
    double high() const { return m_second; }
};
