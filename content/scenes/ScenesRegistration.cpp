#include "content/scenes/ScenesRegistration.h"

// reflected headers: begin
#include "content/scenes/AvatarPaint.h"
#include "content/scenes/HeadlessStatus.h"
#include "content/scenes/LauncherSplash.h"
#include "content/scenes/VideoButtonTemplate.h"
// reflected headers: end
#include "content/scenes/UniverseScene.h"
#include "platform/runtime/Registration.h"

void RegisterScenes() {
    Engine::Registration registration("scenes");
    // reflected types: begin
    ENGINE_REGISTER(registration, AvatarPaint);
    ENGINE_REGISTER(registration, HeadlessStatus);
    ENGINE_REGISTER(registration, LauncherSplash);
    ENGINE_REGISTER(registration, RewardLine);
    // reflected types: end
    // The universe controllers of every game scene start the game's views, tutorial and shop.
    UniverseScene::Install();
}
