// One frame of the game scene with a flight of forty coins in the air: every coin's own sequence
// (scale, scatter, flight to the counter) advancing inside the shared tween pass, on top of the
// rest of the scene's frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/BenchSupport.h"
#include "platform/time/EngineReset.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tween.h"
#include "ui/main/CommonUI.h"

namespace {

void BM_GameSceneFrameWithFortyCoinsInTheAir(benchmark::State& state) {
    BenchSupport::StartGameScene(BenchSupport::TempFolderPath("interface-bench"));
    for (int frame = 0; frame < 10; ++frame) Engine::FrameLoop::Step(1.0 / 60.0);
    CommonUI* common = CommonUI::Current();
    if (!common) {
        state.SkipWithError("no CommonUI in the game scene");
        Engine::ResetForTests();
        return;
    }
    Engine::Transform* parent = common->flyingCashParent.Get();
    const Engine::Vector3 from = parent->TransformPoint({0.0f, -300.0f, 0.0f});
    // A flight held still at a frame in mid-air: each measured frame advances it by 1/60 s and
    // then puts it back, so every iteration sees all forty coins in flight.
    Engine::Tween::Sequence flight = common->SpawnFlyingCash(Vesk::SecuredDouble(500.0), 40, from, 220.0f, false, false);
    for (int frame = 0; frame < 20; ++frame) Engine::FrameLoop::Step(1.0 / 60.0);
    const float midAir = flight.Elapsed();
    for (auto _ : state) {
        Engine::FrameLoop::Step(1.0 / 60.0);
        state.PauseTiming();
        flight.Goto(midAir, true);
        state.ResumeTiming();
    }
    flight.Kill();
    Engine::ResetForTests();
}
BENCHMARK(BM_GameSceneFrameWithFortyCoinsInTheAir)->Unit(benchmark::kMicrosecond);

}  // namespace
