// Frame cost of a scene with many active behaviours and routines, per behaviour, beside a plain
// loop of virtual Update calls over the same number of objects: the floor an engine frame is
// measured against (BM_FrameWithWaitingRoutines / BM_PlainVirtualUpdateLoop, same count).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/time/EngineReset.h"
#include "platform/time/FrameLoop.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void PerBehaviour(benchmark::State& state, int count) {
    state.counters["per_behaviour"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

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

// Times the engine frame over ten roots of count/10 objects each (count: the benchmark's
// argument), one B and one routine per object: routine(behaviour, root index, index under the
// root, count) makes the routine.
template <class B, class MakeRoutine>
void TimeFrames(benchmark::State& state, MakeRoutine routine) {
    const int count = static_cast<int>(state.range(0));
    Engine::ResetForTests();
    for (int r = 0; r < 10; ++r) {
        Engine::SceneObject* root = Engine::SceneObject::Create("root");
        for (int i = 0; i < count / 10; ++i) {
            Engine::SceneObject* object = Engine::SceneObject::Create("item", root->transform());
            auto* behaviour = object->AddComponent<B>();
            behaviour->StartCoroutine(routine(behaviour, r, i, count));
        }
    }
    Engine::FrameLoop::Step(kFrame);
    for (auto _ : state) {
        Engine::FrameLoop::Step(kFrame);
    }
    PerBehaviour(state, count);
    Engine::ResetForTests();
}

// Every routine resumes in every frame or every few frames.
void BM_FrameWithBehavioursAndRoutines(benchmark::State& state) {
    TimeFrames<Spinner>(state, [](Spinner* spinner, int, int i, int) { return Ticker(spinner, 1 + i % 4); });
}
BENCHMARK(BM_FrameWithBehavioursAndRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A behaviour with an Update only, as most of the game's behaviours are.
class Turner : public Engine::Behaviour {
public:
    float angle = 0.0f;

protected:
    void Update() override { angle += 1.0f; }
};

// Waits of several seconds, as the game's timers, offers and animations wait: a few wake per frame.
Engine::Routine Sleeper(Engine::Ref<Turner> turner, float seconds) {
    while (true) {
        co_await Engine::WaitForSeconds(seconds);
        if (turner) turner->angle += 0.5f;
    }
}

// One behaviour per object, each hosting one routine that waits (the whole engine frame).
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    TimeFrames<Turner>(state, [](Turner* turner, int r, int i, int count) {
        return Sleeper(turner, 5.0f + static_cast<float>((r * count / 10 + i) % 100) * 0.1f);
    });
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The reference: as many objects, each allocated on its own, and a virtual Update called on each.
class PlainBase {
public:
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};

class PlainTurner : public PlainBase {
public:
    float angle = 0.0f;
    void Update() override { angle += 1.0f; }
};

void BM_PlainVirtualUpdateLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < count; ++i) objects.push_back(std::make_unique<PlainTurner>());
    for (auto _ : state) {
        for (const auto& object : objects) object->Update();
        benchmark::ClobberMemory();
    }
    PerBehaviour(state, count);
}
BENCHMARK(BM_PlainVirtualUpdateLoop)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
