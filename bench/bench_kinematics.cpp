// Inverse solutions per second: the closed-form six-axis solver next to KDL's numerical
// Levenberg-Marquardt solver (ChainIkSolverPos_LMA) on the same reachable poses of the shipped
// arm, with their ratio. The solver's own run includes its three log lines per call (formatted
// and handed to the log; the console output is dropped here), as the program runs it; the
// cost of those lines alone is measured as well.
#include "core/applog.h"
#include "geometry/armkinematics.h"
#include "tests/geometry/kdlchain.h"
#include "tests/geometry/kelvarytable.h"

#include <benchmark/benchmark.h>
#include <kdl/chain.hpp>
#include <kdl/chainfksolverpos_recursive.hpp>
#include <kdl/chainiksolverpos_lma.hpp>

#include <QCoreApplication>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {
constexpr double Deg = M_PI / 180.0;

struct Target
{
    KDL::Frame frame;
    double pose[6]; // x, y, z, rx, ry, rz (degrees) for the closed-form solver
};

// Poses reached from random joint angles that the closed-form solver brings back, so both
// solvers face the same solvable set.
const std::vector<Target>& targets()
{
    static const std::vector<Target> list = [] {
        std::vector<Target> out;
        const KDL::Chain chain = kdlChainOf(kelvaryChain());
        KDL::ChainFkSolverPos_recursive fk(chain);
        const double lo[6] = {-180, -90, -230, -150, -250, -180};
        const double hi[6] = {180, 90, 80, 150, 70, 180};
        std::mt19937 random(7);
        while (out.size() < 1000) {
            KDL::JntArray q(6);
            for (int i = 0; i < 6; ++i)
                q(i) = std::uniform_real_distribution<double>(lo[i], hi[i])(random) * Deg;
            Target t;
            fk.JntToCart(q, t.frame);
            double roll, pitch, yaw;
            t.frame.M.GetRPY(roll, pitch, yaw);
            const double pose[6] = {t.frame.p.x(), t.frame.p.y(), t.frame.p.z(), roll / Deg,
                                    pitch / Deg, yaw / Deg};
            std::copy(pose, pose + 6, t.pose);
            ArmKinematics solver;
            solver.setup(kelvaryTable());
            const QVector<double> j = solver.inverse(pose[0], pose[1], pose[2], pose[3], pose[4], pose[5]);
            bool marked = false;
            for (double v : j)
                marked |= std::fabs(v) >= 900.0;
            if (!marked)
                out.push_back(t);
        }
        return out;
    }();
    return list;
}

void closedFormSolver(benchmark::State& state)
{
    const std::vector<Target>& list = targets();
    const QVector<DhParam> table = kelvaryTable();
    size_t i = 0;
    for (auto _ : state) {
        const double* p = list[i].pose;
        // One solver per calculation, as the program builds it.
        ArmKinematics solver;
        solver.setup(table);
        benchmark::DoNotOptimize(solver.inverse(p[0], p[1], p[2], p[3], p[4], p[5]));
        i = (i + 1) % list.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(closedFormSolver);

void closedFormLogLinesOnly(benchmark::State& state)
{
    for (auto _ : state) {
        g_AppLog.logf("===>1 Time use %dus\n\n", 0);
        g_AppLog.logf("\n\n===>2 Time use3 %dus\n\n", 0);
        g_AppLog.logf("%0.4f,%0.4f,%0.4f,%0.4f,%0.4f,%0.4f", 1.0, 2.0, 3.0, 4.0, 5.0, 6.0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(closedFormLogLinesOnly);

void kdlLma(benchmark::State& state)
{
    const std::vector<Target>& list = targets();
    const KDL::Chain chain = kdlChainOf(kelvaryChain());
    KDL::ChainIkSolverPos_LMA solver(chain);
    KDL::JntArray seed(6), out(6);
    for (int k = 0; k < 6; ++k)
        seed(k) = 0.1; // a generic start away from the straight-wrist singularity
    size_t i = 0;
    int64_t solved = 0;
    for (auto _ : state) {
        solved += solver.CartToJnt(seed, list[i].frame, out) >= 0 ? 1 : 0;
        i = (i + 1) % list.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["solved"] = double(solved) / double(state.iterations());
}
BENCHMARK(kdlLma);

// Console output plus the two solve rates and their ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.real_accumulated_time > 0.0)
                rates[run.benchmark_name()] = double(run.iterations) / run.real_accumulated_time;
        }
    }
    std::map<std::string, double> rates;
};

void dropLogConsoleLines(QtMsgType, const QMessageLogContext&, const QString&)
{
}
}

int main(int argc, char** argv)
{
    qInstallMessageHandler(dropLogConsoleLines);
    benchmark::Initialize(&argc, argv);
    targets();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double own = reporter.rates["closedFormSolver"];
    const double kdl = reporter.rates["kdlLma"];
    const double logs = reporter.rates["closedFormLogLinesOnly"];
    if (own > 0.0 && kdl > 0.0) {
        std::printf("\nInverse solutions per second on %zu reachable poses:\n", targets().size());
        std::printf("  ArmKinematics (with its log lines)  %12.0f\n", own);
        std::printf("  KDL ChainIkSolverPos_LMA            %12.0f\n", kdl);
        std::printf("  ratio ArmKinematics / KDL LMA       %12.1f\n", own / kdl);
        if (logs > 0.0)
            std::printf("  (the three log lines alone: %.0f calls per second)\n", logs);
    }
    benchmark::Shutdown();
    return 0;
}
