// The villa in the game scene: one frame of its living environment with the character, the dog
// and the robot vacuum under way (every piece of furniture bought, so all activities run).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchSupport.h"
#include "economy/items/LivingEnv.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingLife.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/math/Random.h"
#include "platform/time/FrameLoop.h"
#include "presentation/rooms/LivingRoom.h"
#include "presentation/rooms/LivingRoomEnvironment.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "stages/man/VillaStage.h"

namespace {

void BM_VillaFrame(benchmark::State& state) {
    const auto folder = BenchSupport::TempFolderPath("villa-bench");
    BenchSupport::StartGameScene(folder);
    // The scene's first frame picks its own room; the villa is shown after it.
    Engine::FrameLoop::Step(1.0 / 60.0);
    Engine::Random::InitState(36);
    LivingLife* life = Universe::Instance()->World()->LivingLife();
    LivingEnv* villa = nullptr;
    for (const auto& env : life->livingEnvs) {
        if (env && env->titleKey == "Living Room/Villa") villa = env.Get();
    }
    villa->IsUnlocked().SetValue(true);
    for (const auto& item : villa->items) {
        item->SetCurrentLevel(1);
        item->Select(true, true);
    }
    life->SwitchEnv(villa);
    RoomController* rooms = UniverseController::Current()->visualWorld()->rooms();
    LivingRoom* living = rooms->livingRoom.Get();
    rooms->ActivateRoom(living);
    // A few laps of the dog and a couple of the character's activities behind.
    for (int frame = 0; frame < 60 * 30; ++frame) Engine::FrameLoop::Step(1.0 / 60.0);
    LivingRoomEnvironment* env = living->CurrentEnvironment();
    auto* dog = env ? env->GetComponentInChildren<LivingVillaDoge>() : nullptr;
    if (!dog) {
        state.SkipWithError("the villa's dog is not shown");
    } else {
        for (auto _ : state) Engine::FrameLoop::Step(1.0 / 60.0);
        state.counters["dogState"] = static_cast<double>(dog->currentState);
    }
    BenchSupport::EndGameScene(folder);
}
BENCHMARK(BM_VillaFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
