#pragma once

// The virtual robot's own closed-form six-axis solver with fixed link constants (millimetres).
// It does not read the arm's link table. One configuration (shoulder toward the wrist centre, one
// elbow branch); of the two wrist solutions it keeps the one closest to the previous answer.
struct Ik6Params {
    double toolOffsetX;
    double toolOffsetY;
    double toolOffsetZ;
    double wristToFlange;
    double baseHeight;
    double shoulderOffset;
    double upperArmLength;
    double elbowOffset;
    double forearmLength;
};

// The last joint solution (degrees, joint 1 first); also the previous joints that choose the
// wrist branch. A failed solve leaves it unchanged.
struct Ik6Result {
    double joints[6];
};

extern Ik6Params g_ik6Params;
extern Ik6Result g_ik6Result;

void ik6InitParams(Ik6Params& p);
Ik6Params ik6ParamsConstruct();
void ik6ClearResult(Ik6Result& r);

// x, y, z flange position in mm; a, b, c rotation about x, y, z in degrees.
// True: g_ik6Result holds the joints. False: wrist centre out of reach, g_ik6Result unchanged.
// Works on the shared blocks: callers on different threads must serialise (see ik6Mutex()).
bool ik6Solve(double x, double y, double z, double a, double b, double c);
// The same on explicit blocks; result is read as the previous joints and written on success.
bool ik6Solve(const Ik6Params& params, Ik6Result& result, double x, double y, double z, double a,
    double b, double c);

// Guard for g_ik6Result.
class QMutex;
QMutex& ik6Mutex();

// Small helpers of the solver (row-major n x n).
void ik6Transpose(double* dst, const double* src, int n);
void ik6Multiply(double* dst, const double* left, const double* right, int n);
double ik6RadToDeg(double value, double upper, double lower);
