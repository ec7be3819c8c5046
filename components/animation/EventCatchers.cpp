/*
 * Turns engine callbacks on a component into scene events, so that pointer, collision, trigger and
 * animation activity can be handled by listeners instead of a new subclass. Each callback invokes
 * its one matching event at once, with no filtering and no stored state. The end of the file
 * registers the events as fields under their own names, and static initialisation registers two of
 * the animation methods as clip event receivers.
 */
#include "components/animation/EventCatchers.h"

#include "platform/animation/ClipEvents.h"
#include "platform/runtime/Reflection.h"

namespace Tolvane {

using Engine::UI::PointerEventData;

// Listeners get the address of the caller's own event data, not a copy, so they share one object
// with the code that sent it and should not keep the pointer after the call.
void EventCatcherPointer::OnPointerDown(PointerEventData& eventData) { pointerDown.Invoke(&eventData); }
void EventCatcherPointer::OnPointerEnter(PointerEventData& eventData) { pointerEnter.Invoke(&eventData); }
void EventCatcherPointer::OnPointerClick(PointerEventData& eventData) { pointerClick.Invoke(&eventData); }
void EventCatcherPointer::OnPointerExit(PointerEventData& eventData) { pointerExit.Invoke(&eventData); }
void EventCatcherPointer::OnPointerUp(PointerEventData& eventData) { pointerUp.Invoke(&eventData); }

// Collisions are handed on as the constant reference received, while the trigger catchers below
// pass the other collider's address.
void EventCatcherCollision::OnCollisionEnter(const Engine::Physics::Collision& c) { onCollisionEnter.Invoke(c); }
void EventCatcherCollision::OnCollisionStay(const Engine::Physics::Collision& c) { onCollisionStay.Invoke(c); }
void EventCatcherCollision::OnCollisionExit(const Engine::Physics::Collision& c) { onCollisionExit.Invoke(c); }

void EventCatcherCollision2D::OnCollisionEnter2D(const Engine::Physics::Collision2D& c) { onCollisionEnter2D.Invoke(c); }
void EventCatcherCollision2D::OnCollisionStay2D(const Engine::Physics::Collision2D& c) { onCollisionStay2D.Invoke(c); }
void EventCatcherCollision2D::OnCollisionExit2D(const Engine::Physics::Collision2D& c) { onCollisionExit2D.Invoke(c); }

void EventCatcherTrigger::OnTriggerEnter(Engine::Physics::Collider& other) { onTriggerEnter.Invoke(&other); }
void EventCatcherTrigger::OnTriggerStay(Engine::Physics::Collider& other) { onTriggerStay.Invoke(&other); }
void EventCatcherTrigger::OnTriggerExit(Engine::Physics::Collider& other) { onTriggerExit.Invoke(&other); }

void EventCatcherTrigger2D::OnTriggerEnter2D(Engine::Physics::Collider2D& other) { onTriggerEnter2D.Invoke(&other); }
void EventCatcherTrigger2D::OnTriggerStay2D(Engine::Physics::Collider2D& other) { onTriggerStay2D.Invoke(&other); }
void EventCatcherTrigger2D::OnTriggerExit2D(Engine::Physics::Collider2D& other) { onTriggerExit2D.Invoke(&other); }

// Defined here rather than in the class, so that code using this catcher pulls in this object file
// and with it the clip event registration below.
EventCatcherAnimation::~EventCatcherAnimation() = default;
void EventCatcherAnimation::AnimEventString(const std::string& s) { stringEvents.Invoke(s); }
void EventCatcherAnimation::AnimEventFloat(float f) { floatEvents.Invoke(f); }
// Both values travel in one call, so a listener never has to pair a string with a float from
// separate events.
void EventCatcherAnimation::AnimEventStringFloat(const std::string& s, float f) { stringFloatEvents.Invoke(s, f); }

namespace {
// Runs once during static initialisation, for its side effect only. The two methods registered
// take a single argument each; the one with a string and a float is registered by name in the
// reflection block instead. The strings are what clips refer to and must stay the same if a method
// is renamed.
const bool receivers = [] {
    using Engine::Animation::ClipEvents;
    ClipEvents::Register<EventCatcherAnimation>("AnimEventString", &EventCatcherAnimation::AnimEventString);
    ClipEvents::Register<EventCatcherAnimation>("AnimEventFloat", &EventCatcherAnimation::AnimEventFloat);
    return true;
}();
}  // namespace
}  // namespace Tolvane

using namespace Tolvane;

// Only the events are registered for this catcher and the physics ones; their callbacks are not
// reflected as methods, unlike those of the animation catcher.
ENGINE_REFLECT(Tolvane::EventCatcherPointer) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(pointerEnter);
    ENGINE_FIELD(pointerDown);
    ENGINE_FIELD(pointerClick);
    ENGINE_FIELD(pointerUp);
    ENGINE_FIELD(pointerExit);
    reflect.Factory();
}

ENGINE_REFLECT(Tolvane::EventCatcherCollision) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(onCollisionEnter);
    ENGINE_FIELD(onCollisionStay);
    ENGINE_FIELD(onCollisionExit);
    reflect.Factory();
}

// The 2D catchers are types of their own, with 2D in their field names, so data written for the 3D
// ones does not fit them.
ENGINE_REFLECT(Tolvane::EventCatcherCollision2D) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(onCollisionEnter2D);
    ENGINE_FIELD(onCollisionStay2D);
    ENGINE_FIELD(onCollisionExit2D);
    reflect.Factory();
}

ENGINE_REFLECT(Tolvane::EventCatcherTrigger) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(onTriggerEnter);
    ENGINE_FIELD(onTriggerStay);
    ENGINE_FIELD(onTriggerExit);
    reflect.Factory();
}

ENGINE_REFLECT(Tolvane::EventCatcherTrigger2D) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(onTriggerEnter2D);
    ENGINE_FIELD(onTriggerStay2D);
    ENGINE_FIELD(onTriggerExit2D);
    reflect.Factory();
}

ENGINE_REFLECT(Tolvane::EventCatcherAnimation) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(stringEvents);
    ENGINE_FIELD(floatEvents);
    ENGINE_FIELD(stringFloatEvents);
    ENGINE_METHOD(AnimEventString);
    ENGINE_METHOD(AnimEventFloat);
    // Registered under an explicit name, which has to be kept in step with any data that calls it.
    Engine::SceneMethod<&EventCatcherAnimation::AnimEventStringFloat>(reflect, "AnimEventStringFloat");
    reflect.Factory();
}
