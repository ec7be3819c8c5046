#pragma once
// TapTapButton: raises onClick when `rate` clicks fall within one second of the device clock from
// the first click of a series (a click more than a second after the series began starts a new
// one); the firing click ends the series.
// ScaleButton: a selectable that scales to `scale` times its rest size over `time` while pressed
// and back over `time` when released (game time); a release during the press waits for the press
// scaling to end. Click raises onClick; disabling restores the rest size.
#include "platform/core/SceneEvent.h"
#include "platform/math/Vector3.h"
#include "platform/time/Routine.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/Selectable.h"

class TapTapButton : public Engine::Behaviour, public Engine::UI::IPointerClickHandler {
public:
    TapTapButton() = default;
    TapTapButton(const TapTapButton& other)
        : Engine::UI::IEventSystemHandler(other), Behaviour(other), rate(other.rate), onClick(other.onClick) {}

    int rate = 5;
    Engine::SceneEvent<> onClick;

    int Count() const { return count; }
    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;
    // One click at the device clock's now (the pointer handler's work).
    void Tap();

private:
    int count = 0;
    double stamp = 0.0;
};

class ScaleButton : public Engine::UI::Selectable, public Engine::UI::IPointerClickHandler {
public:
    ScaleButton() = default;
    ScaleButton(const ScaleButton& other);

    float scale = 1.15f;
    float time = 0.1f;
    Engine::SceneEvent<> onClick;

    bool GoingDown() const { return goingDown; }
    bool GoingUp() const { return goingUp; }

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    static Engine::Routine Scaling(Engine::Ref<ScaleButton> self, float factor, bool press);

    Engine::Vector3 scale0 = Engine::Vector3::one();
    bool goingDown = false;
    bool goingUp = false;
    Engine::RoutineHandle running;
};
