// Cross-check of the six-axis solver against an independent kinematics library (KDL): random
// joint angles within the limits give a reachable target through KDL's forward kinematics; the
// solver's joints, run through KDL again, must reach the same pose.
//
// The solver returns one configuration per pose: joint 1 facing the wrist centre, the elbow
// branch "D - phi" and the wrist with joint 5 at or above 0 before its offset. A sample taken in
// another configuration (arm reaching back over its base, the other elbow, the wrist turned over)
// is the same pose reached another way; the solver's own configuration for it may put a joint
// beyond its limits, and then that slot carries the marker. Every pose that does not come back
// must be such a case; a sample in the solver's own configuration must always come back.
//
// Poses whose wrist centre lies between the base axis and the shoulder joint need the shoulder
// distance counted negative; with an unsigned distance they came back up to 57 mm off.
//
// Last run (seed 20261214, 10000 poses): 8039 returned, largest error 9.1e-6 mm and 5e-14 in
// the rotation matrix. The 1961 others were all sampled in another configuration: 1209 with the
// arm reaching back over its base, 351 with the other elbow (216 of them also with the wrist
// turned over), 401 with only the wrist turned over. Each time the solver's configuration of
// that pose put a joint beyond its limits, most often joint 4, whose +-150 degrees cannot take
// the half turn that turning the wrist over needs.

#include "geometry/armkinematics.h"
#include "kdlchain.h"
#include "kelvarytable.h"
#include "tests/support/tempappdir.h"

#include <QtTest>
#include <kdl/chain.hpp>
#include <kdl/chainfksolverpos_recursive.hpp>
#include <kdl/frames.hpp>
#include <kdl/jntarray.hpp>

#include <cmath>
#include <map>
#include <random>

namespace {
constexpr double Deg = M_PI / 180.0;

double wrapDegrees(double a)
{
    while (a > 180.0)
        a -= 360.0;
    while (a < -180.0)
        a += 360.0;
    return a;
}

void dropDebugLines(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // The solver writes three log lines per call; keep the test output readable.
    if (type != QtDebugMsg)
        fprintf(stderr, "%s\n", qPrintable(text));
}
}

class TestArmKinematicsKdl : public QObject
{
    Q_OBJECT

private slots:
    void randomReachablePosesComeBack();
};

void TestArmKinematicsKdl::randomReachablePosesComeBack()
{
    TempAppDir app;
    const QtMessageHandler previous = qInstallMessageHandler(dropDebugLines);

    const QVector<DhParam> table = kelvaryTable();
    const KDL::Chain chain = kdlChainOf(kelvaryChain());
    QCOMPARE(int(chain.getNrOfJoints()), 6);
    KDL::ChainFkSolverPos_recursive fk(chain);
    const double phi = std::atan2(double(table[3].d), double(table[3].a)) / Deg;

    // Joint limits in result slots (joint 2 carries +90, joint 5 -90).
    const double lo[6] = {-180, -90, -230, -150, -250, -180};
    const double hi[6] = {180, 90, 80, 150, 70, 180};
    std::mt19937 random(20261214);

    const int total = 10000;
    int returned = 0;
    double worstPosition = 0.0, worstRotation = 0.0;
    std::map<QString, int> reasons;
    QStringList unexplained;

    for (int n = 0; n < total; ++n) {
        KDL::JntArray q(6);
        double sample[6];
        for (int i = 0; i < 6; ++i) {
            sample[i] = std::uniform_real_distribution<double>(lo[i], hi[i])(random);
            q(i) = sample[i] * Deg;
        }
        KDL::Frame target, wrist;
        fk.JntToCart(q, target);
        fk.JntToCart(q, wrist, 8); // frame of joint 4: the wrist centre
        double roll, pitch, yaw;
        target.M.GetRPY(roll, pitch, yaw); // R = Rz(yaw) * Ry(pitch) * Rx(roll)

        ArmKinematics solver;
        solver.setup(table);
        const QVector<double> j = solver.inverse(target.p.x(), target.p.y(), target.p.z(),
                                                 roll / Deg, pitch / Deg, yaw / Deg);

        QStringList marked;
        const double markers[6] = {1000, 1090, 1000, 1000, 910, 1000};
        for (int i = 0; i < 6; ++i)
            if (j[i] == markers[i])
                marked << QString("joint %1").arg(i + 1);

        double positionError = 0.0, rotationError = 0.0;
        if (marked.isEmpty()) {
            KDL::JntArray solved(6);
            for (int i = 0; i < 6; ++i)
                solved(i) = j[i] * Deg;
            KDL::Frame reached;
            fk.JntToCart(solved, reached);
            positionError = (reached.p - target.p).Norm();
            // Largest difference of the rotation matrices: about the angle for small errors,
            // and finer than an arc cosine near 0.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    rotationError = std::max(rotationError, std::fabs(reached.M(r, c) - target.M(r, c)));
        }
        const bool back = std::fabs(wrapDegrees(sample[0] - std::atan2(wrist.p.y(), wrist.p.x()) / Deg)) > 90.0;
        const bool otherElbow = sample[2] < -phi;
        const bool wristOver = sample[4] + 90.0 < 0.0;
        const bool ok = marked.isEmpty() && positionError < 1e-3 && rotationError < 1e-5;
        if (ok) {
            ++returned;
            worstPosition = std::max(worstPosition, positionError);
            worstRotation = std::max(worstRotation, rotationError);
            continue;
        }
        QStringList config;
        if (back)
            config << "reaching back";
        if (otherElbow)
            config << "other elbow";
        if (wristOver)
            config << "wrist turned over";
        const QString why = (config.isEmpty() ? QString("solver's own configuration") : config.join(" + "))
            + " -> " + (marked.isEmpty() ? QString("pose differs") : marked.join(", ") + " beyond limits");
        ++reasons[why];
        if (config.isEmpty() || !marked.size()) {
            QString joints;
            for (int i = 0; i < 6; ++i)
                joints += QString::number(sample[i], 'f', 3) + " ";
            unexplained << QString("sample [%1] solved %2 %3 position error %4 rotation error %5")
                               .arg(joints.trimmed())
                               .arg(QString::number(j[0], 'f', 3))
                               .arg(why)
                               .arg(positionError)
                               .arg(rotationError);
        }
    }
    qInstallMessageHandler(previous);

    qInfo("solve rate %d/%d (%.1f %%); largest error of returned poses: position %.3g mm, rotation %.3g rad",
          returned, total, 100.0 * returned / total, worstPosition, worstRotation);
    for (const auto& reason : reasons)
        qInfo("not returned: %5d  %s", reason.second, qPrintable(reason.first));
    QVERIFY2(unexplained.isEmpty(), qPrintable(unexplained.mid(0, 10).join("\n")));
    QVERIFY(returned > 0);
}

QTEST_MAIN(TestArmKinematicsKdl)
#include "tst_armkinematicskdl.moc"
