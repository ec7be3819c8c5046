#include "components/animation/EventCatchers.h"

#include "platform/animation/ClipEvents.h"
#include "platform/runtime/Reflection.h"

namespace Tolvane {

using Engine::UI::PointerEventData;

void EventCatcherPointer::OnPointerDown(PointerEventData& eventData) { pointerDown.Invoke(&eventData); }
void EventCatcherPointer::OnPointerEnter(PointerEventData& eventData) { pointerEnter.Invoke(&eventData); }
void EventCatcherPointer::OnPointerClick(PointerEventData& eventData) { pointerClick.Invoke(&eventData); }
void EventCatcherPointer::OnPointerExit(PointerEventData& eventData) { pointerExit.Invoke(&eventData); }
void EventCatcherPointer::OnPointerUp(PointerEventData& eventData) { pointerUp.Invoke(&eventData); }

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

EventCatcherAnimation::~EventCatcherAnimation() = default;
void EventCatcherAnimation::AnimEventString(const std::string& s) { stringEvents.Invoke(s); }
void EventCatcherAnimation::AnimEventFloat(float f) { floatEvents.Invoke(f); }
void EventCatcherAnimation::AnimEventStringFloat(const std::string& s, float f) { stringFloatEvents.Invoke(s, f); }

namespace {
const bool receivers = [] {
    using Engine::Animation::ClipEvents;
    ClipEvents::Register<EventCatcherAnimation>("AnimEventString", &EventCatcherAnimation::AnimEventString);
    ClipEvents::Register<EventCatcherAnimation>("AnimEventFloat", &EventCatcherAnimation::AnimEventFloat);
    return true;
}();
}  // namespace
}  // namespace Tolvane

using namespace Tolvane;

ENGINE_REFLECT(Tolvane::EventCatcherPointer) {
    reflect.Base<Engine::Behaviour>();
    reflect.Field("pointerEnter", &EventCatcherPointer::pointerEnter);
    reflect.Field("pointerDown", &EventCatcherPointer::pointerDown);
    reflect.Field("pointerClick", &EventCatcherPointer::pointerClick);
    reflect.Field("pointerUp", &EventCatcherPointer::pointerUp);
    reflect.Field("pointerExit", &EventCatcherPointer::pointerExit);
    reflect.Factory();
}

ENGINE_REFLECT(Tolvane::EventCatcherCollision) {
    reflect.Base<Engine::Behaviour>();
    reflect.Field("onCollisionEnter", &EventCatcherCollision::onCollisionEnter);
    reflect.Field("onCollisionStay", &EventCatcherCollision::onCollisionStay);
    reflect.Field("onCollisionExit", &EventCatcherCollision::onCollisionExit);
    reflect.Factory();
}

ENGINE_REFLECT(Tolvane::EventCatcherCollision2D) {
    reflect.Base<Engine::Behaviour>();
    reflect.Field("onCollisionEnter2D", &EventCatcherCollision2D::onCollisionEnter2D);
    reflect.Field("onCollisionStay2D", &EventCatcherCollision2D::onCollisionStay2D);
    reflect.Field("onCollisionExit2D", &EventCatcherCollision2D::onCollisionExit2D);
    reflect.Factory();
}

ENGINE_REFLECT(Tolvane::EventCatcherTrigger) {
    reflect.Base<Engine::Behaviour>();
    reflect.Field("onTriggerEnter", &EventCatcherTrigger::onTriggerEnter);
    reflect.Field("onTriggerStay", &EventCatcherTrigger::onTriggerStay);
    reflect.Field("onTriggerExit", &EventCatcherTrigger::onTriggerExit);
    reflect.Factory();
}

ENGINE_REFLECT(Tolvane::EventCatcherTrigger2D) {
    reflect.Base<Engine::Behaviour>();
    reflect.Field("onTriggerEnter2D", &EventCatcherTrigger2D::onTriggerEnter2D);
    reflect.Field("onTriggerStay2D", &EventCatcherTrigger2D::onTriggerStay2D);
    reflect.Field("onTriggerExit2D", &EventCatcherTrigger2D::onTriggerExit2D);
    reflect.Factory();
}

ENGINE_REFLECT(Tolvane::EventCatcherAnimation) {
    reflect.Base<Engine::Behaviour>();
    reflect.Field("stringEvents", &EventCatcherAnimation::stringEvents);
    reflect.Field("floatEvents", &EventCatcherAnimation::floatEvents);
    reflect.Field("stringFloatEvents", &EventCatcherAnimation::stringFloatEvents);
    reflect.Method("AnimEventString", &EventCatcherAnimation::AnimEventString);
    reflect.Method("AnimEventFloat", &EventCatcherAnimation::AnimEventFloat);
    Engine::SceneMethod<&EventCatcherAnimation::AnimEventStringFloat>(reflect, "AnimEventStringFloat");
    reflect.Factory();
}
