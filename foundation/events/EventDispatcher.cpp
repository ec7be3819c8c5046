/*
 * Gives callers the shared bus through a function-local static holder.
 */
#include "foundation/events/EventDispatcher.h"

namespace Vesk {

EventDispatcher& EventDispatcher::Instance() {
    static Engine::Global<EventDispatcher> instance;
    return instance.Get();
}

}  // namespace Vesk
