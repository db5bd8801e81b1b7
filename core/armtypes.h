#pragma once

#include <QString>

// What the arm is waiting for; the reply handling and the drawing stream step through these.
enum ArmState {
    ArmIdle = 0,
    ArmCommandSent = 1, // a homing line awaits "ok"
    ArmRunning = 2, // an idle status report ends the run
    ArmMoveSent = 3, // a drawing move awaits "ok" or any status report
};

enum ArmRunMode {
    ArmJointMode = 0,
    ArmCartesianMode = 1,
};

// The move kind of one drawing point; 1 and 3 use the pen-up template, 2 and 4 the pen-down one.
enum PenMoveKind {
    PenLift = 1,
    PenDown = 2,
    PenUpTravel = 3,
    PenDownDraw = 4,
};

// One point of a drawing run. Source coordinates are those read from a G-code line; target
// coordinates are what is handed to the arm.
struct DrawPoint {
    QString qstrLine;
    QString qstrG;
    float x = 0;
    float y = 0;
    float z = 0;
    float targetX = 0;
    float targetY = 0;
    float targetZ = 0;
    float feed = 0;
    int kind = 0;

    DrawPoint() = default;
    DrawPoint(float px, float py, float pz, int moveKind)
        : x(px)
        , y(py)
        , z(pz)
        , targetX(px)
        , targetY(py)
        , targetZ(pz)
        , kind(moveKind)
    {
    }
};
