#pragma once
// PurchaseEffects: shows what a bought product brought, as reward popups that only display (the
// economy granted it when the store reported the purchase): the x50 and x10 gold boosts, the
// diamonds and the time travel, each pushed over the previous one. A product of another world
// than the current one shows nothing. Listens to the bus event PurchaseSuccess (priority 100,
// after the popups that close on a purchase) while enabled.
#include <string>

#include "foundation/events/EventType.h"
#include "platform/core/Behaviour.h"
#include "platform/runtime/Any.h"

class PurchaseEffects : public Engine::Behaviour {
public:
    static constexpr int Priority = 100;

    void OnPurchased(Vesk::EventType type, const Engine::Any& data);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
