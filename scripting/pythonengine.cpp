// Python.h first: it must not see Qt's "slots" macro.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "scripting/pythonengine.h"

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

// Whether an interpreter runs, and the interrupt handed to it. Guarded, so that interrupt()
// from the GUI thread never schedules a call into an interpreter that is shutting down.
std::mutex s_lifeLock;
std::condition_variable s_interruptRaised;
bool s_alive = false;
// The interpreter runs its own start-up statements: an interrupt asked meanwhile waits for
// the script, which it must end, instead of ending a start-up statement that swallows it.
std::atomic<bool> s_starting { false };
std::atomic<bool> s_interruptPending { false };
std::string s_interruptText; // the message of the interrupt asked for last, under s_lifeLock

// A call scheduled from a thread that is not the interpreter's main one is run at the script's
// next switch of threads, which a single-threaded loop never makes; so every interrupt wakes
// this helper, which then takes the interpreter lock once and forces that switch. Each
// interrupt asks anew: one helper run per interpreter would reach only the first, and a script
// whose first interrupt was caught (or came while it started) would never see the next ones.
// Under s_lifeLock; the helper lives as long as the interpreter and finalize() joins it (never
// destroyed otherwise: at exit it may still wait for a script that was left running).
std::condition_variable s_nudgeWanted;
std::thread* s_nudge = nullptr;
unsigned s_nudgesAsked = 0;
bool s_nudgeQuit = false;

void nudgeLoop()
{
    std::unique_lock<std::mutex> lock(s_lifeLock);
    unsigned done = 0; // the count starts with the interpreter, this helper with its first ask
    for (;;) {
        s_nudgeWanted.wait(lock, [&] { return s_nudgeQuit || s_nudgesAsked != done; });
        if (s_nudgeQuit)
            return;
        done = s_nudgesAsked;
        // Asked after the call was scheduled: the script's thread gives the lock up once
        // after it, and looks at its scheduled calls as it takes it back.
        lock.unlock();
        const PyGILState_STATE gil = PyGILState_Ensure();
        PyGILState_Release(gil);
        lock.lock();
    }
}

// Shown on the page as the run's error when the interpreter did not start.
const char kNotRunning[]
    = QT_TRANSLATE_NOOP("PythonEngine", "Python The running environment is not initialized!");

void setInterruptError()
{
    std::string text;
    {
        std::lock_guard<std::mutex> lock(s_lifeLock);
        text = s_interruptText;
    }
    if (text.empty())
        PyErr_SetNone(PyExc_KeyboardInterrupt);
    else
        PyErr_SetString(PyExc_KeyboardInterrupt, text.c_str());
}

// Runs between two byte codes on the script's thread; the interrupt is raised once, by this
// call or by a sleep that it woke, whichever comes first.
int raiseInterrupt(void*)
{
    if (s_starting.load())
        return 0; // scheduled again once the interpreter has started
    if (!s_interruptPending.exchange(false))
        return 0;
    setInterruptError();
    return -1;
}

// time.sleep as the script sees it: the interpreter's own sleep does not wake for an interrupt
// while its signal handlers are off, and a script sleeping for minutes must still stop.
PyObject* interruptibleSleep(PyObject*, PyObject* arg)
{
    const double seconds = PyFloat_AsDouble(arg);
    if (seconds == -1.0 && PyErr_Occurred())
        return nullptr;
    if (std::isnan(seconds)) {
        PyErr_SetString(PyExc_ValueError, "Invalid value NaN (not a number)");
        return nullptr;
    }
    if (seconds < 0) {
        PyErr_SetString(PyExc_ValueError, "sleep length must be non-negative");
        return nullptr;
    }
    // A year is as good as forever and keeps the deadline arithmetic in range.
    const auto span = std::chrono::duration<double>(std::min(seconds, 365.0 * 24 * 3600));
    const auto deadline = std::chrono::steady_clock::now()
        + std::chrono::duration_cast<std::chrono::steady_clock::duration>(span);
    bool interrupted = false;
    Py_BEGIN_ALLOW_THREADS
    {
        std::unique_lock<std::mutex> lock(s_lifeLock);
        s_interruptRaised.wait_until(lock, deadline, [] { return s_interruptPending.load(); });
        interrupted = s_interruptPending.exchange(false);
    }
    Py_END_ALLOW_THREADS if (interrupted)
    {
        setInterruptError();
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyMethodDef s_sleepDef = { "sleep", interruptibleSleep, METH_O,
    "sleep(seconds)\n\nDelay execution for a given number of seconds; ends early when the run "
    "is stopped." };

void installInterruptibleSleep()
{
    PyObject* time = PyImport_ImportModule("time");
    PyObject* sleep = PyCFunction_New(&s_sleepDef, nullptr);
    if (!time || !sleep || PyObject_SetAttrString(time, "sleep", sleep) < 0)
        PyErr_Clear();
    Py_XDECREF(sleep);
    Py_XDECREF(time);
}

QString fromPython(PyObject* text)
{
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(text, &size);
    if (!utf8) {
        PyErr_Clear();
        return QString();
    }
    return QString::fromUtf8(utf8, int(size));
}

// The traceback module's rendering of an exception, as the interpreter prints it.
QString formatTraceback(PyObject* type, PyObject* value, PyObject* traceback)
{
    QString text;
    PyObject* module = PyImport_ImportModule("traceback");
    PyObject* lines = module
        ? PyObject_CallMethod(module, "format_exception", "OOO", type, value, traceback)
        : nullptr;
    if (lines && PyList_Check(lines)) {
        for (Py_ssize_t i = 0; i < PyList_Size(lines); ++i) {
            PyObject* line = PyList_GetItem(lines, i);
            if (!line || !PyUnicode_Check(line))
                break;
            text += fromPython(line);
        }
    }
    PyErr_Clear();
    Py_XDECREF(lines);
    Py_XDECREF(module);
    return text;
}

} // namespace

PythonEngine::PythonEngine() { std::memset(m_error, 0, sizeof m_error); }

PythonEngine::~PythonEngine() = default;

void PythonEngine::setError(const QByteArray& text)
{
    const int length = std::min(int(text.size()), ErrorBufferSize - 1);
    std::memcpy(m_error, text.constData(), size_t(length));
    m_error[length] = '\0';
}

bool PythonEngine::init(const QByteArray& home)
{
    PyConfig config;
    PyConfig_InitPythonConfig(&config);
    // The program owns the process's signals; bytecode files would let a rewritten temprun.py
    // of the same size and second run stale.
    config.install_signal_handlers = 0;
    config.write_bytecode = 0;
    PyStatus status = PyStatus_Ok();
    if (!home.isEmpty()) {
        // Decoded here, not by the interpreter, so that a non-ASCII folder does not depend on
        // the process locale.
        const std::wstring wide = QString::fromUtf8(home).toStdWString();
        status = PyConfig_SetString(&config, &config.home, wide.c_str());
    }
    if (!PyStatus_Exception(status))
        status = Py_InitializeFromConfig(&config);
    PyConfig_Clear(&config);
    if (PyStatus_Exception(status) || !Py_IsInitialized()) {
        if (status.err_msg)
            qDebug("python start failed: %s", status.err_msg);
        setError("Py_Initialize failed");
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(s_lifeLock);
        s_alive = true;
        s_starting = true;
        s_interruptPending = false;
        s_nudgesAsked = 0;
        s_nudgeQuit = false;
    }
    installInterruptibleSleep();
    PyRun_SimpleString("import os");
    PyRun_SimpleString("import sys");
    PyRun_SimpleString("print(sys.path)");
    {
        std::lock_guard<std::mutex> lock(s_lifeLock);
        s_starting = false;
        // A stop asked while the interpreter started ends the script at its first byte code;
        // scheduled from this, the interpreter's main thread, it needs no helper.
        if (s_interruptPending.load())
            Py_AddPendingCall(raiseInterrupt, nullptr);
    }
    return true;
}

void PythonEngine::addPath(const QString& dir)
{
    if (!Py_IsInitialized())
        return;
    const PyGILState_STATE gil = PyGILState_Ensure();
    // The list itself, not a statement built from the text: a folder name is never source.
    PyObject* path = PySys_GetObject("path");
    const QByteArray utf8 = dir.toUtf8();
    PyObject* entry = PyUnicode_FromStringAndSize(utf8.constData(), utf8.size());
    if (!path || !PyList_Check(path) || !entry || PyList_Append(path, entry) < 0)
        PyErr_Clear();
    Py_XDECREF(entry);
    PyGILState_Release(gil);
}

bool PythonEngine::loadModule(const QString& name, bool reload)
{
    if (!Py_IsInitialized())
        return false;
    const std::string key = name.toStdString();
    const auto known = m_modules.find(key);
    const PyGILState_STATE gil = PyGILState_Ensure();
    if (known != m_modules.end() && reload) {
        PyObject* again = PyImport_ReloadModule(known->second);
        Py_XDECREF(again);
        PyGILState_Release(gil);
        return again != nullptr;
    }
    PyObject* module = PyImport_ImportModule(key.c_str());
    if (!module) {
        PyGILState_Release(gil);
        return false;
    }
    if (!m_modules.emplace(key, module).second)
        Py_DECREF(module);
    PyGILState_Release(gil);
    return true;
}

QString PythonEngine::lastError()
{
    if (!Py_IsInitialized())
        return QCoreApplication::translate("PythonEngine", kNotRunning);
    if (!PyErr_Occurred())
        return QString::fromUtf8(m_error);
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    QString text;
    if (type && value) {
        PyErr_NormalizeException(&type, &value, &traceback);
        PyObject* str = value ? PyObject_Str(value) : nullptr;
        if (str)
            text = fromPython(str);
        else
            PyErr_Clear();
        Py_XDECREF(str);
        if (text.isEmpty() && traceback)
            text = formatTraceback(type, value, traceback);
    }
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    return text;
}

void PythonEngine::finalize()
{
    if (!Py_IsInitialized())
        return;
    std::thread* nudge = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_lifeLock);
        s_alive = false;
        s_starting = false;
        s_interruptPending = false;
        s_nudgeQuit = true;
        std::swap(nudge, s_nudge);
    }
    s_nudgeWanted.notify_all();
    if (nudge) {
        // It may wait for the interpreter lock, which this thread holds.
        Py_BEGIN_ALLOW_THREADS nudge->join();
        Py_END_ALLOW_THREADS delete nudge;
    }
    PyGILState_Ensure(); // shutting down ends the lock; it is not released
    m_modules.clear();
    Py_FinalizeEx();
}

bool PythonEngine::callFunction(const QString& module, const QString& function)
{
    if (!Py_IsInitialized())
        return false;
    const PyGILState_STATE gil = PyGILState_Ensure();
    const auto known = m_modules.find(module.toStdString());
    bool ok = false;
    if (known == m_modules.end()) {
        setError("can't load script " + module.toUtf8());
    } else if (PyObject* dict = PyModule_GetDict(known->second); !dict) {
        setError("can't load script dictionary");
    } else {
        PyObject* fn = PyDict_GetItemString(dict, function.toUtf8().constData());
        if (!fn || !PyCallable_Check(fn)) {
            setError("can't find function " + function.toUtf8());
        } else {
            PyObject* result = PyObject_CallNoArgs(fn);
            ok = result != nullptr;
            Py_XDECREF(result);
        }
    }
    PyGILState_Release(gil);
    return ok;
}

bool PythonEngine::runString(const QString& source)
{
    if (!Py_IsInitialized())
        return false;
    const PyGILState_STATE gil = PyGILState_Ensure();
    const bool ok = PyRun_SimpleString(source.toUtf8().constData()) == 0;
    PyGILState_Release(gil);
    return ok;
}

int PythonEngine::interrupt(const char* text)
{
    std::lock_guard<std::mutex> lock(s_lifeLock);
    if (!s_alive)
        return -1;
    s_interruptText = text ? text : "";
    s_interruptPending = true;
    s_interruptRaised.notify_all();
    // A full queue of scheduled calls still holds one that raises this interrupt.
    const int scheduled = Py_AddPendingCall(raiseInterrupt, nullptr);
    if (!s_nudge)
        s_nudge = new std::thread(nudgeLoop);
    ++s_nudgesAsked;
    s_nudgeWanted.notify_all();
    return scheduled;
}
