/*
 * Splits a joint move into evenly spaced poses, counted by the joint that travels furthest, and
 * appends the exact target last, even when no walk is made.
 */
#include "modbus/jointinterpolation.h"

#include <algorithm>
#include <cmath>

JointMovePlan planJointMove(
    const JointPose& current, const JointPose& target, unsigned speed, unsigned step)
{
    JointMovePlan plan;
    if (step < 1)
        step = 1;

    float hi[6], lo[6], d[6];
    float largest = 0;
    bool finite = true;
    for (int k = 0; k < 6; ++k) {
        hi[k] = std::max(current[k], target[k]);
        lo[k] = std::min(current[k], target[k]);
        d[k] = hi[k] - lo[k];
        if (!std::isfinite(current[k]) || !std::isfinite(target[k]) || !std::isfinite(d[k]))
            finite = false;
        else
            largest = std::max(largest, d[k]);
    }

    const double walks = finite && largest >= 1.0f ? std::floor((largest - 1.0) / step) + 1 : 0;
    // Example: largest 10, step 3 and speed 5 give s = 1, 4, 7, 10, so four poses, with n = 3 and
    // a pause of 2000 / 3 = 666 ms.
    if (walks > 0 && walks <= MaxIntermediatePoses) {
        const unsigned n = unsigned(largest / step);
        const unsigned total = speed == 0 ? 0 : unsigned(double(largest) / speed * 1000.0);
        plan.pauseMs = n != 0 ? total / n : 1;
        plan.poses.reserve(int(walks) + 1);
        for (float s = 1.0f; s <= largest; s += float(step)) {
            JointPose pose;
            for (int k = 0; k < 6; ++k) {
                const float inc = d[k] / largest * float(step);
                // lo differs from target only while a rising joint is under way; once it arrives,
                // the other branch holds it, as hi is then clamped to lo.
                if (lo[k] != target[k]) {
                    lo[k] = std::min(lo[k] + inc, hi[k]);
                    pose[k] = lo[k];
                } else {
                    hi[k] = std::max(hi[k] - inc, lo[k]);
                    pose[k] = hi[k];
                }
            }
            plan.poses.append(pose);
        }
    }
    plan.poses.append(target);
    return plan;
}
