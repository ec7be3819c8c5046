// Frame cost of many running tweens, per tween (target: under 50 ns in Release).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/time/EngineReset.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace {

using namespace Engine::Tween;

// Both benchmarks start a fixed number of tweens that loop without end, then time whole frames, so
// the load stays constant however many iterations run. One drives plain floats through getter and
// setter lambdas, the other moves transforms under a common root. The engine is reset before and
// after, and in the float case that happens while the values the lambdas point to still exist.
void BM_FloatTweensPerFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine::ResetForTests();
    // Sized once and never grown, because each tween keeps a raw pointer to its element and a
    // reallocation would leave those pointers dangling.
    std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        // Durations run from 1 to 1.099 seconds, so the loops do not all turn round in the same
        // frame. Tween 250 lasts 1 + 0.001 * 50 = 1.05 seconds.
        Tweens::To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, 1.0f + 0.001f * static_cast<float>(i % 100))
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(i % 2 ? Ease::OutQuad : Ease::InOutBack)
            .SetId(i % 10);
    }
    for (auto _ : state) {
        Engine::FrameLoop::Step(1.0 / 60.0);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    // An inverted rate gives seconds per tween: 10,000 tweens in a 500 µs frame come out as
    // 0.00000005, which is 50 ns.
    state.counters["ns_per_tween"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::ResetForTests();
}
BENCHMARK(BM_FloatTweensPerFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TransformTweensPerFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine::ResetForTests();
    Engine::SceneObject* root = Engine::SceneObject::Create("root");
    for (int i = 0; i < count; ++i) {
        Engine::SceneObject* object = Engine::SceneObject::Create("item", root->transform());
        LocalMove(*object->transform(), {1, 2, 3}, 2.0f).SetLoops(-1, LoopType::Incremental).SetEase(Ease::Linear);
    }
    for (auto _ : state) Engine::FrameLoop::Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_tween"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::ResetForTests();
}
BENCHMARK(BM_TransformTweensPerFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
