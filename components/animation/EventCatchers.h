/*
 * Each catcher derives from Behaviour and pairs its handlers with public scene events, one event
 * per handler, so listeners can attach to the component without subclassing it. The pointer and
 * physics catchers get their calls through handler interfaces, while the animation catcher has no
 * such interface and offers plain methods. The nested event classes fix what a listener receives:
 * a pointer for pointer data and trigger colliders, the collision type itself for collisions, and
 * text or a number for animation. The catchers share no state with each other.
 */
#pragma once
// Tolvane's event catchers: components that turn engine notifications on their object into scene
// events: pointer events of the UI toolkit, 3D and 2D collisions and triggers, and animation
// events by name. The pointer data and colliders passed are valid during the call only. The
// handlers are defined in the .cpp, next to the registrations.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics.h"
#include "platform/ui/EventInterfaces.h"

namespace Tolvane {

// Each handler interface is matched by an override below. Since the handlers are marked override,
// dropping a base or changing a signature stops the build instead of quietly losing an event.
class EventCatcherPointer : public Engine::Behaviour,
                            public Engine::UI::IPointerDownHandler,
                            public Engine::UI::IPointerEnterHandler,
                            public Engine::UI::IPointerClickHandler,
                            public Engine::UI::IPointerExitHandler,
                            public Engine::UI::IPointerUpHandler {
public:
    // The handlers take a reference but the event carries a pointer, so a listener that needs the
    // data later must copy what it needs during the call.
    class PointerEvent : public Engine::SceneEvent<Engine::UI::PointerEventData*> {};

    PointerEvent pointerEnter;
    PointerEvent pointerDown;
    PointerEvent pointerClick;
    PointerEvent pointerUp;
    PointerEvent pointerExit;

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnPointerEnter(Engine::UI::PointerEventData& eventData) override;
    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;
    void OnPointerExit(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;
};

class EventCatcherCollision : public Engine::Behaviour, public Engine::Physics::ICollisionHandler {
public:
    // The payload type is Collision itself, not a pointer as in PointerEvent and TriggerEvent.
    class CollisionEvent : public Engine::SceneEvent<Engine::Physics::Collision> {};

    CollisionEvent onCollisionEnter;
    CollisionEvent onCollisionStay;
    CollisionEvent onCollisionExit;

    void OnCollisionEnter(const Engine::Physics::Collision& collision) override;
    void OnCollisionStay(const Engine::Physics::Collision& collision) override;
    void OnCollisionExit(const Engine::Physics::Collision& collision) override;
};

class EventCatcherCollision2D : public Engine::Behaviour, public Engine::Physics::ICollisionHandler2D {
public:
    class CollisionEvent2D : public Engine::SceneEvent<Engine::Physics::Collision2D> {};

    CollisionEvent2D onCollisionEnter2D;
    CollisionEvent2D onCollisionStay2D;
    CollisionEvent2D onCollisionExit2D;

    void OnCollisionEnter2D(const Engine::Physics::Collision2D& c) override;
    void OnCollisionStay2D(const Engine::Physics::Collision2D& c) override;
    void OnCollisionExit2D(const Engine::Physics::Collision2D& c) override;
};

class EventCatcherTrigger : public Engine::Behaviour, public Engine::Physics::ITriggerHandler {
public:
    // Carries the address of the other collider; a listener must not keep it for use after the
    // call.
    class TriggerEvent : public Engine::SceneEvent<Engine::Physics::Collider*> {};

    TriggerEvent onTriggerEnter;
    TriggerEvent onTriggerStay;
    TriggerEvent onTriggerExit;

    void OnTriggerEnter(Engine::Physics::Collider& other) override;
    void OnTriggerStay(Engine::Physics::Collider& other) override;
    void OnTriggerExit(Engine::Physics::Collider& other) override;
};

class EventCatcherTrigger2D : public Engine::Behaviour, public Engine::Physics::ITriggerHandler2D {
public:
    class TriggerEvent2D : public Engine::SceneEvent<Engine::Physics::Collider2D*> {};

    TriggerEvent2D onTriggerEnter2D;
    TriggerEvent2D onTriggerStay2D;
    TriggerEvent2D onTriggerExit2D;

    void OnTriggerEnter2D(Engine::Physics::Collider2D& other) override;
    void OnTriggerStay2D(Engine::Physics::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Physics::Collider2D& other) override;
};

// AnimEventString and AnimEventFloat are also clip-event receivers by those names.
class EventCatcherAnimation : public Engine::Behaviour {
public:
    class AnimEvtStr : public Engine::SceneEvent<std::string> {};
    class AnimEvtFl : public Engine::SceneEvent<float> {};
    class AnimEvtStrFl : public Engine::SceneEvent<std::string, float> {};

    ~EventCatcherAnimation() override;

    AnimEvtStr stringEvents;
    AnimEvtFl floatEvents;
    AnimEvtStrFl stringFloatEvents;

    // Clips reach this method by its name, so renaming it would cut off their events without a
    // compile error. The same holds for AnimEventFloat.
    void AnimEventString(const std::string& s);
    void AnimEventFloat(float f);
    // Text and number arrive in one call, in the argument order of AnimEvtStrFl, so a listener
    // need not match up two separate events.
    void AnimEventStringFloat(const std::string& s, float f);
};

}  // namespace Tolvane
