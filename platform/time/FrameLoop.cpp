#include "platform/time/FrameLoop.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Lifecycle.h"
#include "platform/time/RoutineScheduler.h"
#include "platform/time/Time.h"

namespace Engine {

namespace {

struct LoopState {
    bool inFrame = false;
    std::function<void()> inputHook;
    std::function<void()> renderHook;
    struct PhaseHook {
        FramePhase phase;
        std::string name;
        std::function<void()> hook;
    };
    std::vector<PhaseHook> phaseHooks;
};

LoopState& Loop() {
    static LoopState state;
    return state;
}

void RunHook(const std::function<void()>& hook, std::string_view name) {
    if (!hook) return;
    Detail::Guarded(nullptr, name, hook);
}

void RunPhaseHooks(FramePhase phase) {
    // By index: a hook may register another one.
    auto& hooks = Loop().phaseHooks;
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        if (hooks[i].phase != phase) continue;
        const std::function<void()> hook = hooks[i].hook;
        const std::string name = hooks[i].name;
        RunHook(hook, name);
    }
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
        Detail::DispatchPhase("FixedUpdate", &Detail::BehaviourAccess::FixedUpdate);
        RunPhaseHooks(FramePhase::FixedStep);
        routines.ResumePass(Detail::RoutinePhase::FixedStep);
        Detail::TimeEndFixedSteps();
    }

    RunHook(Loop().inputHook, "Input");
    RunPhaseHooks(FramePhase::Input);
    Detail::DispatchPhase("Update", &Detail::BehaviourAccess::Update);
    RunPhaseHooks(FramePhase::Update);
    routines.ResumePass(Detail::RoutinePhase::Routines);
    Detail::DispatchPhase("LateUpdate", &Detail::BehaviourAccess::LateUpdate);
    RunHook(Loop().renderHook, "Render");
    routines.ResumePass(Detail::RoutinePhase::EndOfFrame);
    Detail::ProcessDestroyRequests();
}

bool FrameLoop::InFrame() { return Loop().inFrame; }

void FrameLoop::SetInputHook(std::function<void()> hook) { Loop().inputHook = std::move(hook); }
void FrameLoop::SetRenderHook(std::function<void()> hook) { Loop().renderHook = std::move(hook); }

void FrameLoop::SetPhaseHook(FramePhase phase, std::string name, std::function<void()> hook) {
    for (auto& entry : Loop().phaseHooks) {
        if (entry.phase == phase && entry.name == name) {
            entry.hook = std::move(hook);
            return;
        }
    }
    Loop().phaseHooks.push_back({phase, std::move(name), std::move(hook)});
}

namespace Detail {
void ResetFrameLoop() {
    Loop().inputHook = nullptr;
    Loop().renderHook = nullptr;
}
}  // namespace Detail

}  // namespace Engine
