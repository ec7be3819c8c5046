#pragma once
// InteractiveTapTarget: a collider's object that reacts to taps. When a tap that did not start
// over the interface hits it, onTapped(this) is raised; with blockFurtherTap (the default) the
// tap goes no further (it is not a void tap: no speed-up, no vibration). OnTapped() raises
// onTapped directly (bound in the scenes). Its handler joins InputController::OnTapInteractive
// while it is enabled.
#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"
#include "platform/input/Touch.h"

class InteractiveTapTarget : public Engine::Behaviour {
public:
    using OnTapEvent = Engine::SceneEvent<InteractiveTapTarget*>;

    InteractiveTapTarget() = default;
    InteractiveTapTarget(const InteractiveTapTarget& other)
        : Behaviour(other), blockFurtherTap(other.blockFurtherTap), onTapped(other.onTapped) {}
    ~InteractiveTapTarget() override;

    bool blockFurtherTap = true;
    OnTapEvent onTapped;

    void OnTapped() { onTapped.Invoke(this); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTapInteractive(const Engine::Input::Finger& finger, InteractiveTapTarget* target);
};
