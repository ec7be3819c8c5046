#pragma once
// Tolvane's event catchers: components that turn engine notifications on their object into scene
// events: pointer events of the UI toolkit, 3D and 2D collisions and triggers, and animation
// events by name. The pointer data and colliders passed are valid during the call only.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics.h"
#include "platform/ui/EventInterfaces.h"

namespace Tolvane {

class EventCatcherPointer : public Engine::Behaviour,
                            public Engine::UI::IPointerDownHandler,
                            public Engine::UI::IPointerEnterHandler,
                            public Engine::UI::IPointerClickHandler,
                            public Engine::UI::IPointerExitHandler,
                            public Engine::UI::IPointerUpHandler {
public:
    class PointerEvent : public Engine::SceneEvent<Engine::UI::PointerEventData*> {};

    PointerEvent pointerEnter;
    PointerEvent pointerDown;
    PointerEvent pointerClick;
    PointerEvent pointerUp;
    PointerEvent pointerExit;

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override { pointerDown.Invoke(&eventData); }
    void OnPointerEnter(Engine::UI::PointerEventData& eventData) override { pointerEnter.Invoke(&eventData); }
    void OnPointerClick(Engine::UI::PointerEventData& eventData) override { pointerClick.Invoke(&eventData); }
    void OnPointerExit(Engine::UI::PointerEventData& eventData) override { pointerExit.Invoke(&eventData); }
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override { pointerUp.Invoke(&eventData); }
};

class EventCatcherCollision : public Engine::Behaviour, public Engine::Physics::ICollisionHandler {
public:
    class CollisionEvent : public Engine::SceneEvent<Engine::Physics::Collision> {};

    CollisionEvent onCollisionEnter;
    CollisionEvent onCollisionStay;
    CollisionEvent onCollisionExit;

    void OnCollisionEnter(const Engine::Physics::Collision& collision) override { onCollisionEnter.Invoke(collision); }
    void OnCollisionStay(const Engine::Physics::Collision& collision) override { onCollisionStay.Invoke(collision); }
    void OnCollisionExit(const Engine::Physics::Collision& collision) override { onCollisionExit.Invoke(collision); }
};

class EventCatcherCollision2D : public Engine::Behaviour, public Engine::Physics::ICollisionHandler2D {
public:
    class CollisionEvent2D : public Engine::SceneEvent<Engine::Physics::Collision2D> {};

    CollisionEvent2D onCollisionEnter2D;
    CollisionEvent2D onCollisionStay2D;
    CollisionEvent2D onCollisionExit2D;

    void OnCollisionEnter2D(const Engine::Physics::Collision2D& c) override { onCollisionEnter2D.Invoke(c); }
    void OnCollisionStay2D(const Engine::Physics::Collision2D& c) override { onCollisionStay2D.Invoke(c); }
    void OnCollisionExit2D(const Engine::Physics::Collision2D& c) override { onCollisionExit2D.Invoke(c); }
};

class EventCatcherTrigger : public Engine::Behaviour, public Engine::Physics::ITriggerHandler {
public:
    class TriggerEvent : public Engine::SceneEvent<Engine::Physics::Collider*> {};

    TriggerEvent onTriggerEnter;
    TriggerEvent onTriggerStay;
    TriggerEvent onTriggerExit;

    void OnTriggerEnter(Engine::Physics::Collider& other) override { onTriggerEnter.Invoke(&other); }
    void OnTriggerStay(Engine::Physics::Collider& other) override { onTriggerStay.Invoke(&other); }
    void OnTriggerExit(Engine::Physics::Collider& other) override { onTriggerExit.Invoke(&other); }
};

class EventCatcherTrigger2D : public Engine::Behaviour, public Engine::Physics::ITriggerHandler2D {
public:
    class TriggerEvent2D : public Engine::SceneEvent<Engine::Physics::Collider2D*> {};

    TriggerEvent2D onTriggerEnter2D;
    TriggerEvent2D onTriggerStay2D;
    TriggerEvent2D onTriggerExit2D;

    void OnTriggerEnter2D(Engine::Physics::Collider2D& other) override { onTriggerEnter2D.Invoke(&other); }
    void OnTriggerStay2D(Engine::Physics::Collider2D& other) override { onTriggerStay2D.Invoke(&other); }
    void OnTriggerExit2D(Engine::Physics::Collider2D& other) override { onTriggerExit2D.Invoke(&other); }
};

// AnimEventString and AnimEventFloat are also clip-event receivers by those names.
class EventCatcherAnimation : public Engine::Behaviour {
public:
    class AnimEvtStr : public Engine::SceneEvent<std::string> {};
    class AnimEvtFl : public Engine::SceneEvent<float> {};
    class AnimEvtStrFl : public Engine::SceneEvent<std::string, float> {};

    AnimEvtStr stringEvents;
    AnimEvtFl floatEvents;
    AnimEvtStrFl stringFloatEvents;

    void AnimEventString(const std::string& s) { stringEvents.Invoke(s); }
    void AnimEventFloat(float f) { floatEvents.Invoke(f); }
    void AnimEventStringFloat(const std::string& s, float f) { stringFloatEvents.Invoke(s, f); }
};

}  // namespace Tolvane
