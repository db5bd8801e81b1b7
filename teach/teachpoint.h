#pragma once

#include <QString>
#include <QStringList>

// One point of the teaching table: move kind, name, pose, speed, pause, trigger and accessory.
struct TeachPoint {
    int motion = 0; // 0 MOVJ, 1 MOVL, 2 JUMP
    QString name;
    // 0 to 5 the axis values (joints or X Y Z RX RY RZ), 6 the speed, 7 the pause in seconds.
    float values[8] = { 0, 0, 0, 0, 0, 0, 0, 0 };
    QString trigger; // as the trigger selector shows it; the translated "None" for none
    QString triggerValue;
    uint mode = 0; // 0 joint, 1 coordinate
    QString accessory; // as shown: "None", "Slider" or "Conveyor"
    QStringList accessoryValues; // move kind, move value, speed

    TeachPoint() { reset(); }

    // Clears everything but the name.
    void reset()
    {
        motion = 0;
        for (float& v : values)
            v = 0.0f;
        trigger.clear();
        triggerValue.clear();
        mode = 0;
        accessory.clear();
        accessoryValues.clear();
    }
};
