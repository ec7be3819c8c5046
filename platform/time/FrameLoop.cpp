/*
 * Runs one frame as a fixed series of phases, and keeps the hooks that other modules hang into
 * them. A single process-wide state holds the hook list, the input and render hooks, the drawn
 * flag and the mark that a frame is running. Step passes control in turn to the clocks, the
 * behaviour callbacks, the hooks of the phase and the routines waiting for it. Removing a hook
 * depends on that mark: during a frame, entries are only emptied, never erased.
 */
#include "platform/time/FrameLoop.h"

#include <stdexcept>
#include <vector>

#include "platform/core/Lifecycle.h"
#include "platform/time/RoutineScheduler.h"
#include "platform/time/Time.h"

namespace Engine {

namespace {

// An entry whose `hook` is empty counts as removed: passes skip it and registering by name does
// not match it.
struct PhaseHook {
    std::uint64_t id = 0;
    FramePhase phase = FramePhase::Update;
    std::string name;
    std::function<void()> hook;
    std::function<bool()> idle;
};

struct LoopState {
    bool inFrame = false;
    bool drawn = true;
    std::vector<PhaseHook> phaseHooks;
    // Starts at 1, so that 0 is not handed out as an id.
    std::uint64_t nextHookId = 1;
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

void RunPhaseHooks(FramePhase phase) {
    // By index over the count at entry: a hook added or removed by another hook takes effect
    // from the next frame without invalidating this pass.
    auto& hooks = Loop().phaseHooks;
    const std::size_t count = hooks.size();
    for (std::size_t i = 0; i < count && i < hooks.size(); ++i) {
        if (hooks[i].phase != phase || !hooks[i].hook) continue;
        // Called through a copy, because the hook may remove itself or add another, which empties
        // or moves the stored function while it runs.
        std::function<void()> hook = hooks[i].hook;
        Detail::Guarded(nullptr, hooks[i].name, hook);
    }
}

// Whether every FixedUpdate hook says the step just run did nothing and the next would not either.
bool FixedHooksIdle() {
    for (const PhaseHook& entry : Loop().phaseHooks) {
        if (entry.phase != FramePhase::FixedUpdate || !entry.hook) continue;
        // One hook without an idle test, or one that answers false, is enough to keep the
        // remaining steps running in full.
        if (!entry.idle || !entry.idle()) return false;
    }
    return true;
}

// Clears the mark in its destructor, so that an exception leaving Step does not make every later
// frame look reentrant.
class FrameGuard {
public:
    FrameGuard() { Loop().inFrame = true; }
    ~FrameGuard() { Loop().inFrame = false; }
};

}  // namespace

void FrameLoop::Step(double unscaledDelta) {
    if (Loop().inFrame) throw std::logic_error("FrameLoop::Step: a frame is already running");
    // Written as a negated comparison so that NaN, which fails every comparison, is refused as
    // well.
    if (!(unscaledDelta >= 0.0)) throw std::invalid_argument("FrameLoop::Step: the delta must not be negative");
    FrameGuard frame;
    Detail::CallbackScope scope;
    auto& routines = Detail::RoutineScheduler::Instance();

    Detail::TimeBeginFrame(unscaledDelta);
    Detail::ProcessSceneOperations();
    Detail::RunPendingStarts();

    while (Detail::TimeFixedStepDue()) {
        Detail::TimeBeginFixedStep();
        // Asked before the step, since the resume pass below may leave no routine waiting although
        // one did run.
        const bool resumed = routines.HasWaiting(Detail::RoutinePhase::FixedStep);
        const bool called = Detail::DispatchFramePhase(Detail::FramePhase::FixedUpdate);
        RunPhaseHooks(FramePhase::FixedUpdate);
        routines.ResumePass(Detail::RoutinePhase::FixedStep);
        Detail::TimeEndFixedSteps();
        // The second HasWaiting catches a routine that began to wait for a fixed step during this
        // one: it needs the next step to run in full.
        if (!called && !resumed && !routines.HasWaiting(Detail::RoutinePhase::FixedStep) && FixedHooksIdle()) {
            // Nothing ran in that step, so nothing moved: the steps left would each do nothing.
            while (Detail::TimeFixedStepDue()) {
                // Only the clock moves here: with five steps due and the first one idle, the other
                // four pass through this loop.
                Detail::TimeBeginFixedStep();
                Detail::TimeEndFixedSteps();
            }
        }
    }

    RunHook(Loop().inputHook, "Input");
    RunPhaseHooks(FramePhase::Input);
    Detail::DispatchFramePhase(Detail::FramePhase::Update);
    RunPhaseHooks(FramePhase::Update);
    routines.ResumePass(Detail::RoutinePhase::Routines);
    RunPhaseHooks(FramePhase::Animation);
    Detail::DispatchFramePhase(Detail::FramePhase::LateUpdate);
    RunPhaseHooks(FramePhase::LateUpdate);
    // Read at this point of the frame, so a change made by an earlier phase already counts for the
    // current frame.
    if (Loop().drawn) {
        RunPhaseHooks(FramePhase::Layout);
        RunHook(Loop().renderHook, "Render");
    }
    routines.ResumePass(Detail::RoutinePhase::EndOfFrame);
    Detail::ProcessDestroyRequests();
}

bool FrameLoop::InFrame() { return Loop().inFrame; }
void FrameLoop::SetDrawn(bool drawn) { Loop().drawn = drawn; }
bool FrameLoop::drawn() { return Loop().drawn; }

void FrameLoop::SetInputHook(std::function<void()> hook) { Loop().inputHook = std::move(hook); }
void FrameLoop::SetRenderHook(std::function<void()> hook) { Loop().renderHook = std::move(hook); }

std::uint64_t FrameLoop::AddPhaseHook(FramePhase phase, std::string name, std::function<void()> hook,
                                      std::function<bool()> idle) {
    const std::uint64_t id = Loop().nextHookId++;
    Loop().phaseHooks.push_back(PhaseHook{id, phase, std::move(name), std::move(hook), std::move(idle)});
    return id;
}

void FrameLoop::RemovePhaseHook(std::uint64_t id) {
    // Cleared in place rather than erased, so that a pass running over the list stays valid.
    for (auto& hook : Loop().phaseHooks) {
        if (hook.id == id) hook.hook = nullptr;
    }
    // Outside a frame no pass is walking the list, so this also sweeps out the entries emptied
    // during earlier frames.
    if (!Loop().inFrame) {
        std::erase_if(Loop().phaseHooks, [](const PhaseHook& h) { return !h.hook; });
    }
}

void FrameLoop::SetPhaseHook(FramePhase phase, std::string name, std::function<void()> hook,
                             std::function<bool()> idle) {
    for (auto& entry : Loop().phaseHooks) {
        // Phase and name must both match; the replaced entry keeps its id and its place in the
        // order.
        if (entry.hook && entry.phase == phase && entry.name == name) {
            entry.hook = std::move(hook);
            entry.idle = std::move(idle);
            return;
        }
    }
    AddPhaseHook(phase, std::move(name), std::move(hook), std::move(idle));
}

namespace Detail {
// Leaves the phase hooks and the id counter alone, so ids held by modules stay valid across a
// reset.
void ResetFrameLoop() {
    Loop().inputHook = nullptr;
    Loop().renderHook = nullptr;
    Loop().drawn = true;
}
}  // namespace Detail

}  // namespace Engine
