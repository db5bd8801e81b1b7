/*
 * Sets the sandbox variable during QCoreApplication construction if the effective user is root.
 */
#include "core/webenginesandbox.h"

#include <QCoreApplication>

#include <unistd.h>

void allowWebEngineAsRoot()
{
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

Q_COREAPP_STARTUP_FUNCTION(allowWebEngineAsRoot)
