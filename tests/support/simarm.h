#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include "geometry/dhparam.h"
#include "tests/support/simdevice.h"

// The motion of a simulated arm, so that a person without an arm sees it move: joint moves
// ("M21 G90 G00 X.. Y.. Z.. A.. B.. C.. F.."), Cartesian moves ("M20 ..."), relative moves
// (G91), homing ("$h"), the end tool ("M3 S..") and the slide rail (D). The other form of the
// pose follows through the arm's kinematics. Moves take their time from distance and feed; the
// caller passes the time in ms of a steady clock, so a test steps through a move at once.
class SimArm {
public:
    // Reads the link table (Base.xml) and the joint limits (Angle.xml) of a machine folder;
    // axes is 6, 4 or 3.
    bool load(const QString& machineDir, int axes);
    QString errorString() const { return m_error; }
    // The machine folder of the shipped files for a model, and its axis count (0: no arm).
    static QString shippedMachineDir(SimDevice::Model model, int* axes);

    // The answer to one received line; false when the line is not one the arm moves on.
    bool handle(const QByteArray& line, qint64 nowMs, SimReply* answer);
    SimStatus status(qint64 nowMs) const;

    static constexpr int HomingMs = 1500;

private:
    struct Pose {
        double joints[7] = { 0, 0, 0, 0, 0, 0, 0 }; // J1..J6, then the slide rail
    };
    Pose current(qint64 nowMs) const;
    // x, y, z, rx, ry, rz of the joints.
    void forward(const double joints[6], double cartesian[6]) const;
    // Joints for a Cartesian target; false when it lies outside the workspace or the limits.
    bool inverse(const double cartesian[6], double joints[6]) const;
    void startMove(const Pose& target, double distance, qint64 nowMs);
    bool withinLimits(const double joints[6]) const;
    // Upper arm and forearm of the three- and four-axis arms.
    void armLengths(double* upper, double* fore) const;

    int m_axes = 6;
    QVector<DhParam> m_table;
    double m_min[6] = { 0, 0, 0, 0, 0, 0 };
    double m_max[6] = { 0, 0, 0, 0, 0, 0 };
    QString m_error;

    Pose m_from;
    Pose m_to;
    qint64 m_startMs = 0;
    qint64 m_durationMs = 0;
    bool m_homing = false;
    int m_mode = 0; // 0 joint, 1 Cartesian
    bool m_relative = false; // G91
    double m_feed = 2000;
    int m_io[2] = { 0, 0 };
};
