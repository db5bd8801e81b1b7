// Python.h first: it must not see Qt's "slots" macro.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "scripting/pythonlock.h"

#include "scripting/pythoncallback.h"

#include "core/qserial.h"
#include "core/secretmask.h"
#include "core/textcodec.h"
#include "scripting/recordfile.h"
#include "scripting/scriptreplies.h"
#include "scripting/scriptwaits.h"
#include "scripting/xpythonmessage.h"

#include <QColor>
#include <QCoreApplication>
#include <QList>
#include <QMutex>
#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <deque>

namespace {

// The run's share of the conversation with the device: set on the GUI thread before the script
// thread starts, read by both.
std::atomic<quint64> s_runConversation { 0 };
std::atomic<quint64> s_runId { 0 };
// How the run's conversation ended (ConversationEnd::None while it goes on): set once, by
// whichever thread notices first.
std::atomic<int> s_linkEnd { int(ConversationEnd::None) };
// The number of the run's last line in the link's record of owed answers. The script thread
// alone writes and reads it (the link sets it while that thread waits for the send).
quint64 s_awaitedLine = 0;
bool s_lineSent = false;
// Why the run's first device call that failed did; kept for the run's end, which says it even
// when the script caught the failure. Under s_linesLock.
QString s_failure;

// The run's record files (an Export's or a Download's), set from the page's choice as the run
// starts, and why the first line that one of them did not take was not recorded: every later
// line fails with it (script thread only).
RecordFile s_exportRecord;
RecordFile s_downloadRecord;
QString s_notRecorded;

// The run's recent script lines by the numbers the link gave them, so that the page names the
// line a refusal answers. Lines go out one at a time, so a few are plenty.
struct ScriptLine {
    quint64 first = 0; // the number of its first line on the wire
    quint64 last = 0; // its last; OwedAnswers::PendingLine while the link writes it
    int index = 0;
    QString text;
};
QMutex s_linesLock;
std::deque<ScriptLine> s_lines;
int s_lineCount = 0;
constexpr size_t KeptLines = 8;

// Before the script's line goes to the link: every number the link gives it from now on is
// above the device's newest owed line.
void noteSending(const QString& text)
{
    const quint64 first = g_QSerial.owedAnswers().newest() + 1;
    QMutexLocker lock(&s_linesLock);
    s_lines.push_back(ScriptLine { first, OwedAnswers::PendingLine, ++s_lineCount, text });
    if (s_lines.size() > KeptLines)
        s_lines.pop_front();
}

// Once the link has written it: last is the number of its last line (0: it owes nothing, or
// was not written).
void noteSent(quint64 last)
{
    QMutexLocker lock(&s_linesLock);
    if (!s_lines.empty())
        s_lines.back().last = last;
}

OwedAnswers::Run currentRun()
{
    return OwedAnswers::Run { s_runConversation.load(), s_runId.load() };
}

// The stop or the end of the link as the script sees it at its next device call.
PyObject* raiseStop()
{
    const auto end = ConversationEnd(s_linkEnd.load());
    if (end != ConversationEnd::None)
        PyErr_SetString(PyExc_KeyboardInterrupt, OwedAnswers::endedText(end).toUtf8().constData());
    else
        PyErr_SetString(PyExc_KeyboardInterrupt, PythonCallBack::stopText().toUtf8().constData());
    return nullptr;
}

// A device call that could not be carried out: the script gets the error, and the run's end
// says it and does not claim the script complete, also when the script caught it.
PyObject* failCall(const QString& why)
{
    {
        QMutexLocker lock(&s_linesLock);
        if (s_failure.isEmpty())
            s_failure = why;
    }
    PyErr_SetString(PyExc_RuntimeError, why.toUtf8().constData());
    return nullptr;
}

// Before each of the script's lines, on the script thread without the interpreter lock: the
// run's first waits until nothing older is owed; every later one until the run's line before
// it has its own answer (an error reply answers it too) and nothing that another sender put
// between them is owed. It ends early on a stop or the end of the run's conversation, which
// the caller then finds in the run's state.
void waitForNextLine()
{
    if (!PythonCallBack::waitForClearStart())
        return;
    OwedAnswers& owed = g_QSerial.owedAnswers();
    const OwedAnswers::Run run = currentRun();
    owed.waitUntil(
        OwedAnswers::Run(),
        [&] {
            if (PythonCallBack::linkEnded() || g_pythonRunState.load() != RunAwaitingOk)
                return true;
            if (owed.isAnswered(s_awaitedLine) && owed.owedToOthers(run) == 0) {
                int awaiting = RunAwaitingOk;
                g_pythonRunState.compare_exchange_strong(awaiting, RunReady);
                return true;
            }
            return false;
        },
        {}, QDeadlineTimer::Forever);
}

bool runStopped()
{
    return PythonCallBack::linkEnded() || g_pythonRunState.load() == RunStopRequested;
}

PyObject* sendMessage(PyObject*, PyObject* args)
{
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text))
        return nullptr;
    const QString line = QString::fromUtf8(text);
    if (line.isEmpty())
        return PyLong_FromLong(0);

    const OwedAnswers::Run run = currentRun();
    withoutInterpreterLock([] { waitForNextLine(); });
    if (ConversationEnd(s_linkEnd.load()) != ConversationEnd::None)
        return raiseStop();
    // Claim the line for this call; a Stop that comes in between is never overwritten.
    int state = g_pythonRunState.load();
    do {
        if (state == RunStopRequested)
            return raiseStop();
    } while (!g_pythonRunState.compare_exchange_weak(state, RunAwaitingOk));

    // The record is what an Export or a Download makes: a line it did not take is not sent,
    // nor is any after it, and the run does not end as complete.
    for (const RecordFile* record : { &s_exportRecord, &s_downloadRecord }) {
        if (record->isSet() && s_notRecorded.isEmpty())
            s_notRecorded = PythonCallBack::appendRecord(*record, line);
    }
    if (!s_notRecorded.isEmpty()) {
        int awaiting = RunAwaitingOk;
        g_pythonRunState.compare_exchange_strong(awaiting, RunFailed);
        return failCall(s_notRecorded);
    }

    // The link numbers the line before it goes out; the wait for its answer starts at the
    // next call, with the number in place.
    bool sent = false;
    noteSending(line);
    withoutInterpreterLock([&] {
        sent = g_QSerial.send(line, run, &s_awaitedLine, false,
            [] { return g_pythonRunState.load() == RunStopRequested; });
    });
    noteSent(sent ? s_awaitedLine : 0);
    // A line that STOP dropped while it waited to go out fails the call: the script is
    // stopped, even when it was its last line.
    if (!sent && (PythonCallBack::linkEnded() || g_pythonRunState.load() == RunStopRequested))
        return raiseStop();
    if (sent && s_awaitedLine == 0) {
        // A line the device does not answer ("?") waits for nothing.
        int awaiting = RunAwaitingOk;
        g_pythonRunState.compare_exchange_strong(awaiting, RunReady);
    }
    if (sent)
        return PyLong_FromLong(0);
    const bool open = g_QSerial.isOpen();
    // An export with no device records the script's lines; none was meant to reach an arm.
    if (!open && !g_pythonExportFile.isEmpty()) {
        int awaiting = RunAwaitingOk;
        g_pythonRunState.compare_exchange_strong(awaiting, RunReady);
        return PyLong_FromLong(0);
    }
    // A move that did not go out must not pass for one the arm made: the call fails, and
    // the script ends unless it catches the failure.
    int awaiting = RunAwaitingOk;
    g_pythonRunState.compare_exchange_strong(awaiting, RunFailed);
    return failCall(PythonCallBack::sendFailureText(
        open ? PythonCallBack::SendFailure::NotWritten : PythonCallBack::SendFailure::NotOpen,
        line));
}

// The colour sensor's query goes as the script's next line and waits for its own reply.
PyObject* getColorSensor(PyObject*, PyObject* args)
{
    int code = 0;
    if (!PyArg_ParseTuple(args, "i", &code))
        return nullptr;
    withoutInterpreterLock([] { waitForNextLine(); });
    if (runStopped())
        return raiseStop();
    const QString line = QString::fromLatin1(PythonCallBack::ColourQuery);
    const OwedAnswers& owed = g_QSerial.owedAnswers();
    QByteArray reply;
    bool read = false;
    const quint64 first = owed.newest() + 1;
    noteSending(line);
    const auto stopped = [] { return g_pythonRunState.load() == RunStopRequested; };
    withoutInterpreterLock([&] {
        read = g_QSerial.sendAndWait(
            line, reply, PythonCallBack::ColourTimeoutMs, "Color:", stopped, currentRun());
    });
    // Numbered by now; whatever the link wrote after it is another sender's or a later line's.
    const quint64 last = owed.newest();
    noteSent(last);
    if (read)
        return PyLong_FromLong(PythonCallBack::colorMatches(code, reply));
    if (runStopped())
        return raiseStop();
    return failCall(PythonCallBack::colourNotReadText(
        reply, g_QSerial.isOpen(), last >= first && owed.isAnswered(last)));
}

} // namespace

bool PythonCallBack::waitForClearStart()
{
    if (s_lineSent)
        return true;
    QString why;
    const OwedAnswers::StartWait start = ScriptWaits::beforeFirstLine(
        currentRun(), [] { return g_pythonRunState.load() == RunStopRequested; },
        [](const QString& text) { emit g_pythonMessage.pythonMessage(text); }, &why);
    if (start == OwedAnswers::StartWait::TimedOut) {
        emit g_pythonMessage.pythonMessage(why);
        g_pythonRunState = RunStopRequested;
    }
    if (start == OwedAnswers::StartWait::Ended)
        PythonCallBack::linkEnded();
    if (start != OwedAnswers::StartWait::Clear)
        return false;
    s_lineSent = true;
    return true;
}

namespace {

PyObject* receiveMessage(PyObject*, PyObject* args)
{
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text))
        return nullptr;
    emit g_pythonMessage.pythonMessage(QString::fromUtf8(text));
    return PyLong_FromLong(0);
}

PyMethodDef s_methods[] = {
    { "sendMessage", sendMessage, METH_VARARGS, "sendMessage" },
    { "receiveMessage", receiveMessage, METH_VARARGS, "receiveMessage" },
    { "getColorSensor", getColorSensor, METH_VARARGS, "getColorSensor" },
    { "setIOADOValue", PythonCallBack::setIOADOValue, METH_VARARGS, "setIOADOValue" },
    { "getIOADIValue", PythonCallBack::getIOADIValue, METH_VARARGS, "getIOADIValue" },
    { "setIOAFOValue", PythonCallBack::setIOAFOValue, METH_VARARGS, "setIOAFOValue" },
    { "getIOAFIValue", PythonCallBack::getIOAFIValue, METH_VARARGS, "getIOAFIValue" },
    { nullptr, nullptr, 0, nullptr },
};

PyModuleDef s_module = { PyModuleDef_HEAD_INIT, "PythonCallBack", nullptr, -1, s_methods, nullptr,
    nullptr, nullptr, nullptr };

} // namespace

PyMODINIT_FUNC PyInit_PythonCallBack(void) { return PyModule_Create2(&s_module, 1013); }

namespace PythonCallBack {

PyObject* setIOADOValue(PyObject*, PyObject* args)
{
    int index = 0;
    int value = 0;
    if (!PyArg_ParseTuple(args, "i|i", &index, &value))
        return nullptr;
    g_QSerial.setIOADOValue(short(index), short(value));
    return PyLong_FromLong(0);
}

PyObject* setIOAFOValue(PyObject*, PyObject* args)
{
    int index = 0;
    float value = 0.0f;
    if (!PyArg_ParseTuple(args, "i|f", &index, &value))
        return nullptr;
    g_QSerial.setIOAFOValue(short(index), value);
    return PyLong_FromLong(0);
}

PyObject* getIOADIValue(PyObject*, PyObject* args)
{
    int index = 0;
    if (!PyArg_ParseTuple(args, "i", &index))
        return nullptr;
    ushort value = 0;
    ::withoutInterpreterLock([&] { g_QSerial.getIOADIValue(short(index), &value); });
    return PyLong_FromLong(value);
}

PyObject* getIOAFIValue(PyObject*, PyObject* args)
{
    int index = 0;
    if (!PyArg_ParseTuple(args, "i", &index))
        return nullptr;
    float value = 0.0f;
    ::withoutInterpreterLock([&] { g_QSerial.getIOAFIValue(short(index), &value); });
    return PyFloat_FromDouble(double(value));
}

void startRun()
{
    const OwedAnswers::Run run = g_QSerial.owedAnswers().beginRun();
    s_runConversation = run.conversation;
    s_runId = run.id;
    s_linkEnd = int(ConversationEnd::None);
    s_awaitedLine = 0;
    s_lineSent = false;
    s_exportRecord.setPath(g_pythonExportFile);
    s_downloadRecord.setPath(g_pythonDownloadFile);
    s_notRecorded.clear();
    QMutexLocker lock(&s_linesLock);
    s_lines.clear();
    s_lineCount = 0;
    s_failure.clear();
}

OwedAnswers::Run run() { return currentRun(); }

bool linkEnded()
{
    if (ConversationEnd(s_linkEnd.load()) != ConversationEnd::None)
        return true;
    const OwedAnswers::Run run = currentRun();
    const OwedAnswers& owed = g_QSerial.owedAnswers();
    if (owed.isCurrent(run))
        return false;
    int none = int(ConversationEnd::None);
    s_linkEnd.compare_exchange_strong(none, int(owed.endOf(run.conversation)));
    g_pythonRunState = RunStopRequested;
    return true;
}

ConversationEnd linkEnd() { return ConversationEnd(s_linkEnd.load()); }

bool refusesScriptLine(int type, const QString& reply, Refusal* refusal)
{
    if (type != SerialReceived)
        return false;
    const quint64 number = g_QSerial.answeringLine();
    if (number == 0 || g_QSerial.answeringRun() != s_runId.load() || !OwedAnswers::isRefusal(reply))
        return false;
    QMutexLocker lock(&s_linesLock);
    for (const ScriptLine& sent : s_lines) {
        if (number >= sent.first && number <= sent.last) {
            *refusal = Refusal { sent.index, sent.text };
            return true;
        }
    }
    return false;
}

QString stopText()
{
    return QCoreApplication::translate("PythonCallBack", "The script was stopped.");
}

QString sendFailureText(SendFailure failure, const QString& line)
{
    switch (failure) {
    case SendFailure::None:
        break;
    case SendFailure::NotOpen:
        return QCoreApplication::translate(
            "PythonCallBack", "No port is open, so \"%1\" was not sent to the device.")
            .arg(maskSecrets(line));
    case SendFailure::NotWritten:
        return QCoreApplication::translate(
            "PythonCallBack", "\"%1\" could not be written to the device.")
            .arg(maskSecrets(line));
    }
    return QString();
}

void closeRecords()
{
    for (RecordFile* record : { &s_exportRecord, &s_downloadRecord }) {
        const QString notKept = record->finish();
        QMutexLocker lock(&s_linesLock);
        if (!notKept.isEmpty() && s_failure.isEmpty())
            s_failure = notKept;
    }
}

QString runFailure()
{
    QMutexLocker lock(&s_linesLock);
    return s_failure;
}

LastAnswer waitForLastAnswer(const OwedAnswers::Waiting& waiting)
{
    switch (ScriptWaits::lastAnswer(
        currentRun(), s_awaitedLine, [] { return g_pythonRunState.load() == RunStopRequested; },
        waiting)) {
    case OwedAnswers::StartWait::Clear:
        return LastAnswer::Came;
    case OwedAnswers::StartWait::Stopped:
        return LastAnswer::Stopped;
    case OwedAnswers::StartWait::Ended:
        linkEnded();
        return LastAnswer::Ended;
    case OwedAnswers::StartWait::TimedOut:
        break;
    }
    return LastAnswer::TimedOut;
}

QString lastAnswerTimedOutText()
{
    return QCoreApplication::translate("PythonCallBack",
        "The arm did not answer the script's last line within %1 s, so whether it carried the "
        "line out is not known.")
        .arg(ScriptWaits::lastAnswerBoundMs() / 1000.0);
}

QString colourNotReadText(const QByteArray& reply, bool portOpen, bool answered)
{
    const QString query = QString::fromLatin1(ColourQuery);
    if (!portOpen)
        return QCoreApplication::translate(
            "PythonCallBack", "The colour sensor was not read: no port is open.");
    // The refusal that stands in for the query's "ok".
    const QStringList lines = QString::fromUtf8(reply).split(QLatin1Char('\n'));
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QString answer = it->trimmed();
        if (OwedAnswers::isRefusal(answer))
            return QCoreApplication::translate("PythonCallBack",
                "The colour sensor was not read: the device refused \"%1\" and answered "
                "\"%2\".")
                .arg(query, answer);
    }
    const QByteArray said = reply.trimmed();
    if (said == "timeout")
        return QCoreApplication::translate("PythonCallBack",
            "The colour sensor was not read: the device did not answer \"%1\" within %2 s.")
            .arg(query)
            .arg(ColourTimeoutMs / 1000.0);
    // Answered, but by no reading: refused (its words not in the reply) or dropped by a stop.
    if (answered && said != QSerial::NotSentReply)
        return QCoreApplication::translate("PythonCallBack",
            "The colour sensor was not read: the device did not carry out \"%1\".")
            .arg(query);
    // The link did not write the query: another wait of the link was under way, the write
    // failed, or a stop's hold dropped it.
    return QCoreApplication::translate(
        "PythonCallBack", "The colour sensor was not read: \"%1\" could not be sent.")
        .arg(query);
}

bool registerModule()
{
    return PyImport_AppendInittab("PythonCallBack", PyInit_PythonCallBack) == 0;
}

int colorMatches(int code, const QByteArray& reply)
{
    const int at = reply.indexOf("Color:");
    if (at < 0)
        return 0;
    const QList<QByteArray> parts = reply.mid(at + 6).split(',');
    if (parts.size() < 3)
        return 0;
    // The leading number of each part: the reply may go on after the blue value ("255\r\nok").
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*(\\d+)"));
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        const QRegularExpressionMatch m = leadingNumber.match(QString::fromLatin1(parts[i]));
        rgb[i] = m.hasMatch() ? qBound(0, m.captured(1).left(4).toInt(), 255) : 0;
    }
    const int hue = QColor(rgb[0], rgb[1], rgb[2]).hue(); // -1 when red, green and blue agree
    switch (code) {
    case 1:
        return (hue >= 320 && hue <= 360) || (hue >= 0 && hue <= 60);
    case 2:
        return hue >= 80 && hue <= 180;
    case 3:
        return hue >= 200 && hue <= 300;
    default:
        return 0;
    }
}

QString appendRecord(const RecordFile& record, const QString& line)
{
    return record.appendLine(toGbk(line));
}

} // namespace PythonCallBack
