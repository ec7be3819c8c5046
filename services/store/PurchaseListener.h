#pragma once
// PurchaseListener: while enabled, listens to PurchaseSuccess (priority 0) and invokes onPurchased
// with the catalogue product named by the event's payload (none for an unknown id).
#include "foundation/events/EventType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"
#include "platform/runtime/Any.h"
#include "services/store/Inventory.h"

class PurchaseListener : public Engine::Behaviour {
public:
    using PurchaseEvent = Engine::SceneEvent<Inventory::Product*>;

    PurchaseEvent onPurchased;

    void OnPurchased(Vesk::EventType key, const Engine::Any& data);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
