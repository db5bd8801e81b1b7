// Python.h first: it must not see Qt's "slots" macro.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "scripting/pythonlock.h"

#include "core/qserial.h"
#include "scripting/c2pythoninterface.h"
#include "scripting/pythoncallback.h"

namespace {
// Sends one line to the device and returns 0 to the script, or raises RuntimeError with the
// refusal text. The text pointer belongs to the string in args, which the caller keeps alive
// during the send.
PyObject* sendMessage(PyObject*, PyObject* args)
{
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text))
        return nullptr;
    bool sent = false;
    // Sending may block, so other Python threads can run meanwhile. The lambda must touch no
    // Python object; the exception is set after it, with the lock held again.
    withoutInterpreterLock([&] { sent = g_C2PythonInterface.sendLine(text); });
    if (!sent) {
        PyErr_SetString(PyExc_RuntimeError, g_C2PythonInterface.refusalText().toUtf8().constData());
        return nullptr;
    }
    return PyLong_FromLong(0);
}

// A device call that could not be carried out ends the run, saying why; the script gets the
// error.
PyObject* failCall(const QString& why)
{
    // The run is told first, then the exception is set. The null result lets a caller return this
    // call directly.
    g_C2PythonInterface.callFailed(why);
    PyErr_SetString(PyExc_RuntimeError, why.toUtf8().constData());
    return nullptr;
}

// The colour sensor's query goes as the run's next line and waits for its own reply.
PyObject* getColorSensor(PyObject*, PyObject* args)
{
    int code = 0;
    if (!PyArg_ParseTuple(args, "i", &code))
        return nullptr;
    QByteArray reply;
    auto result = C2PythonInterface::ReadResult::RunOver;
    withoutInterpreterLock([&] {
        result = g_C2PythonInterface.sendAndRead(QString::fromLatin1(PythonCallBack::ColourQuery),
            PythonCallBack::ColourTimeoutMs, "Color:", &reply);
    });
    // A run that is over raises its refusal text without callFailed(), since there is no run left
    // to end. Failed leaves the switch and goes through failCall(), which ends the run.
    switch (result) {
    case C2PythonInterface::ReadResult::Read:
        return PyLong_FromLong(PythonCallBack::colorMatches(code, reply));
    case C2PythonInterface::ReadResult::RunOver:
        PyErr_SetString(PyExc_RuntimeError, g_C2PythonInterface.refusalText().toUtf8().constData());
        return nullptr;
    case C2PythonInterface::ReadResult::Failed:
        break;
    }
    // The message is chosen from what did arrive, whether the port is open and whether the last
    // read got an answer.
    return failCall(PythonCallBack::colourNotReadText(
        reply, g_QSerial.isOpen(), g_C2PythonInterface.lastReadAnswered()));
}

PyObject* dof6(PyObject*, PyObject* args)
{
    double v[6] = {};
    // Exactly six numbers are required; integers are converted to double.
    if (!PyArg_ParseTuple(args, "dddddd", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]))
        return nullptr;
    const QVector<double> joints = BlocklyCallBack::dof6(v[0], v[1], v[2], v[3], v[4], v[5]);
    // value() gives 0.0 for an index past the end, so a short or empty result still makes a tuple
    // of six: two joints 10 and 20 become (10, 20, 0, 0, 0, 0).
    return Py_BuildValue("(dddddd)", joints.value(0), joints.value(1), joints.value(2),
        joints.value(3), joints.value(4), joints.value(5));
}

PyObject* log(PyObject*, PyObject* args)
{
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text))
        return nullptr;
    // Unlike sendMessage, this runs with the interpreter lock held.
    g_C2PythonInterface.log(text);
    return PyLong_FromLong(0);
}

// The names on the left are what scripts call. The table must outlive the module, and the null row
// ends it.
PyMethodDef s_methods[] = {
    { "sendMessage", sendMessage, METH_VARARGS, "GCode" },
    { "DOF6", dof6, METH_VARARGS, "DOF6" },
    { "Log", log, METH_VARARGS, "Log" },
    { "getColorSensor", getColorSensor, METH_VARARGS, "getColorSensor" },
    { "setIOADOValue", PythonCallBack::setIOADOValue, METH_VARARGS, "setIOADOValue" },
    { "getIOADIValue", PythonCallBack::getIOADIValue, METH_VARARGS, "getIOADIValue" },
    { "setIOAFOValue", PythonCallBack::setIOAFOValue, METH_VARARGS, "setIOAFOValue" },
    { "getIOAFIValue", PythonCallBack::getIOAFIValue, METH_VARARGS, "getIOAFIValue" },
    { nullptr, nullptr, 0, nullptr },
};

// The -1 says that the module keeps its state in globals, so it does not support sub-interpreters.
PyModuleDef s_module = { PyModuleDef_HEAD_INIT, "BlocklyCallBack", "", -1, s_methods, nullptr,
    nullptr, nullptr, nullptr };

} // namespace

// Called by the interpreter at the first import of the module, not by registerModule(), which just
// hands over its address.
PyMODINIT_FUNC initPythonWrap(void) { return PyModule_Create2(&s_module, 1013); }

namespace BlocklyCallBack {

bool registerModule()
{
    // Must run before Py_Initialize(), which reads the table of built-in modules. False means that
    // the table could not be extended; the name must match the one scripts import.
    return PyImport_AppendInittab("BlocklyCallBack", initPythonWrap) == 0;
}

} // namespace BlocklyCallBack
