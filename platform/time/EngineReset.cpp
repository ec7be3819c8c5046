/*
 * Brings the process-wide engine state back to its start by calling each module's reset in a fixed
 * order, after the handlers other modules registered.
 */
#include "platform/time/EngineReset.h"

#include "platform/core/Lifecycle.h"
#include "platform/core/SceneRegistry.h"
#include "platform/runtime/GlobalState.h"
#include "platform/time/Application.h"
#include "platform/time/RoutineScheduler.h"
#include "platform/time/Time.h"

#include <vector>

namespace Engine {

namespace Detail {
void ResetFrameLoop();
}

namespace {
std::vector<std::function<void()>>& ResetHandlers() {
    // Built on first use, so a handler can be registered even during static initialisation; a
    // reset runs the list but does not empty it.
    static std::vector<std::function<void()>> handlers;
    return handlers;
}
}  // namespace

void AddResetHandler(std::function<void()> handler) { ResetHandlers().push_back(std::move(handler)); }

void ResetForTests() {
    for (std::size_t i = 0; i < ResetHandlers().size(); ++i) ResetHandlers()[i]();
    Detail::RoutineScheduler::Instance().Reset();
    Detail::ResetCoreState();
    SceneRegistry::Clear();
    Detail::ResetFrameLoop();
    Detail::ResetTime();
    Detail::ResetApplication();
    // Last: what the registry clears may hold pointers to objects or assets, never the reverse.
    GlobalState::ClearAll();
}

}  // namespace Engine
