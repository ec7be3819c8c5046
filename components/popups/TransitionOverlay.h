#pragma once
// Tolvane::TransitionOverlay: a screen transition in three phases: the in-routine, a covered
// phase, then the out-routine.
//
// Transition(yield, inTime, outTime, preWait, postWait, realtime) starts, on this component:
// Transitioning := true, OnStartTransition(), TransitionIn, a wait of preWait seconds when above 0
// (real time when `realtime`, else game time), the routine `yield` returns when given, a wait of
// postWait seconds when above 0, TransitionOut, OnEndTransition(), Transitioning := false.
// While one runs, another Transition logs "Already transitioning" (tag "GAME" in red, with this
// overlay as context) and starts nothing. Deactivating the object ends a running transition
// (its routine stops) without OnEndTransition, and a new one may start.
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/time/Routine.h"

namespace Tolvane {

class TransitionOverlay : public Engine::Behaviour {
public:
    using CoveredPhase = std::function<Engine::Routine()>;

    bool Transitioning() const { return transitioning_; }

    void Transition(CoveredPhase yield, float inTime, float outTime, float preWait = 0.0f, float postWait = 0.0f,
                    bool realtime = false);

    virtual void Setup() {}
    virtual void OnStartTransition() {}
    virtual Engine::Routine TransitionIn(float time, bool realtime) = 0;
    virtual Engine::Routine TransitionOut(float time, bool realtime) = 0;
    virtual void OnEndTransition() {}

protected:
    TransitionOverlay() = default;
    TransitionOverlay(const TransitionOverlay&) = default;

    // A deactivated object ends the transition routine; without this the overlay would refuse
    // every later transition.
    void OnDisable() override;

private:
    static Engine::Routine Run(TransitionOverlay* self, CoveredPhase yield, float inTime, float outTime,
                               float preWait, float postWait, bool realtime);

    bool transitioning_ = false;
};

}  // namespace Tolvane
