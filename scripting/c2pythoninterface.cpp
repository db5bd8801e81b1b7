#include "scripting/c2pythoninterface.h"

C2PythonInterface g_C2PythonInterface;

C2PythonInterface::C2PythonInterface()
    : m_runStart(QDateTime::currentDateTime())
    , m_warningTime(m_runStart)
{
}

C2PythonInterface::~C2PythonInterface() = default;

C2PythonInterface* C2PythonInterface::instance() { return &g_C2PythonInterface; }

void C2PythonInterface::OnSerialMessage(int type, QString message)
{
    Q_UNUSED(type)
    Q_UNUSED(message)
}
