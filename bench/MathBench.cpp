// Per-frame vector and quaternion work: every moving object normalises, interpolates and rotates
// a few vectors each frame, and every transform builds a TRS matrix when its pose changes.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/math/Vector3.h"

using namespace Engine;

namespace {

// Times single vector, quaternion and matrix operations over batches of 1024 inputs. Two helpers
// fill the batches from seeded generators before the timed loop, so generation costs nothing in
// the results and a seed gives the same inputs on each run. Each result goes through
// DoNotOptimize, without which the compiler could drop the work. The reported time is for a whole
// batch, while the item rate counts single operations: 1000 iterations make 1,024,000 items.
constexpr int kCount = 1024;

// Components lie between -10 and 10, so the lengths vary and the vectors are in general not
// normalised.
std::vector<Vector3> Vectors(std::uint32_t seed) {
    RandomGenerator g(seed);
    std::vector<Vector3> out(kCount);
    for (auto& v : out) v = Vector3(g.Range(-10.0f, 10.0f), g.Range(-10.0f, 10.0f), g.Range(-10.0f, 10.0f));
    return out;
}

std::vector<Quaternion> Rotations(std::uint32_t seed) {
    RandomGenerator g(seed);
    std::vector<Quaternion> out(kCount);
    for (auto& q : out) q = g.rotation();
    return out;
}

void BM_Normalize(benchmark::State& state) {
    const auto vs = Vectors(1);
    for (auto _ : state)
        for (const auto& v : vs) benchmark::DoNotOptimize(v.normalized());
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Normalize);

// The two ends come from different seeds, and 0.3 lies strictly between them, so no call is asked
// for an end point.
void BM_Vector3Lerp(benchmark::State& state) {
    const auto a = Vectors(2);
    const auto b = Vectors(3);
    for (auto _ : state)
        for (int i = 0; i < kCount; ++i) benchmark::DoNotOptimize(Vector3::Lerp(a[i], b[i], 0.3f));
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Vector3Lerp);

void BM_QuaternionSlerp(benchmark::State& state) {
    const auto a = Rotations(4);
    const auto b = Rotations(5);
    for (auto _ : state)
        for (int i = 0; i < kCount; ++i) benchmark::DoNotOptimize(Quaternion::Slerp(a[i], b[i], 0.3f));
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_QuaternionSlerp);

void BM_RotateVector(benchmark::State& state) {
    const auto qs = Rotations(6);
    const auto vs = Vectors(7);
    for (auto _ : state)
        for (int i = 0; i < kCount; ++i) benchmark::DoNotOptimize(qs[i] * vs[i]);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_RotateVector);

// Takes the unnormalised vectors as they are, so any normalising the call does is part of its
// time.
void BM_LookRotation(benchmark::State& state) {
    const auto vs = Vectors(8);
    for (auto _ : state)
        for (const auto& v : vs) benchmark::DoNotOptimize(Quaternion::LookRotation(v));
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_LookRotation);

void BM_EulerReadBack(benchmark::State& state) {
    const auto qs = Rotations(9);
    for (auto _ : state)
        for (const auto& q : qs) benchmark::DoNotOptimize(q.eulerAngles());
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_EulerReadBack);

// Position and rotation vary from item to item; the scale is one throughout.
void BM_TrsMatrix(benchmark::State& state) {
    const auto ps = Vectors(10);
    const auto qs = Rotations(11);
    for (auto _ : state)
        for (int i = 0; i < kCount; ++i)
            benchmark::DoNotOptimize(Matrix4x4::TRS(ps[i], qs[i], Vector3::one()));
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TrsMatrix);

}  // namespace
