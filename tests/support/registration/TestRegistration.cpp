// Every test program is a composition root of its own: before its first test runs, it registers
// what it links, as the game's entry point does. A program that links the game registers the
// engine and every folder of the game; one that links only some engine modules registers those
// (the build names them, each as IDLE_REGISTER_<MODULE>).
#include <gtest/gtest.h>

#ifdef IDLE_REGISTER_GAME
#include "content/scenes/GameRegistration.h"
#else
#ifdef IDLE_REGISTER_ASSETS
#include "platform/assets/AssetsRegistration.h"
#endif
#ifdef IDLE_REGISTER_UI
#include "platform/ui/UiRegistration.h"
#endif
#ifdef IDLE_REGISTER_ANIMATION
#include "platform/animation/AnimationRegistration.h"
#endif
#ifdef IDLE_REGISTER_SDK
#include "platform/sdk/SdkRegistration.h"
#endif
#endif

namespace {

class RegistrationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
#ifdef IDLE_REGISTER_GAME
        GameRegistration::RegisterAll();
#else
#ifdef IDLE_REGISTER_ASSETS
        Engine::RegisterAssetsModule();
#endif
#ifdef IDLE_REGISTER_UI
        Engine::UI::RegisterUiModule();
#endif
#ifdef IDLE_REGISTER_ANIMATION
        Engine::Animation::RegisterAnimationModule();
#endif
#ifdef IDLE_REGISTER_SDK
        Engine::Sdk::RegisterSdkModule();
#endif
#endif
    }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new RegistrationEnvironment);

}  // namespace
