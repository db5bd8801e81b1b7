#pragma once

#include <QString>

// Step and feed of the end-tool and extra-axis jog buttons; shared with the
// pages that drive the same axes.
extern QString g_toolAxisStep;
extern QString g_toolAxisSpeed;
