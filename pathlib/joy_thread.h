#pragma once

#include "pathlib/joyinfoex.h"

#include <QThread>

// Polls joystick 0 every 100 ms and publishes each successful reading. It ends on
// requestInterruption (checked on every pass) and at once when the interface has no
// joyGetPosEx; the destructor requests the end and waits for it. The fields belong to the
// polling thread while it runs.
class Joy_Thread : public QThread
{
    Q_OBJECT

public:
    static constexpr int PollMs = 100;

    explicit Joy_Thread(QObject* parent = nullptr);
    ~Joy_Thread() override;

    // Flags and axes from the stored reading. A listed hat direction sets its flags and leaves
    // the others; any other dwPOV (the centred hat among them) clears all four.
    void decode();

    bool button1 = false, button2 = false, button3 = false, button4 = false;
    bool button5 = false, button6 = false, button7 = false, button8 = false;
    bool povUp = false, povDown = false, povLeft = false, povRight = false;
    int x = 0, y = 0, u = 0, r = 0, z = 0;
    joyinfoex_tag reading;

signals:
    void JoySignal_row(joyinfoex_tag);

protected:
    void run() override;
};
