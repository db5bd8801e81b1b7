// Products of the geometry value types and the transform of a point.
#include "geometry/cmat34.h"
#include "geometry/cmat4.h"
#include "geometry/cpose.h"
#include "geometry/cquat.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

namespace {
// Must stay a power of two, because the loops wrap their index with & (Count - 1): after 1023
// comes 1024 & 1023 = 0. With another value the mask would skip or repeat entries.
constexpr int Count = 1024; // inputs cycled through, so nothing folds to a constant

std::vector<CQuat> randomQuats()
{
    // Restarting rand() at a fixed seed gives the same sequence on each call, so runs can be
    // compared.
    std::srand(11);
    std::vector<CQuat> v(Count);
    for (CQuat& q : v)
        q.setRandom();
    return v;
}

std::vector<CMat34> randomTransforms()
{
    std::vector<CMat34> v;
    // The translation reuses the quaternion's own components, so no further random draw is needed:
    // x = 0.5 becomes 50.
    for (const CQuat& q : randomQuats())
        v.push_back(CMat34(CPose(q, CVec3(q.x * 100, q.y * 100, q.z * 100))));
    return v;
}

void quaternionProduct(benchmark::State& state)
{
    const std::vector<CQuat> q = randomQuats();
    int i = 0;
    for (auto _ : state) {
        // Each entry is multiplied by its neighbour, the last one by the first. DoNotOptimize
        // keeps the unused product from being dropped.
        benchmark::DoNotOptimize(q[i].multiply(q[(i + 1) & (Count - 1)]));
        i = (i + 1) & (Count - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(quaternionProduct);

void mat4Product(benchmark::State& state)
{
    std::vector<CMat4> m;
    // Converted before the timed loop, from the same transforms that mat34Product uses, so the two
    // figures compare like with like.
    for (const CMat34& t : randomTransforms())
        m.push_back(CMat4(t));
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m[i].multiply(m[(i + 1) & (Count - 1)]));
        i = (i + 1) & (Count - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(mat4Product);

void mat34Product(benchmark::State& state)
{
    const std::vector<CMat34> m = randomTransforms();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m[i].multiply(m[(i + 1) & (Count - 1)]));
        i = (i + 1) & (Count - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(mat34Product);

void pointTransformByMat34(benchmark::State& state)
{
    const std::vector<CMat34> m = randomTransforms();
    CVec3 p(1.0f, 2.0f, 3.0f);
    int i = 0;
    for (auto _ : state) {
        // The result is read back from r, so each pass starts from a fresh copy; the copy is part
        // of the measured time.
        CVec3 r = p;
        r.transformBy(m[i]);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (Count - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(pointTransformByMat34);

void pointTransformByPose(benchmark::State& state)
{
    std::vector<CPose> poses;
    for (const CQuat& q : randomQuats())
        poses.push_back(CPose(q, CVec3(q.x, q.y, q.z)));
    const CVec3 p(1.0f, 2.0f, 3.0f);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(poses[i].transformPoint(p));
        i = (i + 1) & (Count - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(pointTransformByPose);
}

BENCHMARK_MAIN();
