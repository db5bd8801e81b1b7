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

const QImage* eightBitView(const QImage* input, QImage& holder)
{
    if (!input || input->isNull())
        return nullptr;
    if (input->depth() == 8)
        return input;
    holder = input->convertToFormat(QImage::Format_Grayscale8);
    return holder.isNull() ? nullptr : &holder;
}
