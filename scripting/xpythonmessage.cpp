#include "scripting/xpythonmessage.h"

QString g_pythonExportFile;
QString g_pythonDownloadFile;
XPythonMessage g_pythonMessage;

XPythonMessage::XPythonMessage() = default;
XPythonMessage::~XPythonMessage() = default;
