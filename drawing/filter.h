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

// The filters read one byte per pixel: pictures of another depth are converted to grey first
// (into holder), since reading them byte-wise would run past their rows. Null for a null input.
const QImage* eightBitView(const QImage* input, QImage& holder);

// Stores a whole-number level computed in double: truncated toward zero, kept within a byte.
inline uchar storeLevel(double v)
{
    const int level = static_cast<int>(v);
    return static_cast<uchar>(level < 0 ? 0 : (level > 255 ? 255 : level));
}
