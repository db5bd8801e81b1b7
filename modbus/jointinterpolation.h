#pragma once

#include <QVector>

#include <array>

using JointPose = std::array<float, 6>;

// The register writes of one joint move: every joint starts and finishes together, each covering
// its own distance in equal parts; the last pose is the target, written without a pause.
struct JointMovePlan {
    QVector<JointPose> poses;
    unsigned pauseMs = 0; // between the intermediate poses
};

// Longest intermediate walk; a larger or non-finite move goes to its target in one write, so
// that values a client wrote into the joint registers cannot stall the worker.
constexpr int MaxIntermediatePoses = 3600;

// speed in degrees per second (0: no pauses), step in degrees per write (below 1 counts 1).
JointMovePlan planJointMove(
    const JointPose& current, const JointPose& target, unsigned speed, unsigned step);
