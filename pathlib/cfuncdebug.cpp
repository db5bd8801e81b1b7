/*
 * Keeps one debug mask for the whole process and tests a scope's bits against it. The test runs in
 * the destructor, so the mask in force when the scope ends decides, not the one at its start.
 */
#include "pathlib/cfuncdebug.h"

#include <QDebug>

namespace {
int g_debugMask = 0;
}

CFuncDebug::CFuncDebug(const std::string& name, int mask)
    : name(name)
    , mask(mask)
{
}

CFuncDebug::~CFuncDebug()
{
    if (matchesDebugMask(mask))
        qDebug().noquote() << QString::fromStdString("<-- " + name);
}

int CFuncDebug::matchesDebugMask(int bits)
{
    return bits & g_debugMask;
}

void CFuncDebug::setDebugMask(int mask)
{
    g_debugMask = mask;
}

int CFuncDebug::getDebugMask()
{
    return g_debugMask;
}
