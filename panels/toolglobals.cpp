/*
 * Defines the shared speed and step texts and their alias references.
 */
#include "panels/toolglobals.h"

QString g_toolAxisSpeed = QStringLiteral("2000");
QString g_toolAxisStep = QStringLiteral("5");

QString& g_ToolSpeed = g_toolAxisSpeed;
QString& g_ToolStep = g_toolAxisStep;
