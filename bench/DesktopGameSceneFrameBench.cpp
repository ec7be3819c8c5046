// A full frame of the game scene as the player sees it with the shop open over the main screen:
// the scene's update, tween and layout passes, then drawing with the desktop back end on SDL's
// software renderer at the default window size (540 x 960).
#include <benchmark/benchmark.h>

#include <filesystem>

#include <SDL.h>

#include "bench/BenchSupport.h"
#include "platform/core/Screen.h"
#include "platform/desktop/Backend.h"
#include "platform/time/EngineReset.h"
#include "platform/time/FrameLoop.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/ShopPopup.h"

namespace {

void BM_FullFrameOfTheGameSceneWithTheShopOpen(benchmark::State& state) {
    BenchSupport::FreshEngine(BenchSupport::TempFolderPath("scene-frame-bench"));
    Engine::Screen::SetResolution(540, 960);
    Engine::Desktop::Backend::Install();
    BenchSupport::LoadGameScene();
    for (int frame = 0; frame < 10; ++frame) Engine::FrameLoop::Step(1.0 / 60.0);
    PopupController* popups = PopupController::Instance();
    if (!popups) {
        state.SkipWithError("no popup layer in the game scene");
        Engine::ResetForTests();
        return;
    }
    // The start popups (offline income, character, skin colour) give way to the shop.
    popups->DismissAll(false);
    popups->Show<ShopPopup>(false, Engine::Any(ShopPopup::Location{0, 0}), true, false);
    for (int frame = 0; frame < 60; ++frame) Engine::FrameLoop::Step(1.0 / 60.0);
    if (!dynamic_cast<ShopPopup*>(popups->Current())) {
        state.SkipWithError("the shop did not open");
        Engine::ResetForTests();
        return;
    }
    Engine::Desktop::OffscreenTarget target(540, 960);
    Engine::Desktop::Backend::DrawFrame(target.painter());  // glyphs and textures uploaded once
    for (auto _ : state) {
        Engine::FrameLoop::Step(1.0 / 60.0);
        Engine::Desktop::Backend::DrawFrame(target.painter());
        SDL_RenderFlush(target.painter().renderer());
        benchmark::ClobberMemory();
    }
    Engine::ResetForTests();
}
BENCHMARK(BM_FullFrameOfTheGameSceneWithTheShopOpen)->Unit(benchmark::kMillisecond);

}  // namespace
