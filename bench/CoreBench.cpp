// Frame cost of a scene with many active behaviours and running routines, per behaviour.
#include <benchmark/benchmark.h>

#include "platform/core/Behaviour.h"
#include "platform/time/EngineReset.h"
#include "platform/time/FrameLoop.h"

namespace {

class Spinner : public Engine::Behaviour {
public:
    float angle = 0.0f;

protected:
    void Update() override { angle += 1.0f; }
    void LateUpdate() override { angle *= 0.999f; }
};

Engine::Routine Ticker(Engine::Ref<Spinner> spinner, int period) {
    for (int frame = 0;; ++frame) {
        if (frame % period == 0) {
            co_await Engine::WaitForSeconds(0.05f);
        } else {
            co_yield nullptr;
        }
        if (spinner) spinner->angle += 0.5f;
    }
}

void BM_FrameWithBehavioursAndRoutines(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine::ResetForTests();
    // Ten roots of count/10 objects each, one behaviour and one routine per object.
    for (int r = 0; r < 10; ++r) {
        Engine::SceneObject* root = Engine::SceneObject::Create("root");
        for (int i = 0; i < count / 10; ++i) {
            Engine::SceneObject* object = Engine::SceneObject::Create("item", root->transform());
            auto* spinner = object->AddComponent<Spinner>();
            spinner->StartCoroutine(Ticker(spinner, 1 + i % 4));
        }
    }
    Engine::FrameLoop::Step(1.0 / 60.0);
    for (auto _ : state) {
        Engine::FrameLoop::Step(1.0 / 60.0);
    }
    state.counters["per_behaviour"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::ResetForTests();
}
BENCHMARK(BM_FrameWithBehavioursAndRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
