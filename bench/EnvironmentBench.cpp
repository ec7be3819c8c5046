// The rooms' stages: one frame of the shown Career room with thirty movers on its stage's path
// and ten bubbles up, and sixty seconds of that room's stage stepped headless.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "economy/items/Aspect.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/time/FrameLoop.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"

namespace {

// The game scene with the Career room shown at its first stage.
class StageScene {
public:
    // The order matters: the controller exists only once the game scene has started, and the 120
    // frames (two seconds) come after both the room and its stage level are set, so that the scene
    // has taken them in before a benchmark asks for Stage().
    StageScene() : folder(BenchSupport::TempFolderPath("environment-bench")) {
        BenchSupport::StartGameScene(folder);
        RoomController* rooms = UniverseController::Current()->visualWorld()->rooms();
        rooms->SelectRoom(RoomType::Career, true);
        career = rooms->aspectRooms.at(1).Get();
        Universe::Instance()->World()->AspectCareer()->VisualLevel().SetValue(1);
        for (int frame = 0; frame < 120; ++frame) Engine::FrameLoop::Step(1.0 / 60.0);
    }
    // Ends the scene with the same folder it was started with, whichever way the benchmark
    // function is left.
    ~StageScene() {
        BenchSupport::EndGameScene(folder);
    }

    // Asks the room at each call instead of keeping a pointer, so the result is the environment
    // current at that moment.
    AspectRoomEnvironment* Stage() const { return career->CurrentEnvironment(); }

    std::filesystem::path folder;
    AspectRoom* career = nullptr;
};

void BM_RoomFrameWithThirtyMoversAndTenBubbles(benchmark::State& state) {
    StageScene scene;
    AspectRoomEnvironment* stage = scene.Stage();
    SimplePath* path = stage->GetComponentInChildren<SimplePath>();
    if (!path) {
        // The room's work stage walks its actors on routes of its own; the extra walkers get a
        // line across the stage.
        path = Engine::SceneObject::Create("Bench Path", stage->transform())->AddComponent<SimplePath>();
        path->path.points = {Engine::Vector3(-4.0f, 0.0f, 0.0f), Engine::Vector3(4.0f, 0.0f, 0.0f)};
    }
    // Movers the stage already has count towards the thirty, and only the shortfall is added. A
    // stage with more keeps them all, and the "movers" counter reports the real number.
    std::vector<SimplePathMover*> movers = stage->GetComponentsInChildren<SimplePathMover>();
    SimplePathMover::MoveParams loop;
    loop.repeats = -1;
    loop.repeatType = Engine::Tween::LoopType::Yoyo;
    while (movers.size() < 30) {
        auto* mover = Engine::SceneObject::Create("Extra Walker", stage->transform())->AddComponent<SimplePathMover>();
        // The offset grows with the number of movers so far, which spreads the walkers out along
        // the path. With five already there, the first extra gets 1.0 and the next 1.2. The other
        // parameters are shared.
        loop.pathOffset = static_cast<float>(movers.size()) * 0.2f;
        mover->MoveAlong(path, loop);
        movers.push_back(mover);
    }
    std::vector<EmojiSpawner*> anchors = stage->GetComponentsInChildren<EmojiSpawner>();
    while (anchors.size() < 10) {
        // The new anchor hangs on the mover with the same index, so its bubble travels with a
        // walker. The index stays in range because there are at least 30 movers here and fewer
        // than 10 anchors.
        auto* anchor = Engine::SceneObject::Create("Extra Anchor", movers[anchors.size()]->transform())->AddComponent<EmojiSpawner>();
        anchor->category.name = "Talk";
        anchors.push_back(anchor);
    }
    for (EmojiSpawner* anchor : anchors) {
        anchor->lifespan = 1e6f;  // they stay up
        anchor->Spawn(true);
    }
    for (auto _ : state) Engine::FrameLoop::Step(1.0 / 60.0);
    // Counted after the timed loop, from the anchors that still hold an emoji, so the counter
    // shows whether the bubbles really stayed up during the measurement.
    int shown = 0;
    for (EmojiSpawner* anchor : anchors) shown += anchor->CurrentEmoji ? 1 : 0;
    state.counters["movers"] = static_cast<double>(movers.size());
    state.counters["bubbles"] = shown;
}
BENCHMARK(BM_RoomFrameWithThirtyMoversAndTenBubbles)->Unit(benchmark::kMicrosecond);

// One iteration is 3,600 frames, so the reported time is for the whole minute. The scene is made
// once and carries on between iterations: the three fixed iterations play three minutes in a row,
// not the same minute three times.
void BM_SixtySecondsOfAStageHeadless(benchmark::State& state) {
    StageScene scene;
    for (auto _ : state) {
        for (int frame = 0; frame < 60 * 60; ++frame) Engine::FrameLoop::Step(1.0 / 60.0);
    }
    // The stage is asked for again after the run, so the count is of the walkers present at the
    // end.
    state.counters["walkers"] = static_cast<double>(scene.Stage()->GetComponentsInChildren<SimplePathMover>().size());
}
BENCHMARK(BM_SixtySecondsOfAStageHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
