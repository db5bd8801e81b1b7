#pragma once

#include <QString>

// Speed and step of the end-tool panel. Every tool panel starts from them and writes each
// change back, so a panel rebuilt by a reload keeps what the user set; never saved.
extern QString g_ToolSpeed; // "2000"
extern QString g_ToolStep;  // "5"

// The same two texts under the names the main window's side uses.
extern QString& g_toolAxisSpeed;
extern QString& g_toolAxisStep;
