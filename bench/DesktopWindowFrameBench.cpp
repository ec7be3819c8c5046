// The window's frame as the player sees it: the game scene's update and the desktop back end's
// drawing on SDL's software renderer at the default window size (540 x 960), over the busiest
// room (the man world's Career room at its last stage, every actor alive), with and without a
// popup open. The window's software renderer keeps its pixels between frames, so a frame draws
// again only where its drawing calls changed; the "drawn whole" variants draw every frame whole as
// a target that keeps nothing must ("redrawn %" is the share of the window a frame drew again).
// A counting allocator reports the heap allocations of a frame's update and of its
// drawing after warm-up ("allocs" counters); a benchmark whose steady frames allocate fails. The
// reference is a plain loop that writes every pixel of the window once, the least a software
// frame can cost.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"
#include "content/scenes/RoomBuilders.h"
#include "economy/items/Aspect.h"
#include "platform/core/Screen.h"
#include "platform/desktop/Backend.h"
#include "platform/time/EngineReset.h"
#include "platform/time/FrameLoop.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/SettingsPopup.h"

namespace {

// The game scene over its busiest room, the start popups closed; false when it cannot be set up.
bool StartOverTheBusiestRoom(benchmark::State& state) {
    BenchSupport::FreshEngine(BenchSupport::TempFolderPath("window-frame-bench"));
    Engine::Screen::SetResolution(540, 960);
    Engine::Desktop::Backend::Install();
    BenchSupport::LoadGameScene();
    for (int frame = 0; frame < 10; ++frame) Engine::FrameLoop::Step(1.0 / 60.0);
    UniverseController* controller = UniverseController::Current();
    PopupController* popups = PopupController::Instance();
    if (!controller || !popups) {
        state.SkipWithError("the game scene did not load");
        return false;
    }
    popups->DismissAll(false);
    RoomController* rooms = controller->visualWorld()->rooms();
    AspectRoom* career = rooms->aspectRooms.at(1).Get();
    Universe::Instance()->World()->AspectCareer()->VisualLevel().SetValue(RoomBuilders::StageCount(AspectType::Career));
    rooms->ActivateRoom(career);
    // The stage comes in, its actors take their places, the celebration ends.
    for (int frame = 0; frame < 600; ++frame) Engine::FrameLoop::Step(1.0 / 60.0);
    popups->DismissAll(false);
    for (int frame = 0; frame < 30; ++frame) Engine::FrameLoop::Step(1.0 / 60.0);
    // A new player's first save makes the files' records and buffers, which a save among the
    // measured frames only refreshes.
    Universe::Instance()->Save(false, nullptr);
    Universe::Instance()->FinishSaves();
    return true;
}

void MeasureFrames(benchmark::State& state, bool keepsPixels) {
    Engine::Desktop::OffscreenTarget target(540, 960);
    // Two minutes of play drawn as the window draws them (what changed only), as the frame budget's
    // benchmarks play before they count: every visitor of the office has come once, the pools hold
    // what the stage has out at once, and the glyphs, emoji, pictures at each size and the meshes
    // of the copies made meanwhile exist.
    target.painter().SetKeepsPixels(true);
    for (int frame = 0; frame < 7200; ++frame) {
        Engine::FrameLoop::Step(1.0 / 60.0);
        Engine::Desktop::Backend::DrawFrame(target.painter());
    }
    target.painter().SetKeepsPixels(keepsPixels);
    for (int frame = 0; frame < 60; ++frame) {
        Engine::FrameLoop::Step(1.0 / 60.0);
        Engine::Desktop::Backend::DrawFrame(target.painter());
    }
    long long updateAllocations = 0;
    long long drawAllocations = 0;
    double redrawn = 0.0;
    for (auto _ : state) {
        const long long before = BenchSupport::HeapAllocations();
        Engine::FrameLoop::Step(1.0 / 60.0);
        const long long between = BenchSupport::HeapAllocations();
        Engine::Desktop::Backend::DrawFrame(target.painter());
        SDL_RenderFlush(target.painter().renderer());
        drawAllocations += BenchSupport::HeapAllocations() - between;
        updateAllocations += between - before;
        for (const SDL_Rect& r : target.painter().lastRedrawn()) redrawn += static_cast<double>(r.w) * r.h;
        benchmark::ClobberMemory();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["update allocs"] = static_cast<double>(updateAllocations) / frames;
    state.counters["draw allocs"] = static_cast<double>(drawAllocations) / frames;
    state.counters["redrawn %"] = redrawn / frames / (540.0 * 960.0) * 100.0;
    const std::string update = BenchSupport::SteadyFrameAllocations(updateAllocations, state.iterations(), "update");
    const std::string draw = BenchSupport::SteadyFrameAllocations(drawAllocations, state.iterations(), "drawing");
    if (!update.empty() || !draw.empty()) state.SkipWithError((update.empty() ? draw : update + "; " + draw).c_str());
}

void FrameOverTheBusiestRoom(benchmark::State& state, bool keepsPixels) {
    if (StartOverTheBusiestRoom(state)) MeasureFrames(state, keepsPixels);
    Engine::ResetForTests();
}

void FrameOverTheBusiestRoomWithAPopupOpen(benchmark::State& state, bool keepsPixels) {
    if (StartOverTheBusiestRoom(state)) {
        PopupController::Instance()->Show<SettingsPopup>(false, Engine::Any(), true, false);
        for (int frame = 0; frame < 60; ++frame) Engine::FrameLoop::Step(1.0 / 60.0);
        if (!dynamic_cast<SettingsPopup*>(PopupController::Instance()->Current())) {
            state.SkipWithError("the settings did not open");
        } else {
            MeasureFrames(state, keepsPixels);
        }
    }
    Engine::ResetForTests();
}

void BM_WindowFrameOverTheBusiestRoom(benchmark::State& state) { FrameOverTheBusiestRoom(state, true); }
BENCHMARK(BM_WindowFrameOverTheBusiestRoom)->Unit(benchmark::kMillisecond);

void BM_WindowFrameOverTheBusiestRoomWithAPopupOpen(benchmark::State& state) { FrameOverTheBusiestRoomWithAPopupOpen(state, true); }
BENCHMARK(BM_WindowFrameOverTheBusiestRoomWithAPopupOpen)->Unit(benchmark::kMillisecond);

void BM_WindowFrameOverTheBusiestRoomDrawnWhole(benchmark::State& state) { FrameOverTheBusiestRoom(state, false); }
BENCHMARK(BM_WindowFrameOverTheBusiestRoomDrawnWhole)->Unit(benchmark::kMillisecond);

void BM_WindowFrameOverTheBusiestRoomWithAPopupOpenDrawnWhole(benchmark::State& state) {
    FrameOverTheBusiestRoomWithAPopupOpen(state, false);
}
BENCHMARK(BM_WindowFrameOverTheBusiestRoomWithAPopupOpenDrawnWhole)->Unit(benchmark::kMillisecond);

// The reference: every pixel of the window written once.
void BM_ReferenceEveryPixelOfTheWindowOnce(benchmark::State& state) {
    std::vector<std::uint32_t> pixels(540u * 960u);
    std::uint32_t colour = 0xFF336699u;
    for (auto _ : state) {
        for (std::uint32_t& p : pixels) p = colour;
        colour ^= 0x00010101u;
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReferenceEveryPixelOfTheWindowOnce)->Unit(benchmark::kMillisecond);

}  // namespace
