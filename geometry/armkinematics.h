#pragma once

#include "geometry/cmat34.h"
#include "geometry/dhparam.h"

#include <QList>
#include <QVector>

// Closed-form inverse kinematics of the six-axis arm: a vertical first joint with a shoulder
// offset, shoulder and elbow in one vertical plane, and a spherical wrist. Only six lengths
// of the link table are used; the axis directions are built into the formulas. Works in
// double precision, degrees in and out. Build one solver per calculation.
class ArmKinematics
{
public:
    static constexpr double OutOfLimit = 1000.0;

    ArmKinematics();
    ~ArmKinematics();

    // Copies the lengths from a link table of exactly six rows; any other table leaves the
    // solver as it was.
    void setup(const DhParam* rows, int count);
    void setup(const QVector<DhParam>& table);
    void setup(const QList<DhParam>& table);
    // For an arm object offering dhParams(); a null arm leaves the solver as it was.
    template <typename Arm>
    void setup(const Arm* arm)
    {
        if (arm)
            setup(arm->dhParams());
    }

    // Target position in link-table units and orientation R = Rz(rz)*Ry(ry)*Rx(rx) in
    // degrees. Returns joints 1 to 6 in degrees, with OutOfLimit for an angle outside its
    // limits; the joint-2 slot adds +90 and the joint-5 slot -90 to what it holds, marker
    // included (1090 and 910).
    QVector<double> inverse(double x, double y, double z, double rx, double ry, double rz);

    // The angle in degrees, or OutOfLimit outside [minimum, maximum] (bounds inside).
    double limitToDegrees(double angle, double maximum, double minimum) const;
    double shoulderAngleA(double g) const;
    double shoulderAngleB(double g) const;

private:
    void trace(const char* format, ...) __attribute__((format(printf, 2, 3)));

    char m_trace[504] = {};
    double m_s = 0.0;     // wrist centre height above the shoulder joint
    double m_r = 0.0;     // horizontal distance from shoulder joint to wrist centre
    double m_L = 0.0;     // elbow to wrist centre
    double m_phi = 0.0;   // angle of that segment
    double m_beta = 0.0;  // elevation of the wrist centre seen from the shoulder
    double m_beta2 = 0.0; // complementary elevation
    float m_a2sq = 0.0f, m_a3sq = 0.0f, m_d4sq = 0.0f;
    float m_d1 = 0.0f, m_a1 = 0.0f, m_a2 = 0.0f, m_a3 = 0.0f, m_d4 = 0.0f, m_d6 = 0.0f;
};

// Square n x n row-major double matrices.
void transposeSquare(double* target, const double* source, int n);
void multiplySquare(double* target, const double* a, const double* b, int n);

// Chained link transforms (rotate alpha about x, move a along x, rotate theta about z, move d
// along z) for six joint angles in degrees: the pose of the last link frame. A table with
// fewer than six rows gives the identity.
CMat34 forwardKinematics(const QVector<DhParam>& table, const double joints[6]);
