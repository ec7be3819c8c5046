// The work stages in the game scene: one frame of the shoe factory with a full line, and a
// minute of the kitchen and sushi bar stepped headless.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchSupport.h"
#include "economy/items/Aspect.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/math/Random.h"
#include "platform/time/EngineReset.h"
#include "platform/time/FrameLoop.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "stages/man/KitchenStage.h"
#include "stages/man/ShoeFactoryStage.h"

namespace {

// The game scene with the man world's aspect room of `type` shown at visual level `level`.
AspectRoomEnvironment* ShowStage(const std::filesystem::path& folder, AspectType type, int level) {
    BenchSupport::StartGameScene(folder);
    Engine::Random::InitState(35);
    Vesk::World& world = *Universe::Instance()->World();
    world.GetAspect(type)->VisualLevel().SetValue(level);
    RoomController* rooms = UniverseController::Current()->visualWorld()->rooms();
    AspectRoom* shown = nullptr;
    for (AbstractRoom* room : rooms->AllRooms()) {
        if (auto* aspectRoom = dynamic_cast<AspectRoom*>(room); aspectRoom && aspectRoom->aspectType == type) shown = aspectRoom;
    }
    rooms->ActivateRoom(shown);
    return shown->CurrentEnvironment();
}

void BM_ShoeFactoryFrameWithAFullLine(benchmark::State& state) {
    const auto folder = BenchSupport::TempFolderPath("stage-bench");
    AspectRoomEnvironment* env = ShowStage(folder, AspectType::Career, 2);
    auto* stage = env->GetComponentInChildren<ShoeFactoryStageController>();
    // Products ride the whole line: a product every 0.35 s over the line's length.
    for (int frame = 0; frame < 60 * 12; ++frame) Engine::FrameLoop::Step(1.0 / 60.0);
    for (auto _ : state) Engine::FrameLoop::Step(1.0 / 60.0);
    state.counters["products"] = static_cast<double>(stage->activeProducts.size());
    BenchSupport::EndGameScene(folder);
}
BENCHMARK(BM_ShoeFactoryFrameWithAFullLine)->Unit(benchmark::kMicrosecond);

void BM_KitchenSixtySecondsHeadless(benchmark::State& state) {
    const auto folder = BenchSupport::TempFolderPath("stage-bench-k");
    int served = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AspectRoomEnvironment* env = ShowStage(folder, AspectType::Health, 1);
        state.ResumeTiming();
        for (int frame = 0; frame < 60 * 60; ++frame) Engine::FrameLoop::Step(1.0 / 60.0);
        state.PauseTiming();
        served = static_cast<int>(env->GetComponentInChildren<KitchenStageController>()->customers.size());
        Engine::ResetForTests();
        state.ResumeTiming();
    }
    state.counters["customers"] = served;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_KitchenSixtySecondsHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
