/*
 * Runs a polling loop in its own thread: pause, read, store the record, and on success decode it
 * and emit it. Decoding comes before the signal, so a directly connected receiver finds flags and
 * axes that match the record it is given. A failed read replaces the stored record but leaves the
 * decoded fields alone.
 */
#include "pathlib/joy_thread.h"

#include "pathlib/joystickapi.h"

Joy_Thread::Joy_Thread(QObject* parent)
    : QThread(parent)
{
    // A receiver in another thread gets the reading queued, which needs both names known.
    qRegisterMetaType<joyinfoex_tag>("joyinfoex_tag");
    qRegisterMetaType<JOYINFOEX>("JOYINFOEX");
}

Joy_Thread::~Joy_Thread()
{
    // The loop writes to members of this object, so it must have ended before they are destroyed.
    // The wait can last a whole pause.
    requestInterruption();
    wait();
}

void Joy_Thread::run()
{
    if (!joystickFunctions().joyGetPosEx)
        return;
    probeJoystick();
    while (!isInterruptionRequested()) {
        msleep(PollMs);
        if (isInterruptionRequested())
            break;
        const auto [record, ok] = readJoystick();
        reading = record;
        if (ok) {
            decode();
            emit JoySignal_row(reading);
        }
    }
}

void Joy_Thread::decode()
{
    x = int(reading.dwXpos);
    y = int(reading.dwYpos);
    u = int(reading.dwUpos);
    r = int(reading.dwRpos);
    z = int(reading.dwZpos);

    bool* const buttons[8]
        = { &button1, &button2, &button3, &button4, &button5, &button6, &button7, &button8 };
    for (int i = 0; i < 8; ++i)
        *buttons[i] = (reading.dwButtons >> i) & 1u;

    // The hat angle is in hundredths of a degree, clockwise from up: 13500 is 135 degrees, right
    // and down together.
    switch (reading.dwPOV) {
    case 0: povUp = true; break;
    case 4500: povUp = povRight = true; break;
    case 9000: povRight = true; break;
    case 13500: povRight = povDown = true; break;
    case 18000: povDown = true; break;
    case 22500: povLeft = povDown = true; break;
    case 27000: povLeft = true; break;
    case 31500: povUp = povLeft = true; break;
    default: povUp = povDown = povLeft = povRight = false; break;
    }
}
