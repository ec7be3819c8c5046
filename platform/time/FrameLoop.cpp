#include "platform/time/FrameLoop.h"

#include <stdexcept>

#include "platform/core/Lifecycle.h"
#include "platform/time/RoutineScheduler.h"
#include "platform/time/Time.h"

namespace Engine {

namespace {

struct LoopState {
    bool inFrame = false;
    std::function<void()> inputHook;
    std::function<void()> renderHook;
};

LoopState& Loop() {
    static LoopState state;
    return state;
}

void RunHook(const std::function<void()>& hook, std::string_view name) {
    if (!hook) return;
    Detail::Guarded(nullptr, name, hook);
}

class FrameGuard {
public:
    FrameGuard() { Loop().inFrame = true; }
    ~FrameGuard() { Loop().inFrame = false; }
};

}  // namespace

void FrameLoop::Step(double unscaledDelta) {
    if (Loop().inFrame) throw std::logic_error("FrameLoop::Step: a frame is already running");
    if (!(unscaledDelta >= 0.0)) throw std::invalid_argument("FrameLoop::Step: the delta must not be negative");
    FrameGuard frame;
    Detail::CallbackScope scope;
    auto& routines = Detail::RoutineScheduler::Instance();

    Detail::TimeBeginFrame(unscaledDelta);
    Detail::ProcessSceneOperations();
    Detail::RunPendingStarts();

    while (Detail::TimeFixedStepDue()) {
        Detail::TimeBeginFixedStep();
        Detail::DispatchFramePhase(Detail::FramePhase::FixedUpdate);
        routines.ResumePass(Detail::RoutinePhase::FixedStep);
        Detail::TimeEndFixedSteps();
    }

    RunHook(Loop().inputHook, "Input");
    Detail::DispatchFramePhase(Detail::FramePhase::Update);
    routines.ResumePass(Detail::RoutinePhase::Routines);
    Detail::DispatchFramePhase(Detail::FramePhase::LateUpdate);
    RunHook(Loop().renderHook, "Render");
    routines.ResumePass(Detail::RoutinePhase::EndOfFrame);
    Detail::ProcessDestroyRequests();
}

bool FrameLoop::InFrame() { return Loop().inFrame; }

void FrameLoop::SetInputHook(std::function<void()> hook) { Loop().inputHook = std::move(hook); }
void FrameLoop::SetRenderHook(std::function<void()> hook) { Loop().renderHook = std::move(hook); }

namespace Detail {
void ResetFrameLoop() {
    Loop().inputHook = nullptr;
    Loop().renderHook = nullptr;
}
}  // namespace Detail

}  // namespace Engine
