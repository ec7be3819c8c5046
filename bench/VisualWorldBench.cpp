// One frame of the game scene's visual world: four rooms (the shown one with twenty speed
// targets), the tap speed-up, the camera rig and ten flying numbers in flight.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchSupport.h"
#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/animation/Animator.h"
#include "platform/time/FrameLoop.h"
#include "presentation/cash/FlyingCashController.h"
#include "presentation/rooms/AbstractRoom.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"

namespace {

void BM_VisualWorldFrameWithFourRoomsAndTenNumbers(benchmark::State& state) {
    const auto folder = BenchSupport::TempFolderPath("visual-bench");
    BenchSupport::StartGameScene(folder);

    UniverseController* controller = UniverseController::Current();
    VisualWorld* visual = controller->visualWorld();
    AbstractRoom* room = visual->rooms()->CurrentRoom();
    auto* listener = room->GetComponentInChildren<RoomSpeedUpListener>(true);
    // The room's own four targets and sixteen animators: twenty.
    for (int i = 0; i < 16; ++i) {
        Engine::SceneObject* actor = Engine::SceneObject::Create("Actor", listener->transform());
        listener->targetAnimators.emplace_back(actor->AddComponent<Engine::Animation::Animator>());
    }
    listener->UpdateSpeedTargets();
    Vesk::World& world = *Universe::Instance()->World();
    Generator* first = world.AspectHealth()->SortedGenerators().at(0).Get();
    world.SpendGold(first->BulkUpgrades(1));

    FlyingCashController* cash = visual->flyingCashController();
    cash->cashProperties.totalTime = 1e6f;  // they stay in flight
    for (int frame = 0; frame < 30; ++frame) Engine::FrameLoop::Step(1.0 / 60.0);
    cash->UpdateSize();
    while (cash->ActiveCount() < 10) cash->SpawnCash(0.0f);

    for (auto _ : state) Engine::FrameLoop::Step(1.0 / 60.0);
    state.counters["numbers"] = static_cast<double>(cash->ActiveCount());

    BenchSupport::EndGameScene(folder);
}
BENCHMARK(BM_VisualWorldFrameWithFourRoomsAndTenNumbers)->Unit(benchmark::kMicrosecond);

}  // namespace
