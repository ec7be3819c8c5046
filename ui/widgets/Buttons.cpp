/*
 * Implements two click widgets: one that fires after a quick series of taps, and one that grows
 * while pressed. The scaling button runs one routine at a time, and the flags goingDown and
 * goingUp pass a release from the pointer handlers to that routine. A release during the press
 * scaling is only noted, and the routine starts the way back itself when it ends.
 */
#include "ui/widgets/Buttons.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Touch.h"
#include "platform/runtime/DeviceClock.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/TimeSpan.h"
#include "platform/time/Time.h"

ENGINE_REFLECT(TapTapButton) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(rate);
}

ENGINE_REFLECT(ScaleButton) {
    reflect.Base<Engine::UI::Selectable>();
    ENGINE_FIELD(scale);
    ENGINE_FIELD(time);
}

void TapTapButton::OnPointerClick(Engine::UI::PointerEventData&) { Tap(); }

void TapTapButton::Tap() {
    const double now = static_cast<double>(Engine::DeviceClock::UtcNow().Ticks()) / Engine::TimeSpan::TicksPerSecond;
    // With rate 5, a click at 10.0 s opens a series and those at 10.2, 10.4, 10.6 and 10.8 bring
    // the count to 5, which fires. A click exactly one second after the first still counts.
    if (now - stamp > 1.0) {
        count = 0;
        stamp = now;
    }
    ++count;
    if (count >= rate) {
        count = 0;
        // A zero stamp lies far more than a second back, so the next click opens a new series.
        stamp = 0.0;
        onClick.Invoke();
    }
}

// The rest size, flags and running routine are not copied; the copy takes its own rest size in
// Awake.
ScaleButton::ScaleButton(const ScaleButton& other)
    : Engine::UI::IEventSystemHandler(other),
      Selectable(other),
      scale(other.scale),
      time(other.time),
      onClick(other.onClick) {}

void ScaleButton::Awake() {
    Selectable::Awake();
    scale0 = transform()->localScale();
}

Engine::Routine ScaleButton::Scaling(Engine::Ref<ScaleButton> self, float factor, bool press) {
    // Starting from the present scale, not the rest size, avoids a jump when a press interrupts
    // the scaling back.
    const Engine::Vector3 start = self->transform()->localScale();
    const Engine::Vector3 end = self->scale0 * factor;
    const float duration = self->time;
    float elapsed = 0.0f;
    while (elapsed <= duration) {
        const float k = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        self->transform()->SetLocalScale(start + (end - start) * k);
        co_await Engine::NextFrame{};
        // The button may have been destroyed during the wait, so self is checked before it is used
        // again.
        if (!self) co_return;
        elapsed += Engine::Time::deltaTime();
    }
    ScaleButton* button = self.Get();
    button->running = Engine::RoutineHandle();
    if (press) {
        button->goingDown = false;
        // The touch state is asked as well as goingUp, so the button also scales back when no
        // finger is down and no release was reported.
        const bool held = !Engine::Input::Touch::fingers().empty();
        if (button->goingUp || !held) {
            button->running = button->StartCoroutine(Scaling(self, 1.0f, false));
        }
    } else {
        button->goingUp = false;
    }
}

void ScaleButton::OnPointerDown(Engine::UI::PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable() || !sceneObject()->activeInHierarchy()) return;
    goingDown = true;
    goingUp = false;
    StopCoroutine(running);
    running = StartCoroutine(Scaling(Engine::Ref<ScaleButton>(this), scale, true));
}

void ScaleButton::OnPointerUp(Engine::UI::PointerEventData& eventData) {
    Selectable::OnPointerUp(eventData);
    goingUp = true;
    if (goingDown || !sceneObject()->activeInHierarchy()) return;
    StopCoroutine(running);
    running = StartCoroutine(Scaling(Engine::Ref<ScaleButton>(this), 1.0f, false));
}

void ScaleButton::OnPointerClick(Engine::UI::PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void ScaleButton::OnDisable() {
    Selectable::OnDisable();
    StopAllCoroutines();
    // The stopped routine can no longer clear these flags; a goingDown left set would make the
    // next release return early.
    goingDown = goingUp = false;
    transform()->SetLocalScale(scale0);
}
