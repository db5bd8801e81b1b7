#pragma once

#include <QMetaType>
#include <cstdint>

// One joystick reading as the desktop joystick interface fills it: 13 unsigned 32-bit fields,
// 52 bytes. Joy_Thread publishes it; the main window's joystick slot takes it.
struct joyinfoex_tag {
    uint32_t dwSize = 0;
    uint32_t dwFlags = 0;
    uint32_t dwXpos = 0;
    uint32_t dwYpos = 0;
    uint32_t dwZpos = 0;
    uint32_t dwRpos = 0;
    uint32_t dwUpos = 0;
    uint32_t dwVpos = 0;
    uint32_t dwButtons = 0;
    uint32_t dwButtonNumber = 0;
    uint32_t dwPOV = 0;
    uint32_t dwReserved1 = 0;
    uint32_t dwReserved2 = 0;
};
using JOYINFOEX = joyinfoex_tag;

static_assert(sizeof(joyinfoex_tag) == 52, "the joystick interface fills 52 bytes");

Q_DECLARE_METATYPE(joyinfoex_tag)
