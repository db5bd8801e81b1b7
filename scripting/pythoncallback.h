#pragma once

#include "core/owedanswers.h"

#include <QByteArray>
#include <QString>

#include <functional>

struct _object;
class RecordFile;

// The built-in module "PythonCallBack" through which Python page scripts reach the device:
// sendMessage (paced by g_pythonRunState), receiveMessage, getColorSensor and the four virtual
// I/O register calls. Exported unmangled so that it shows in the program's symbol table.
extern "C" struct _object* PyInit_PythonCallBack(void);

namespace PythonCallBack {
// Registers the module as built-in; call before every interpreter start. False on failure.
bool registerModule();
// A new run in the conversation under way, on the GUI thread before the script thread starts:
// its first line waits until the device owes nothing (QSerial::owedAnswers).
void startRun();
OwedAnswers::Run run();
// True once the run's conversation has ended (the port closed, lost, reopened or changed, the
// device restarted): the run is stopped, and its next device call ends the script saying why.
// Either thread may ask.
bool linkEnded();
ConversationEnd linkEnd();
// On the script thread, before the run's first line (a download's opening line included):
// waits until nothing older is owed (ScriptWaits::beforeFirstLine); false when the run was
// stopped, its conversation ended or the wait ran out (then the run is stopped and the page
// says why).
bool waitForClearStart();
// One of the script's device lines that the device refused: its place among the lines the
// script sent (from 1; the lines homing becomes share one) and its text as the script sent it.
struct Refusal {
    int index = 0;
    QString line;
};
// Inside a slot of QSerial::sigMessage: true when the received line is the device's refusal of
// one of the run's script lines (paired by the link's number, not by its text). The runner's
// own lines (a download's bracket) are none of the script's.
bool refusesScriptLine(int type, const QString& reply, Refusal* refusal);
// The text of the stop that ends a stopped script, at its device call or by an interrupt, in
// the user's language.
QString stopText();

// Why one of the run's lines did not go out although the run went on: no port was open, or the
// port took less than the whole line. The call that sent it fails with this reason, and the run
// does not end as complete even when the script caught the failure. An export with no port open
// records its lines without sending them, and fails nothing.
enum class SendFailure { None, NotOpen, NotWritten };
// The reason for the line, as the script's exception and the page say it; empty for None.
QString sendFailureText(SendFailure failure, const QString& line);
// Why the run's first device call that failed did (a line that did not go out, a reading not
// made); empty when every call was carried out.
QString runFailure();
// On the script thread once the script has returned, and again as the run ends (then a no-op):
// closes the run's record files. One that did not keep what it took makes its reason the run's
// failure, when no call failed before it.
void closeRecords();

// On the script thread once the script has returned: waits for the answer to the run's last
// line (ScriptWaits::lastAnswer), so that its refusal is shown and counted before the run ends.
enum class LastAnswer { Came, Stopped, Ended, TimedOut };
LastAnswer waitForLastAnswer(const OwedAnswers::Waiting& waiting);
QString lastAnswerTimedOutText();

// The colour sensor's query and how long its reply may take. A call that gets no reply, or a
// refusal, fails: a reading that was not made is no colour.
constexpr char ColourQuery[] = "M60";
constexpr int ColourTimeoutMs = 1000;
// Why the colour sensor was not read, from what sendAndWait collected for the query and
// whether the query was written and has had its answer (one that brought no reading).
QString colourNotReadText(const QByteArray& reply, bool portOpen, bool answered);
// 1 when the colour of an "M60" reply ("...Color:r,g,b...") lies in the hue range of code
// (1 red, 2 green, 3 blue), else 0.
int colorMatches(int code, const QByteArray& reply);
// Appends one of the script's lines, in the local 8-bit encoding, to the run's record file (an
// Export's or a Download's); empty when the file took it, else why not.
QString appendRecord(const RecordFile& record, const QString& line);
// The four virtual I/O register calls, shared with the block scripts' module "BlocklyCallBack".
struct _object* setIOADOValue(struct _object* self, struct _object* args);
struct _object* getIOADIValue(struct _object* self, struct _object* args);
struct _object* setIOAFOValue(struct _object* self, struct _object* args);
struct _object* getIOAFIValue(struct _object* self, struct _object* args);
}
