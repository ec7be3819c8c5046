/*
 * Feeds a popup's binders and scene events from one offer. Setup stores the offer, its product and
 * its last-chance flag, then subscribes; Setdown undoes the subscriptions through the same stored
 * offer, so the two calls must be paired.
 */
#include "services/offers/OfferView.h"

#include "economy/time/TimeUtils.h"
#include "foundation/binding/BindableObjects.h"
#include "foundation/logging/Logger.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(OfferView) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(RemainingString);
    ENGINE_PROPERTY(LastChance);
    // The offer popup's binders and buy button reach them by name.
    ENGINE_PROPERTY(Product);
    ENGINE_METHOD(Purchase);
}

const std::vector<std::string>& OfferView::BindingFilters() const {
    static const std::vector<std::string> filters{"default", "progress"};
    return filters;
}

Engine::Any OfferView::GetData() { return BindableObjects::Box(this); }

std::string OfferView::RemainingString() const {
    const ProductOffer* o = current.Get();
    return TimeUtils::FormatTimeSpan(o ? o->RemainingTime() : 0.0);
}

void OfferView::Setup() {
    ProductOffer* o = offer.Value();
    current = o;
    if (!o) {
        Logger::Error<OfferView>("Offer is NULL");
        return;
    }
    // An offer that has already expired opens in its last-chance form; otherwise the flag is set
    // by the expiry handler below.
    lastChance = o->CurrentState() == ProductOffer::State::Expired;
    product = o->Product();
    o->OnTimerChanged.Add(this, "OnTimerChanged", [this](ProductOffer&) { OnDataChangedEvent.Invoke(this, 2, GetData()); });
    o->OnActivated.Add(this, "OnActivated", [](ProductOffer&, bool) {});
    // The offer raises this event while its state is still Activated, so the flag is set directly
    // and not read from the state. The scene listeners of onExpired run before the flag changes.
    o->OnExpired.Add(this, "OnExpired", [this](ProductOffer&) {
        onExpired.Invoke();
        lastChance = true;
        OnDataChangedEvent.Invoke(this, 1, GetData());
    });
    o->OnPurchased.Add(this, "OnPurchased", [this](ProductOffer&) { onPurchased.Invoke(); });
    OnDataChangedEvent.Invoke(this, 255, GetData());
}

void OfferView::Setdown() {
    if (ProductOffer* o = current.Get()) {
        o->OnTimerChanged.Remove(this, "OnTimerChanged");
        o->OnActivated.Remove(this, "OnActivated");
        o->OnExpired.Remove(this, "OnExpired");
        o->OnPurchased.Remove(this, "OnPurchased");
    }
    current = nullptr;
    product = nullptr;
}

// Starts the purchase only; success comes back later through the offer's OnPurchased.
void OfferView::Purchase() {
    if (ProductOffer* o = current.Get()) o->Purchase();
}
