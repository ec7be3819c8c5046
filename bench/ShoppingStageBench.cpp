// The shopping street: one frame of the game scene with the street shown and every companion
// walking, and the build of the walkable floor from the street's boxes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchSupport.h"
#include "content/scenes/WomanOutingStageBuilders.h"
#include "economy/items/Aspect.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/math/Random.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/time/FrameLoop.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "stages/woman/ShoppingTrip.h"

namespace {

// Two costs of the shopping street are measured separately: a whole frame in the running game
// scene, and a navigation rebuild on a street built without that scene. The frame benchmark
// switches world, raises the visual level, activates the room and only then looks for the shopper
// in the environment shown. It steps frames until each companion moves faster than 0.1 units per
// second, the root of the 0.01 compared here; a companion with no agent counts as standing.
bool Walking(const ShoppingSide& side) {
    const Engine::Navigation::NavMeshAgent* agent = side.navAgent.Get();
    return agent && agent->velocity().sqrMagnitude() > 0.01f;
}

void BM_ShoppingFrameWithEveryCompanionWalking(benchmark::State& state) {
    const auto folder = BenchSupport::TempFolderPath("shopping-bench");
    BenchSupport::StartGameScene(folder);
    UniverseController::Current()->SwitchWorld();
    Engine::FrameLoop::Step(1.0 / 60.0);
    // A fixed seed, set before the street is shown, gives repeated runs the same random sequence
    // from here on.
    Engine::Random::InitState(39);
    // The level must be set before the room is activated and its current environment read, since
    // the shopper is looked up in that environment.
    Universe::Instance()->World()->GetAspect(AspectType::Social)->VisualLevel().SetValue(4);
    RoomController* rooms = UniverseController::Current()->visualWorld()->rooms();
    AspectRoom* street = nullptr;
    for (AbstractRoom* room : rooms->AllRooms()) {
        if (auto* r = dynamic_cast<AspectRoom*>(room); r && r->aspectType == AspectType::Social) street = r;
    }
    ShoppingMain* shopper = nullptr;
    if (street) {
        rooms->ActivateRoom(street);
        if (AspectRoomEnvironment* env = street->CurrentEnvironment()) shopper = env->GetComponentInChildren<ShoppingMain>();
    }
    if (!shopper || shopper->Sides.empty()) {
        state.SkipWithError("no shopping trip with companions on the woman's fourth Social level");
        return;
    }
    // The first frames: the companions come in from the way out, all of them on their feet.
    auto everyoneWalks = [&] {
        for (const auto& side : shopper->Sides) {
            // An empty side counts as not walking, so a single one makes the warm-up run to its
            // limit.
            if (!side || !Walking(*side)) return false;
        }
        return true;
    };
    // The warm-up ends as soon as all walk, or after 600 frames, which is ten simulated seconds.
    for (int frame = 0; frame < 600 && !everyoneWalks(); ++frame) Engine::FrameLoop::Step(1.0 / 60.0);
    state.counters["companions"] = static_cast<double>(shopper->Sides.size());
    // Timing goes ahead even if the warm-up hit its limit, so a 0 here marks a result taken with
    // somebody standing.
    state.counters["walking at start"] = everyoneWalks() ? 1.0 : 0.0;
    for (auto _ : state) Engine::FrameLoop::Step(1.0 / 60.0);
    BenchSupport::EndGameScene(folder);
}
BENCHMARK(BM_ShoppingFrameWithEveryCompanionWalking)->Unit(benchmark::kMicrosecond);

void BM_ShoppingStreetNavigationBuild(benchmark::State& state) {
    const auto folder = BenchSupport::TempFolderPath("shopping-nav-bench");
    BenchSupport::FreshEngine(folder);
    Engine::SceneObject* holder = Engine::SceneObject::Create("Templates");
    // The holder stays inactive while the street is put together and is switched on once the
    // street is complete. The navigation data is checked only after that.
    holder->SetActive(false);
    Engine::SceneObject* pool = Engine::SceneObject::Create("Pool", holder->transform());
    Engine::SceneObject* street = WomanOutingStageBuilders::BuildShopping(holder->transform(), pool->transform());
    auto* stage = street->GetComponent<ShoppingStage>();
    holder->SetActive(true);
    if (!stage || !stage->NavigationData) {
        state.SkipWithError("the street built no walkable floor");
        return;
    }
    // The boxes stay the same between passes, so each one repeats the same build.
    for (auto _ : state) stage->RebuildNavigation();
    state.counters["polygons"] = static_cast<double>(stage->NavigationData->polygonCount());
    BenchSupport::EndGameScene(folder);
}
BENCHMARK(BM_ShoppingStreetNavigationBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
