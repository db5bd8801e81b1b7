#include "panels/toolglobals.h"

QString g_toolAxisStep = QStringLiteral("5");
QString g_toolAxisSpeed = QStringLiteral("2000");
