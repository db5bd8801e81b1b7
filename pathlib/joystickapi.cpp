/*
 * Keeps one table of joystick entry points, filled by name from a provider, and makes its calls
 * through that table. An entry point that was not found stays null and is tested before use, so
 * without a joystick library the probe does nothing and a read answers false.
 */
#include "pathlib/joystickapi.h"

#include <QMutex>

namespace {
LinuxJoystickProvider g_defaultProvider;

template <typename F> void resolveInto(JoystickProvider& provider, const char* name, F& slot)
{
    // The cast is unchecked: the name passed in must belong to a function with the slot's
    // signature.
    slot = reinterpret_cast<F>(provider.resolve(name));
}

JoystickFunctions lookUp(JoystickProvider& provider)
{
    JoystickFunctions f;
    resolveInto(provider, "joySetCapture", f.joySetCapture);
    resolveInto(provider, "joyReleaseCapture", f.joyReleaseCapture);
    resolveInto(provider, "joyGetPosEx", f.joyGetPosEx);
    resolveInto(provider, "joyGetPos", f.joyGetPos);
    resolveInto(provider, "joyGetThreshold", f.joyGetThreshold);
    resolveInto(provider, "joyGetDevCapsW", f.joyGetDevCapsW);
    resolveInto(provider, "joyGetNumDevs", f.joyGetNumDevs);
    return f;
}

// Filled before main, after the default provider above is built.
JoystickFunctions g_functions = lookUp(g_defaultProvider);

QMutex g_readMutex;
joyinfoex_tag g_reading; // the interface fills a record it is handed; one serves every read
}

JoystickProvider::~JoystickProvider() = default;

QFunctionPointer LinuxJoystickProvider::resolve(const char*)
{
    return nullptr;
}

const JoystickFunctions& joystickFunctions()
{
    return g_functions;
}

void setJoystickProvider(JoystickProvider* provider)
{
    // The whole table is replaced, so a name the new provider lacks becomes null instead of
    // keeping the old pointer.
    g_functions = lookUp(provider ? *provider : g_defaultProvider);
}

void probeJoystick()
{
    constexpr quint32 CapsSize = 728;
    unsigned char caps[CapsSize] = {};
    if (g_functions.joyGetDevCapsW)
        g_functions.joyGetDevCapsW(0, caps, CapsSize);
}

std::pair<joyinfoex_tag, bool> readJoystick()
{
    // Held until the shared record has been copied into the result. Size and flags are set anew
    // before each call, since the call is handed the same record that earlier reads have filled.
    QMutexLocker lock(&g_readMutex);
    g_reading.dwSize = sizeof(joyinfoex_tag);
    g_reading.dwFlags = JoyReturnAll;
    const bool ok = g_functions.joyGetPosEx && g_functions.joyGetPosEx(0, &g_reading) == 0;
    return { g_reading, ok };
}
