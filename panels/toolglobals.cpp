#include "panels/toolglobals.h"

QString g_ToolSpeed = QStringLiteral("2000");
QString g_ToolStep = QStringLiteral("5");

QString& g_toolAxisSpeed = g_ToolSpeed;
QString& g_toolAxisStep = g_ToolStep;
