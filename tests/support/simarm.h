#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

#include "geometry/dhparam.h"
#include "tests/support/simdevice.h"

// The motion of a simulated arm, as an arm's firmware runs it, so that a person without an arm
// sees it move and a page's stream meets the same pacing as on a real arm. Joint moves
// ("M21 G90 G00 X.. Y.. Z.. A.. B.. C.. F.."), Cartesian moves ("M20 ..."), relative moves
// (G91), dwells ("G4 P<seconds>"), the end tool ("M3 S..") and the slide rail (D) go into a
// planner queue of QueueSize lines and run one after the other; "ok" answers a line when it is
// queued, so a full queue holds the next line's "ok" back until a move ends. Homing ("$h") waits
// for the queue to run out and holds every later line until it is home. The other form of the
// pose follows through the arm's kinematics.
//
// Time is passed in by the caller, in ms of a steady clock, so a test steps through moves at
// once. The caller runs the queue up to the present (advance()) before it hands in a line.
class SimArm {
public:
    // What the planner made of a line.
    enum class Intake {
        NotMine, // not a line the arm moves on: the device answers it from its own table
        Answered, // taken (queued, or acted on): send the answer now
        Held, // the queue is full or the arm is homing: offer the line again later
    };
    // The controls that act at once, ahead of the queued lines.
    enum class Control {
        None, // not a control
        Hold, // "!": the motion holds where it is; the queue stays
        Resume, // "~": the held motion goes on
        Stop, // "%": the arm stops where it is; the queue and the lines not yet taken are dropped
    };

    static constexpr int QueueSize = 16;
    static constexpr int HomingMs = 1500;
    // Units (degrees or millimetres) per minute: the feed before any F word, and the fastest
    // the arm moves whatever a line asks (the top axis rate of the arm's settings), at which a
    // G00 without an F word of its own runs.
    static constexpr double DefaultFeed = 2000;
    static constexpr double MaxFeed = 3000;

    // Reads the link table (Base.xml) and the joint limits (Angle.xml) of a machine folder;
    // axes is 6, 4 or 3. The arm stands idle at its zero pose, in joint mode.
    bool load(const QString& machineDir, int axes);
    QString errorString() const { return m_error; }
    // The machine folder of the shipped files for a model, and its axis count (0: no arm).
    static QString shippedMachineDir(SimDevice::Model model, int* axes);

    static Control controlOf(const QByteArray& line);
    Control control(const QByteArray& line, qint64 nowMs);
    Intake take(const QByteArray& line, qint64 nowMs, SimReply* answer);
    // Runs the queue up to nowMs; answers the lines the arm sends on its own meanwhile (the
    // "ok" at the end of homing).
    QList<QByteArray> advance(qint64 nowMs);
    // When the queue changes next (a move, dwell or homing ends), or -1 when nothing is due
    // (the queue is empty or held).
    qint64 nextChangeMs() const;
    // Lines in the queue, the one under way included.
    int queued() const { return m_queue.size(); }
    SimStatus status(qint64 nowMs) const;

private:
    struct Pose {
        double joints[7] = { 0, 0, 0, 0, 0, 0, 0 }; // J1..J6, then the slide rail
    };
    struct Segment {
        enum Kind { Move, Dwell, Tool, Home } kind = Move;
        Pose to; // the pose at its end
        qint64 durationMs = 0;
        // A Cartesian G01 runs along a straight line from and to these x, y, z, rx, ry, rz;
        // every other move runs its joints evenly.
        bool straight = false;
        double fromCartesian[6] = { 0, 0, 0, 0, 0, 0 };
        double toCartesian[6] = { 0, 0, 0, 0, 0, 0 };
        int io[2] = { 0, 0 }; // the end tool after it
    };

    // The pose a fraction f of the way through a move that starts at from.
    Pose along(const Segment& s, const Pose& from, double f) const;
    // The pose, end tool and state word at nowMs, from the queue as it stands.
    Pose poseAt(qint64 nowMs, int io[2], QByteArray* state) const;
    // Where the queued lines leave the arm: relative and Cartesian words count from there.
    Pose plannedEnd() const;
    const int* plannedIo() const;
    void push(const Segment& segment, qint64 nowMs);
    static qint64 durationOf(double distance, double feed);
    // x, y, z, rx, ry, rz of the joints.
    void forward(const double joints[6], double cartesian[6]) const;
    // Joints for a Cartesian target; false when it lies outside the workspace or the limits.
    bool inverse(const double cartesian[6], double joints[6]) const;
    bool withinLimits(const double joints[6]) const;
    // Upper arm and forearm of the three- and four-axis arms.
    void armLengths(double* upper, double* fore) const;

    int m_axes = 6;
    QVector<DhParam> m_table;
    double m_min[6] = { 0, 0, 0, 0, 0, 0 };
    double m_max[6] = { 0, 0, 0, 0, 0, 0 };
    QString m_error;

    // The planner: the head segment runs since m_headStart (moved on by the time it was
    // held); m_done is the pose it started from, the end of everything already run.
    QList<Segment> m_queue;
    Pose m_done;
    int m_doneIo[2] = { 0, 0 };
    qint64 m_headStart = 0;
    bool m_held = false;
    qint64 m_heldAt = 0;

    // The line parser's modal state, which runs ahead of the motion.
    int m_mode = 0; // 0 joint, 1 Cartesian
    bool m_relative = false; // G91
    bool m_straight = false; // G01 (else G00 or G05)
    double m_feed = DefaultFeed;
};
