/*
 * Drives the start-up registrations from one table: RegisterAll runs its functions from top to
 * bottom, Require looks up each name in the engine's record of what has run, and Names lists them.
 * A new module therefore needs only a row at the place where it should run.
 */
#include "content/scenes/GameRegistration.h"

#include <mutex>
#include <stdexcept>

#include "components/ComponentsRegistration.h"
#include "content/scenes/ScenesRegistration.h"
#include "economy/EconomyRegistration.h"
#include "foundation/FoundationRegistration.h"
#include "platform/animation/AnimationRegistration.h"
#include "platform/assets/AssetsRegistration.h"
#include "platform/runtime/Registration.h"
#include "platform/sdk/SdkRegistration.h"
#include "platform/ui/UiRegistration.h"
#include "presentation/PresentationRegistration.h"
#include "services/ServicesRegistration.h"
#include "stages/StagesRegistration.h"
#include "ui/UiRegistration.h"
#ifdef IDLE_DEVTOOLS
#include "devtools/DevtoolsRegistration.h"
#endif

namespace GameRegistration {

namespace {

// The name must match the one the function registers under, because Require searches by it.
struct Step {
    const char* name;
    void (*run)();
};

// Engine modules first, then the game's folders in the order of their layers.
constexpr Step kSteps[] = {
    {"engine.assets", &Engine::RegisterAssetsModule},
    {"engine.ui", &Engine::UI::RegisterUiModule},
    {"engine.animation", &Engine::Animation::RegisterAnimationModule},
    {"engine.sdk", &Engine::Sdk::RegisterSdkModule},
    {"foundation", &RegisterFoundation},
    {"economy", &RegisterEconomy},
    {"services", &RegisterServices},
    {"components", &RegisterComponents},
    {"presentation", &RegisterPresentation},
    {"ui", &RegisterUi},
    {"stages", &RegisterStages},
#ifdef IDLE_DEVTOOLS
    {"devtools", &RegisterDevtools},
#endif
    {"scenes", &RegisterScenes},
};

}  // namespace

void RegisterAll() {
    static std::once_flag once;
    // Concurrent callers wait here until the first has finished. If a step or Require throws, the
    // flag stays unset and the exception reaches the caller, so the next call starts again from
    // the first step.
    std::call_once(once, [] {
        for (const Step& step : kSteps) step.run();
        // Each function opens the registration of its own name: a step listed under the wrong name
        // would leave a gap that only shows later.
        Require();
    });
}

// Runs nothing itself, and gathers all the gaps before throwing, so one failure reports them
// together.
void Require() {
    std::vector<std::string> missing;
    for (const Step& step : kSteps) {
        if (!Engine::Registration::HasRun(step.name)) missing.emplace_back(step.name);
    }
    if (missing.empty()) return;
    std::string names;
    // The separator goes before every name but the first: missing "economy" and "ui" give
    // "economy, ui".
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    throw std::logic_error("registration never called: " + names);
}

// Read from the table, not from what has run; "devtools" appears only in builds with
// IDLE_DEVTOOLS.
std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const Step& step : kSteps) names.emplace_back(step.name);
    return names;
}

}  // namespace GameRegistration
