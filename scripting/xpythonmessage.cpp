/*
 * Defines the global file names, message relay and run state that scripts share.
 */
#include "scripting/xpythonmessage.h"

QString g_pythonExportFile;
QString g_pythonDownloadFile;
XPythonMessage g_pythonMessage;
std::atomic<int> g_pythonRunState { RunReady };

XPythonMessage::XPythonMessage() = default;
XPythonMessage::~XPythonMessage() = default;
