/*
 * Ties a scene component's enabled span to one bus registration and relays what arrives there to
 * the wired actions.
 */
#include "foundation/events/EventListener.h"

#include "platform/runtime/EnumInfo.h"

namespace Vesk {

namespace {

EventDispatcher::Handler HandlerOf(EventListener* listener) {
    return EventDispatcher::Handler::Bind<&EventListener::OnEvent>(listener);
}

}  // namespace

void EventListener::OnEnable() {
    // The parsed key is kept so that OnDisable removes under the same key even if eventName
    // changes while enabled.
    eventType_ = Engine::Enums::Parse<EventType>(eventName).value_or(EventType::None);
    if (eventType_ == EventType::None) return;
    EventDispatcher::Instance().AddListener(eventType_, HandlerOf(this), priority);
}

void EventListener::OnDisable() {
    if (eventType_ == EventType::None) return;
    EventDispatcher::Instance().RemoveListener(eventType_, HandlerOf(this));
}

void EventListener::OnEvent(EventType key, const Engine::Any& data) { handler.Invoke(key, data); }

}  // namespace Vesk
