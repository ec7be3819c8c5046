/*
 * Turns pointer presses into a scale animation and clicks into the OnClicked hook. A press and a
 * release each stop the running zoom and start a new one from the factor applied at that moment,
 * so the two never pull the scale in different directions. The scale is changed by ratios against
 * scaleFactor, which therefore has to match what the transform already carries.
 */
#include "ui/widgets/RippleBase.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"

ENGINE_REFLECT(RippleBase) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(interactable);
    ENGINE_FIELD(invokeOnce);
    ENGINE_FIELD(activeScale);
    ENGINE_FIELD(realtime);
    ENGINE_METHOD(ResetInvokeState);
}

ENGINE_REFLECT(RippleButton) { reflect.Base<RippleBase>(); }

// A copy starts unclicked and at rest: invokeOnce counts the clicks of each element.
RippleBase::RippleBase(const RippleBase& other)
    : Engine::UI::IEventSystemHandler(other),
      Behaviour(other),
      interactable(other.interactable),
      invokeOnce(other.invokeOnce),
      activeScale(other.activeScale),
      realtime(other.realtime) {}

RippleButton::RippleButton() {
    interactable = true;
    realtime = true;
    activeScale = 1.1f;
}

void RippleBase::Start() { scaleFactor = 1.0f; }

void RippleBase::OnEnable() { invoked = false; }

void RippleBase::OnDisable() {
    // The zoom stops first, so that no later step of it overwrites the rest size set next.
    StopCoroutine(zoom);
    ApplyFactor(1.0f);
}

void RippleBase::OnPointerClick(Engine::UI::PointerEventData&) {
    if (!interactable) return;
    if (invokeOnce && invoked) return;
    // Set before OnClicked, so that with invokeOnce a click raised from inside the handler is
    // refused too.
    invoked = true;
    OnClicked();
}

void RippleBase::ApplyFactor(float factor) {
    // Scaling by the ratio of the new factor to the old keeps the rest size without storing it:
    // 1.0 to 1.1 multiplies by 1.1, and 1.1 back to 1.0 divides by 1.1.
    if (scaleFactor != 0.0f) transform()->SetLocalScale(transform()->localScale() * (factor / scaleFactor));
    scaleFactor = factor;
}

float RippleBase::Step() const { return realtime ? Engine::Time::unscaledDeltaTime() : Engine::Time::deltaTime(); }

Engine::Routine RippleBase::Zoom(Engine::Ref<RippleBase> self, float from, float to, float duration) {
    float elapsed = 0.0f;
    while (self) {
        co_await Engine::NextFrame{};
        // The element can be destroyed during the wait, so the reference is tested again before
        // use.
        if (!self) co_return;
        elapsed += self->Step();
        // The clamp makes a long last frame land on `to`: 0.13 s elapsed of 0.1 s gives k = 1, not
        // 1.3.
        const float k = std::clamp(elapsed / duration, 0.0f, 1.0f);
        self->ApplyFactor(from + k * (to - from));
        if (elapsed >= duration) co_return;
    }
}

void RippleBase::OnPointerDown(Engine::UI::PointerEventData&) {
    if (!interactable || !sceneObject()->activeInHierarchy()) return;
    StopCoroutine(zoom);
    zoom = StartCoroutine(Zoom(Engine::Ref<RippleBase>(this), scaleFactor, activeScale, ZoomInTime));
}

// `interactable` is not tested here, so an element disabled for input while held still shrinks
// back.
void RippleBase::OnPointerUp(Engine::UI::PointerEventData&) {
    StopCoroutine(zoom);
    if (!sceneObject()->activeInHierarchy()) return;
    zoom = StartCoroutine(Zoom(Engine::Ref<RippleBase>(this), scaleFactor, 1.0f, ZoomOutTime));
}
