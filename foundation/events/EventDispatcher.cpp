#include "foundation/events/EventDispatcher.h"

namespace Vesk {

EventDispatcher& EventDispatcher::Instance() {
    static EventDispatcher instance;
    return instance;
}

}  // namespace Vesk
