// The woman world's character stages in the game scene: one frame of the spa with its masseuses
// at work, and one of the fashion CEO's show with a full parade on the runway.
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
#include "stages/woman/FashionCEOStage.h"
#include "stages/woman/SpaYogaStage.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The game scene in the woman world with the room of `aspect` shown at visual level `level`.
AspectRoomEnvironment* ShowStage(const std::filesystem::path& folder, AspectType aspect, int level) {
    BenchSupport::StartGameScene(folder);
    UniverseController::Current()->SwitchWorld();
    Engine::FrameLoop::Step(kFrame);
    Engine::Random::InitState(38);
    Universe::Instance()->World()->GetAspect(aspect)->VisualLevel().SetValue(level);
    RoomController* rooms = UniverseController::Current()->visualWorld()->rooms();
    AspectRoom* shown = nullptr;
    for (AbstractRoom* room : rooms->AllRooms()) {
        if (auto* aspectRoom = dynamic_cast<AspectRoom*>(room); aspectRoom && aspectRoom->aspectType == aspect) shown = aspectRoom;
    }
    rooms->ActivateRoom(shown);
    return shown->CurrentEnvironment();
}

void BM_SpaFrame(benchmark::State& state) {
    const auto folder = BenchSupport::TempFolderPath("spa-bench");
    AspectRoomEnvironment* env = ShowStage(folder, AspectType::Health, 3);
    auto* stage = env ? env->GetComponentInChildren<SpaWomanStage>() : nullptr;
    if (!stage) {
        state.SkipWithError("no spa on the woman's third Health level");
        return;
    }
    for (int frame = 0; frame < 60 * 3; ++frame) Engine::FrameLoop::Step(kFrame);
    for (auto _ : state) Engine::FrameLoop::Step(kFrame);
    state.counters["masseuses"] = static_cast<double>(stage->masseuses().size());
    BenchSupport::EndGameScene(folder);
}
BENCHMARK(BM_SpaFrame)->Unit(benchmark::kMicrosecond);

void BM_FashionCEOFrameWithAFullParade(benchmark::State& state) {
    const auto folder = BenchSupport::TempFolderPath("fashion-ceo-bench");
    AspectRoomEnvironment* env = ShowStage(folder, AspectType::Career, 8);
    auto* stage = env ? env->GetComponentInChildren<FashionCEOStageController>() : nullptr;
    if (!stage) {
        state.SkipWithError("no fashion show on the woman's eighth Career level");
        return;
    }
    // Every runway slot filled and the models posing while the assistant talks.
    for (int frame = 0; frame < 60 * 5; ++frame) Engine::FrameLoop::Step(kFrame);
    for (auto _ : state) Engine::FrameLoop::Step(kFrame);
    state.counters["models"] = static_cast<double>(stage->CurrentModels.size());
    BenchSupport::EndGameScene(folder);
}
BENCHMARK(BM_FashionCEOFrameWithAFullParade)->Unit(benchmark::kMicrosecond);

}  // namespace
