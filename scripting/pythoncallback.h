#pragma once

#include "core/owedanswers.h"

#include <QByteArray>
#include <QString>

struct _object;

// The built-in module "PythonCallBack" through which Python page scripts reach the device:
// sendMessage (paced by g_pythonRunState), receiveMessage, getColorSensor and the four virtual
// I/O register calls. Exported unmangled so that it shows in the program's symbol table.
extern "C" struct _object* PyInit_PythonCallBack(void);

namespace PythonCallBack {
// Registers the module as built-in; call before every interpreter start. False on failure.
bool registerModule();
// The answers the device owes for the lines that Python page scripts sent: a run ends what it
// owed when it ends, so that an "ok" owed to it never answers a line of the next run.
OwedAnswers& answers();
// Takes one message of the link into account (port events, answers, an idle report); true
// when it is an "ok" owed to a line of a run that has ended, which answers nothing now.
bool takeAnswer(int type, const QString& message);
// 1 when the colour of an "M60" reply ("...Color:r,g,b...") lies in the hue range of code
// (1 red, 2 green, 3 blue), else 0.
int colorMatches(int code, const QByteArray& reply);
// Appends one sent line to a record file (export or download); a file that does not open is
// skipped.
void appendRecord(const QString& path, const QString& line);
// The colour sensor and the four virtual I/O register calls, shared with the block scripts'
// module "BlocklyCallBack".
struct _object* getColorSensor(struct _object* self, struct _object* args);
struct _object* setIOADOValue(struct _object* self, struct _object* args);
struct _object* getIOADIValue(struct _object* self, struct _object* args);
struct _object* setIOAFOValue(struct _object* self, struct _object* args);
struct _object* getIOAFIValue(struct _object* self, struct _object* args);
}
