#pragma once
// Vesk::EventDispatcher: the process-wide event bus, keyed by EventType with a loosely typed
// payload (the product id text for the purchase keys, nothing otherwise). One instance, made on
// first use of Instance() and forgotten, listeners and all, by the engine's reset; the rules are
// those of PriorityEventDispatcher.h. Callers register when their component is enabled and remove
// the same handler (same object and member) when disabled.
// Every code registration uses priority 0 except the purchase effects (100, so they run last).
#include "foundation/events/EventType.h"
#include "foundation/events/PriorityEventDispatcher.h"
#include "platform/runtime/Any.h"
#include "platform/runtime/GlobalState.h"

namespace Vesk {

class EventDispatcher final : public PriorityEventDispatcher<EventType, Engine::Any, EventTypeComparer>,
                              public Engine::GlobalInstance<EventDispatcher> {
public:
    static EventDispatcher& Instance();

private:
    friend class Engine::Global<EventDispatcher>;
    EventDispatcher() = default;
};

}  // namespace Vesk
