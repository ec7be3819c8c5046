// The man world's outdoor stages in the game scene: one frame of the park with its joggers, dog
// and whistles under way.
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
#include "stages/man/ParkBeachStage.h"

namespace {

// Starts the man world's park in a fresh game scene and times its frames. The helper loads the
// scene, fixes the random seed, sets the aspect's visual level and then activates the aspect's
// room, so the environment it returns belongs to that level. The benchmark lets the stage run for
// a while before it measures, and ends the scene with the same folder it started from.
AspectRoomEnvironment* ShowAspectStage(const std::filesystem::path& folder, AspectType type, int level) {
    BenchSupport::StartGameScene(folder);
    Engine::Random::InitState(36);
    Universe::Instance()->World()->GetAspect(type)->VisualLevel().SetValue(level);
    RoomController* rooms = UniverseController::Current()->visualWorld()->rooms();
    AspectRoom* shown = nullptr;
    for (AbstractRoom* room : rooms->AllRooms()) {
        if (auto* aspectRoom = dynamic_cast<AspectRoom*>(room); aspectRoom && aspectRoom->aspectType == type) shown = aspectRoom;
    }
    rooms->ActivateRoom(shown);
    return shown->CurrentEnvironment();
}

// The warm-up is 60 * 20 = 1200 unmeasured frames, or 20 seconds of play at 1/60 s each.
void BM_ParkFrame(benchmark::State& state) {
    const auto folder = BenchSupport::TempFolderPath("leisure-bench");
    AspectRoomEnvironment* env = ShowAspectStage(folder, AspectType::Health, 2);
    auto* stage = env->GetComponentInChildren<ParkStageController>();
    // Joggers on every lane, a whistle or two behind.
    for (int frame = 0; frame < 60 * 20; ++frame) Engine::FrameLoop::Step(1.0 / 60.0);
    for (auto _ : state) Engine::FrameLoop::Step(1.0 / 60.0);
    // Read after the loop, so it reports the runners present at the last measured frame, not an
    // average.
    state.counters["joggers"] = static_cast<double>(stage->currentRunners.size());
    BenchSupport::EndGameScene(folder);
}
BENCHMARK(BM_ParkFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
