#include "platform/time/EngineReset.h"

#include "platform/core/Lifecycle.h"
#include "platform/core/SceneRegistry.h"
#include "platform/time/Application.h"
#include "platform/time/RoutineScheduler.h"
#include "platform/time/Time.h"

namespace Engine {

namespace Detail {
void ResetFrameLoop();
}

void ResetForTests() {
    Detail::RoutineScheduler::Instance().Reset();
    Detail::ResetCoreState();
    SceneRegistry::Clear();
    Detail::ResetFrameLoop();
    Detail::ResetTime();
    Detail::ResetApplication();
}

}  // namespace Engine
