// Python.h first: it must not see Qt's "slots" macro.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "scripting/pythonlock.h"

#include "scripting/c2pythoninterface.h"
#include "scripting/pythoncallback.h"

namespace {
PyObject* sendMessage(PyObject*, PyObject* args)
{
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text))
        return nullptr;
    bool sent = false;
    withoutInterpreterLock([&] { sent = g_C2PythonInterface.sendLine(text); });
    if (!sent) {
        PyErr_SetString(PyExc_RuntimeError, g_C2PythonInterface.refusalText().toUtf8().constData());
        return nullptr;
    }
    return PyLong_FromLong(0);
}

PyObject* dof6(PyObject*, PyObject* args)
{
    double v[6] = {};
    if (!PyArg_ParseTuple(args, "dddddd", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]))
        return nullptr;
    const QVector<double> joints = BlocklyCallBack::dof6(v[0], v[1], v[2], v[3], v[4], v[5]);
    return Py_BuildValue("(dddddd)", joints.value(0), joints.value(1), joints.value(2),
        joints.value(3), joints.value(4), joints.value(5));
}

PyObject* log(PyObject*, PyObject* args)
{
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text))
        return nullptr;
    g_C2PythonInterface.log(text);
    return PyLong_FromLong(0);
}

PyMethodDef s_methods[] = {
    { "sendMessage", sendMessage, METH_VARARGS, "GCode" },
    { "DOF6", dof6, METH_VARARGS, "DOF6" },
    { "Log", log, METH_VARARGS, "Log" },
    { "getColorSensor", PythonCallBack::getColorSensor, METH_VARARGS, "getColorSensor" },
    { "setIOADOValue", PythonCallBack::setIOADOValue, METH_VARARGS, "setIOADOValue" },
    { "getIOADIValue", PythonCallBack::getIOADIValue, METH_VARARGS, "getIOADIValue" },
    { "setIOAFOValue", PythonCallBack::setIOAFOValue, METH_VARARGS, "setIOAFOValue" },
    { "getIOAFIValue", PythonCallBack::getIOAFIValue, METH_VARARGS, "getIOAFIValue" },
    { nullptr, nullptr, 0, nullptr },
};

PyModuleDef s_module = { PyModuleDef_HEAD_INIT, "BlocklyCallBack", "", -1, s_methods, nullptr,
    nullptr, nullptr, nullptr };

} // namespace

PyMODINIT_FUNC initPythonWrap(void) { return PyModule_Create2(&s_module, 1013); }

namespace BlocklyCallBack {

bool registerModule()
{
    return PyImport_AppendInittab("BlocklyCallBack", initPythonWrap) == 0;
}

} // namespace BlocklyCallBack
