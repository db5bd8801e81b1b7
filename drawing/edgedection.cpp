/*
 * Marks the edges of a picture in black on white. apply() passes the two stored thresholds to the
 * static detectEdges(), which reads through a FilterPass and decides each pixel from its 3x3
 * neighbourhood alone. The input is never written, so the order of the pixels does not matter.
 */
#include "drawing/edgedection.h"

#include <cstdlib>

EdgeDection::EdgeDection()
    : Filter(0.1, 0.65)
{
}

std::unique_ptr<QImage> EdgeDection::apply(const QImage* input) const
{
    return detectEdges(input, low(), high());
}

namespace {
// Gradient direction in degrees (0, 45, 90 or 135) from integer tangent bounds:
// 2472 / 1024 ≈ tan 67.5° and 414 / 1024 ≈ tan 22.5°.
int direction(int gx, int gy)
{
    // Handled first because the division below needs a nonzero gx; a flat spot gives 0.
    if (gx == 0)
        return gy != 0 ? 90 : 0;
    // Scaled by 1024 to stay in integers: gx 100 and gy 30 give 307, so 0 degrees, while gx 100
    // and gy 100 give 1024, so 45.
    const int t = (gy * 1024) / gx;
    if (t > 2472 || t < -2472)
        return 90;
    if (t > 414)
        return 45;
    if (t < -414)
        return 135;
    return 0;
}
}

std::unique_ptr<QImage> EdgeDection::detectEdges(const QImage* input, double low, double high)
{
    FilterPass pass(input);
    if (!pass.ready())
        return nullptr;
    const QImage& picture = pass.input();
    QImage& result = pass.result();
    const int w = picture.width();
    const int h = picture.height();

    // The thresholds are fractions of full white: 0.1 and 0.65 become 25 and 165.
    const int hi = static_cast<int>(high * 255);
    const int lo = static_cast<int>(low * 255);
    const uchar* bits = picture.constBits();
    const qsizetype stride = picture.bytesPerLine();
    // Rows are found by the stride, since QImage may pad them beyond the width.
    auto p = [bits, stride](int x, int y) { return int(bits[y * stride + x]); };

    for (int y = 0; y < h; ++y) {
        uchar* out = result.scanLine(y);
        for (int x = 0; x < w; ++x) {
            bool edge = false;
            // The outermost pixels lack a full neighbourhood and stay white, so a picture under 3
            // pixels wide or high comes out blank.
            if (x >= 1 && x <= w - 2 && y >= 1 && y <= h - 2) {
                const int gx = (p(x + 1, y - 1) - p(x - 1, y - 1))
                    + 2 * (p(x + 1, y) - p(x - 1, y)) + (p(x + 1, y + 1) - p(x - 1, y + 1));
                // Upper row minus lower row, so gx and gy of equal sign point up right or down
                // left, the two neighbours that case 45 compares.
                const int gy = (p(x - 1, y - 1) + 2 * p(x, y - 1) + p(x + 1, y - 1))
                    - (p(x - 1, y + 1) + 2 * p(x, y + 1) + p(x + 1, y + 1));
                int m = std::abs(gx) + std::abs(gy);
                if (m > 255)
                    m = 255;

                int a = 0;
                int b = 0;
                switch (direction(gx, gy)) {
                case 0:
                    a = p(x - 1, y);
                    b = p(x + 1, y);
                    break;
                case 45:
                    a = p(x - 1, y + 1);
                    b = p(x + 1, y - 1);
                    break;
                case 90:
                    a = p(x, y - 1);
                    b = p(x, y + 1);
                    break;
                default:
                    a = p(x - 1, y - 1);
                    b = p(x + 1, y + 1);
                    break;
                }
                // Thinning compares the magnitude with the neighbours' grey levels.
                if (m >= a && m >= b) {
                    if (m >= hi) {
                        edge = true;
                    } else if (m >= lo) {
                        // A middling magnitude counts only beside a grey level above hi. A step
                        // from 0 to 20 gives 80, and with no such neighbour it stays white.
                        for (int dy = -1; dy <= 1 && !edge; ++dy)
                            for (int dx = -1; dx <= 1 && !edge; ++dx)
                                edge = (dx || dy) && p(x + dx, y + dy) > hi;
                    }
                }
            }
            out[x] = edge ? 0 : 255;
        }
    }
    return pass.takeResult();
}
