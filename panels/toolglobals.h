#pragma once

#include <QString>

// Speed and step of the end-tool panel. Every tool panel starts from them and writes each
// change back, so a panel rebuilt by a reload keeps what the user set; never saved.
// Use them through this header: they are defined in panels/toolglobals.cpp.
extern QString g_toolAxisSpeed; // "2000"
extern QString g_toolAxisStep;  // "5"

// The same two texts under the names the tool panel's code uses.
extern QString& g_ToolSpeed;
extern QString& g_ToolStep;
