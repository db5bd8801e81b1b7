#pragma once

#include <QImage>
#include <memory>

// A raster filter turns an 8-bit grey picture into a black-and-white one for the tracer:
// every result pixel is 0 (traced) or 255 (background). A null result means failure; a null
// input (pointer or image) gives null.
class Filter
{
public:
    Filter(double first, double second);
    virtual ~Filter();

    // The base version only allocates a picture of the input's size and format.
    virtual std::unique_ptr<QImage> apply(const QImage* input) const;

protected:
    const double m_first;
    const double m_second;
};

// The picture a filter reads, one byte per pixel, and the new grey result of its size. Pictures
// of another depth are converted to grey first, since reading them byte-wise would run past
// their rows. Not ready for a null input or when a buffer cannot be allocated.
class FilterPass
{
public:
    explicit FilterPass(const QImage* input);
    FilterPass(const FilterPass&) = delete;
    FilterPass& operator=(const FilterPass&) = delete;

    bool ready() const { return m_input && m_result; }
    const QImage& input() const { return *m_input; }
    QImage& result() { return *m_result; }
    std::unique_ptr<QImage> takeResult() { return std::move(m_result); }

private:
    QImage m_converted;
    const QImage* m_input = nullptr;
    std::unique_ptr<QImage> m_result;
};

// Stores a whole-number level computed in double: truncated toward zero, kept within a byte.
inline uchar storeLevel(double v)
{
    const int level = static_cast<int>(v);
    return static_cast<uchar>(level < 0 ? 0 : (level > 255 ? 255 : level));
}
