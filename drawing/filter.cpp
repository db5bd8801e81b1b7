/*
 * Provides the base of the raster filters and the buffers they work on. A failed step leaves
 * FilterPass without an input or a result, which ready() reports.
 */
#include "drawing/filter.h"

Filter::Filter(double first, double second)
    : m_first(first)
    , m_second(second)
{
}

Filter::~Filter() = default;

std::unique_ptr<QImage> Filter::apply(const QImage* input) const
{
    if (!input || input->isNull())
        return nullptr;
    auto result = std::make_unique<QImage>(input->width(), input->height(), input->format());
    if (result->isNull())
        return nullptr;
    return result;
}

FilterPass::FilterPass(const QImage* input)
{
    if (!input || input->isNull())
        return;
    if (input->depth() == 8) {
        // Used in place without a copy, so the caller's picture must outlive the pass.
        m_input = input;
    } else {
        m_converted = input->convertToFormat(QImage::Format_Grayscale8);
        if (m_converted.isNull())
            return;
        // Points into this very object, which is why a pass cannot be copied.
        m_input = &m_converted;
    }
    m_result = std::make_unique<QImage>(input->size(), QImage::Format_Grayscale8);
    if (m_result->isNull())
        m_result.reset();
}
