/*
 * Turns the purchase-success event into a scene event that carries the product.
 */
#include "services/store/PurchaseListener.h"

#include "foundation/events/EventDispatcher.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(PurchaseListener) { reflect.Base<Engine::Behaviour>(); }

namespace {
// Adding and removing each build a handler here from the same method and object, so that the
// removal can match the registration.
Vesk::EventDispatcher::Handler Handler(PurchaseListener* self) {
    return Vesk::EventDispatcher::Handler::Bind<&PurchaseListener::OnPurchased>(self);
}
}  // namespace

void PurchaseListener::OnEnable() {
    Vesk::EventDispatcher::Instance().AddListener(Vesk::EventType::PurchaseSuccess, Handler(this), 0);
}

void PurchaseListener::OnDisable() {
    Vesk::EventDispatcher::Instance().RemoveListener(Vesk::EventType::PurchaseSuccess, Handler(this));
}

void PurchaseListener::OnPurchased(Vesk::EventType, const Engine::Any& data) {
    Inventory* inventory = Inventory::Instance();
    const std::string* id = data.TryGet<std::string>();
    // Without a catalogue or a string payload the event is still invoked, with null.
    onPurchased.Invoke(inventory && id ? inventory->Find(*id) : nullptr);
}
