#pragma once
// Tolvane::EventedBigInt: an evented big integer (EventedValue.h has the contract). Apart from
// the other evented values so that only its users compile the big integer's header (Boost's
// cpp_int), which costs every translation unit that includes it a large share of its build time.
#include <utility>

#include "foundation/events/EventedValue.h"
#include "platform/runtime/BigInteger.h"

namespace Tolvane {

class EventedBigInt : public EventedValue<Engine::BigInteger> {
public:
    EventedBigInt() = default;
    explicit EventedBigInt(Engine::BigInteger initial) : EventedValue(std::move(initial)) {}
};

}  // namespace Tolvane
