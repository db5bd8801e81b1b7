#pragma once

#include "pathlib/joyinfoex.h"

#include <QtGlobal>

#include <utility>

// The desktop joystick entry points, looked up by name during static initialisation through a
// provider. On Linux the default provider has no system library to load and resolves nothing,
// so every entry point stays empty; tests install a provider of their own.
class JoystickProvider
{
public:
    virtual ~JoystickProvider();
    // The entry point of that name, or null.
    virtual QFunctionPointer resolve(const char* name) = 0;
};

class LinuxJoystickProvider : public JoystickProvider
{
public:
    QFunctionPointer resolve(const char* name) override;
};

// Request bits of dwFlags.
enum JoystickRequest : quint32 {
    JoyReturnX = 0x01,
    JoyReturnY = 0x02,
    JoyReturnZ = 0x04,
    JoyReturnR = 0x08,
    JoyReturnU = 0x10,
    JoyReturnV = 0x20,
    JoyReturnPov = 0x40,
    JoyReturnButtons = 0x80,
    JoyReturnAll = 0xFF,
};

// The seven slots, in look-up order. Only joyGetDevCapsW and joyGetPosEx are called; each
// answers 0 for success.
struct JoystickFunctions {
    using SetCapture = quint32 (*)(void* window, quint32 joystick, quint32 period, int changed);
    using ReleaseCapture = quint32 (*)(quint32 joystick);
    using GetPosEx = quint32 (*)(quint32 joystick, joyinfoex_tag* info);
    using GetPos = quint32 (*)(quint32 joystick, void* info);
    using GetThreshold = quint32 (*)(quint32 joystick, quint32* threshold);
    using GetDevCapsW = quint32 (*)(quintptr joystick, void* caps, quint32 size);
    using GetNumDevs = quint32 (*)();

    SetCapture joySetCapture = nullptr;
    ReleaseCapture joyReleaseCapture = nullptr;
    GetPosEx joyGetPosEx = nullptr;
    GetPos joyGetPos = nullptr;
    GetThreshold joyGetThreshold = nullptr;
    GetDevCapsW joyGetDevCapsW = nullptr;
    GetNumDevs joyGetNumDevs = nullptr;
};

const JoystickFunctions& joystickFunctions();
// Makes the provider (not owned) the source of the entry points and repeats the look-up; null
// goes back to the default provider. Not while a poller runs.
void setJoystickProvider(JoystickProvider* provider);

// Asks for joystick 0's capabilities (a 728-byte record); the answer is not used.
void probeJoystick();
// Reads joystick 0 with every axis, the hat and the buttons requested; ok when the entry point
// exists and answered 0.
std::pair<joyinfoex_tag, bool> readJoystick();
