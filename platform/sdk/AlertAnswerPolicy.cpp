/*
 * A late-update hook polls for an open alert and answers it in a later frame than the one that
 * first saw it. Install, Remove and the hook share one state record.
 */
#include "platform/sdk/AlertAnswerPolicy.h"

#include <cstdint>

#include "platform/native/NativePlugin.h"
#include "platform/time/EngineReset.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"

namespace Engine::Sdk {

namespace {

struct PolicyState {
    std::uint64_t hook = 0;
    int button = 0;
    bool seen = false;
    std::int64_t seenFrame = 0;
};

PolicyState& P() {
    static PolicyState state;
    return state;
}

void Check() {
    PolicyState& p = P();
    if (!NativePlugin::OpenAlert()) {
        p.seen = false;
        return;
    }
    if (!p.seen) {
        p.seen = true;
        p.seenFrame = Time::frameCount();
        return;
    }
    // An alert first seen in frame 10 is answered in frame 11. The flag is cleared before the
    // call, so an alert opened by the answer gets its own wait.
    if (Time::frameCount() > p.seenFrame) {
        p.seen = false;
        NativePlugin::AnswerAlert(p.button);
    }
}

}  // namespace

void AlertAnswerPolicy::Install(int button) {
    static const bool resetRegistered = [] {
        AddResetHandler([] { AlertAnswerPolicy::Remove(); });
        return true;
    }();
    (void)resetRegistered;
    PolicyState& p = P();
    p.button = button;
    p.seen = false;
    // Installing again keeps the existing hook; it only changes the button and restarts the wait.
    if (p.hook == 0) p.hook = FrameLoop::AddPhaseHook(FramePhase::LateUpdate, "AlertAnswerPolicy", &Check);
}

void AlertAnswerPolicy::Remove() {
    PolicyState& p = P();
    if (p.hook != 0) FrameLoop::RemovePhaseHook(p.hook);
    p.hook = 0;
    p.seen = false;
}

bool AlertAnswerPolicy::Installed() { return P().hook != 0; }

}  // namespace Engine::Sdk
