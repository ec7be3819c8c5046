// The woman world's leisure stages in the game scene: one frame of the bar with every seat taken.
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
#include "stages/woman/BarStage.h"

namespace {

// One simulated second is 60 of these steps, so the 60 * 30 bound on the warm-up below is 1,800
// frames, or 30 seconds of game time.
constexpr double kFrame = 1.0 / 60.0;

// The woman world's Social room, shown first and then raised to `level`.
AspectRoomEnvironment* WomanSocialRoomAt(int level) {
    BenchSupport::LoadGameScene();
    UniverseController::Current()->SwitchWorld();
    Engine::FrameLoop::Step(kFrame);
    // Seeded after the world switch and its first frame, so that whatever those two draw does not
    // shift the sequence the stage starts from.
    Engine::Random::InitState(39);
    AspectRoom* social = nullptr;
    for (AbstractRoom* room : UniverseController::Current()->visualWorld()->rooms()->AllRooms()) {
        auto* aspectRoom = dynamic_cast<AspectRoom*>(room);
        if (aspectRoom && aspectRoom->aspectType == AspectType::Social) social = aspectRoom;
    }
    // The caller tests for null before it looks for the stage, so a missing room ends as a skipped
    // benchmark.
    if (!social) return nullptr;
    UniverseController::Current()->visualWorld()->rooms()->ActivateRoom(social);
    // One frame runs with the room active at its old level, so the new level reaches a room that
    // is already shown; the step after it lets the change take effect before the environment is
    // read.
    Engine::FrameLoop::Step(kFrame);
    Universe::Instance()->World()->GetAspect(AspectType::Social)->VisualLevel().SetValue(level);
    Engine::FrameLoop::Step(kFrame);
    return social->CurrentEnvironment();
}

void BM_BarFrameWithEverySeatTaken(benchmark::State& state) {
    const auto folder = BenchSupport::TempFolderPath("leisure-stage-bench");
    BenchSupport::FreshEngine(folder);
    AspectRoomEnvironment* env = WomanSocialRoomAt(3);
    auto* stage = env ? env->GetComponentInChildren<BarStage>() : nullptr;
    if (!stage) {
        state.SkipWithError("no bar on the woman's third Social level");
        return;
    }
    // Every seat's guest comes at once and drinks for good, so that all of them stay seated.
    int seats = 0;
    // The braces hold pointers to the two lists, so the settings land on the stage's own seats and
    // not on copies.
    for (auto* list : {&stage->sittersAtBar, &stage->sittersOffBar}) {
        for (const auto& seat : *list) {
            seat->StartDelay = 0.0f;
            seat->drinkTimeRange = {100000.0f, 100000.0f};
            ++seats;
        }
    }
    // Recounts both lists on each call, since guests sit down while frames run.
    auto seated = [&] {
        int n = 0;
        for (auto* list : {&stage->sittersAtBar, &stage->sittersOffBar})
            for (const auto& seat : *list) n += seat->IsSeated ? 1 : 0;
        return n;
    };
    // Stops at the first frame with every seat taken, or at the frame limit. In the second case
    // the timing still runs with fewer guests, which shows as "seated" below "seats" in the
    // counters.
    for (int frame = 0; frame < 60 * 30 && seated() < seats; ++frame) Engine::FrameLoop::Step(kFrame);
    for (auto _ : state) Engine::FrameLoop::Step(kFrame);
    // Counted after the timed loop and before the scene ends, because seated() reads the stage's
    // seats.
    state.counters["seated"] = static_cast<double>(seated());
    state.counters["seats"] = static_cast<double>(seats);
    BenchSupport::EndGameScene(folder);
}
BENCHMARK(BM_BarFrameWithEverySeatTaken)->Unit(benchmark::kMicrosecond);

}  // namespace
