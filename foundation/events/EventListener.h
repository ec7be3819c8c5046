#pragma once
// Vesk::EventListener: a scene component that puts the actions wired to it in the scene on the
// event bus, for the EventType member named by `eventName`.
//
// - Enabled: `eventName` is looked up among EventType's member names (exact spelling). An unknown
//   name, or "None", leaves eventType at None and registers nothing; otherwise OnEvent is
//   registered under eventType with `priority`.
// - Disabled: when eventType is not None, OnEvent is removed from the bus under eventType.
// - OnEvent(key, data) raises `handler` with (key, data).
// A misspelt name is silently inert.
#include <string>

#include "foundation/events/EventDispatcher.h"
#include "platform/core/Behaviour.h"
#include "platform/runtime/Any.h"
#include "platform/runtime/Event.h"

namespace Vesk {

class EventListener : public Engine::Behaviour {
public:
    std::string eventName;
    int priority = 0;
    Engine::Event<EventType, const Engine::Any&> handler;

    EventType eventType() const { return eventType_; }

    void OnEvent(EventType key, const Engine::Any& data);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    EventType eventType_ = EventType::None;
};

}  // namespace Vesk
