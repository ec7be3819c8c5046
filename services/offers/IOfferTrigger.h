#pragma once
// IOfferTrigger: an asset whose progress can trigger a special offer. ConditionChanged is raised
// with a category and a value when the progress changes; GetConditionValue answers the current
// value of a category. The offers add and remove their handlers on ConditionChanged.
#include <cstdint>

#include "platform/runtime/Event.h"

class IOfferTrigger {
public:
    using ConditionEvent = Engine::Event<std::int32_t, std::int32_t>;

    virtual ~IOfferTrigger() = default;
    virtual void AddConditionChanged(ConditionEvent::Handler handler) = 0;
    virtual void RemoveConditionChanged(const ConditionEvent::Handler& handler) = 0;
    virtual std::int32_t GetConditionValue(std::int32_t category) const = 0;
};
