// Hot paths of the utility components: a path lookup per moving object per frame, the
// self-clocked quick tweens of a room in one frame, and the room speed-up re-timing live tweens.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "components/paths/ProcessedLinearPath.h"
#include "components/quick/Glider.h"
#include "components/quick/Pulser.h"
#include "components/quick/Tilter.h"
#include "platform/core/SceneObject.h"
#include "platform/time/EngineReset.h"
#include "platform/time/FrameLoop.h"

namespace {

using Engine::Vector3;

// Three separate costs are measured: lookups along a prepared path, frames with a thousand
// self-running components, and speed changes on one running glide. The path is processed once
// beforehand, so its loop times only the lookups. The other two need a clean engine and reset it
// before and after.
void BM_ProcessedLinearPathInterpolate50Points(benchmark::State& state) {
    Tolvane::Pathing::LinearPath path;
    for (int i = 0; i < 50; ++i) {
        path.points.emplace_back(static_cast<float>(i), std::sin(static_cast<float>(i)), 0.0f);
    }
    const Tolvane::Pathing::ProcessedLinearPath processed(path);
    float dist = 0.0f;
    for (auto _ : state) {
        auto found = processed.Interpolate(dist, true);
        benchmark::DoNotOptimize(found->position());
        // Points are at least one unit apart along the sine curve, so several lookups fall within
        // each segment before the distance moves on to the next. Going back to 0 past the end
        // keeps the distance within the path's length.
        dist += 0.37f;
        if (dist > processed.length) dist = 0.0f;
    }
}
BENCHMARK(BM_ProcessedLinearPathInterpolate50Points);

void BM_ThousandSelfClockedQuickTweensPerFrame(benchmark::State& state) {
    Engine::ResetForTests();
    for (int i = 0; i < 1000; ++i) {
        Engine::SceneObject* object = Engine::SceneObject::Create("Anim");
        if (i % 2 == 0) {
            object->AddComponent<Tolvane::Pulser>();
        } else {
            object->AddComponent<Tolvane::Tilter>();
        }
    }
    for (auto _ : state) Engine::FrameLoop::Step(1.0 / 60.0);
    Engine::ResetForTests();
}
BENCHMARK(BM_ThousandSelfClockedQuickTweensPerFrame);

void BM_ThousandGliderSpeedChanges(benchmark::State& state) {
    Engine::ResetForTests();
    auto* glider = Engine::SceneObject::Create("Panel")->AddComponent<Tolvane::Glider>();
    glider->time = 1e6f;  // stays live for the whole run
    glider->offset = Vector3(1, 0, 0);
    glider->Begin();
    for (auto _ : state) {
        // The speed alternates, so no call repeats the previous value, even across passes: each
        // ends on 1 and the next starts with 2. One iteration covers 1,000 changes.
        for (int i = 0; i < 1000; ++i) glider->SetSpeed(i % 2 == 0 ? 2.0f : 1.0f);
    }
    Engine::ResetForTests();
}
BENCHMARK(BM_ThousandGliderSpeedChanges);

}  // namespace
