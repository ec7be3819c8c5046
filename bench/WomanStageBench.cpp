// The woman world's work stages in the game scene: one frame of the fashion store with four
// customers browsing, and one of the woman CEO's office with its three visitors in.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchSupport.h"
#include "economy/items/Aspect.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/math/Random.h"
#include "platform/time/FrameLoop.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "stages/woman/FashionStoreStage.h"
#include "stages/woman/WomanCEOStage.h"

namespace {

// The game scene in the woman world with its Career room shown at visual level `level`.
AspectRoomEnvironment* ShowCareerStage(const std::filesystem::path& folder, int level) {
    BenchSupport::StartGameScene(folder);
    UniverseController::Current()->SwitchWorld();
    Engine::FrameLoop::Step(1.0 / 60.0);
    Engine::Random::InitState(37);
    Vesk::World& world = *Universe::Instance()->World();
    world.GetAspect(AspectType::Career)->VisualLevel().SetValue(level);
    RoomController* rooms = UniverseController::Current()->visualWorld()->rooms();
    AspectRoom* shown = nullptr;
    for (AbstractRoom* room : rooms->AllRooms()) {
        if (auto* aspectRoom = dynamic_cast<AspectRoom*>(room); aspectRoom && aspectRoom->aspectType == AspectType::Career)
            shown = aspectRoom;
    }
    rooms->ActivateRoom(shown);
    return shown->CurrentEnvironment();
}

void BM_FashionStoreFrameWithFourCustomers(benchmark::State& state) {
    const auto folder = BenchSupport::TempFolderPath("woman-stage-bench");
    AspectRoomEnvironment* env = ShowCareerStage(folder, 4);
    auto* stage = env ? env->GetComponentInChildren<FashionStoreStageController>() : nullptr;
    if (!stage) {
        state.SkipWithError("no fashion store on the woman's fourth Career level");
        return;
    }
    // Customers come quickly and stay: the shop fills to its four places.
    stage->spawnInterval = {0.2f, 0.2f};
    stage->shopInterval = {100000.0f, 100000.0f};
    for (int frame = 0; frame < 60 * 20 && stage->CurrentCustomers.size() < 4; ++frame) Engine::FrameLoop::Step(1.0 / 60.0);
    for (auto _ : state) Engine::FrameLoop::Step(1.0 / 60.0);
    state.counters["customers"] = static_cast<double>(stage->CurrentCustomers.size());
    BenchSupport::EndGameScene(folder);
}
BENCHMARK(BM_FashionStoreFrameWithFourCustomers)->Unit(benchmark::kMicrosecond);

void BM_WomanCEOFrameWithThreeVisitors(benchmark::State& state) {
    const auto folder = BenchSupport::TempFolderPath("woman-ceo-bench");
    AspectRoomEnvironment* env = ShowCareerStage(folder, 9);
    auto* queue = env ? env->GetComponentInChildren<WomanCEOEmployeeController>() : nullptr;
    if (!queue) {
        state.SkipWithError("no woman CEO office on the woman's ninth Career level");
        return;
    }
    // Two at the places, the third waiting at the end of the queue path.
    for (int frame = 0; frame < 60 * 20 && !(queue->goInNum == 2 && queue->waitingEmployee); ++frame) {
        Engine::FrameLoop::Step(1.0 / 60.0);
    }
    for (auto _ : state) Engine::FrameLoop::Step(1.0 / 60.0);
    state.counters["inside"] = static_cast<double>(queue->goInNum);
    BenchSupport::EndGameScene(folder);
}
BENCHMARK(BM_WomanCEOFrameWithThreeVisitors)->Unit(benchmark::kMicrosecond);

}  // namespace
