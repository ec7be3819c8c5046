/*
 * Keeps a button's content and its binders in step with one offer. Setup resolves the selector
 * once, keeps the result in `current` and subscribes to it; from then on the offer's events drive
 * HandleActivated, which adds or drops the timer subscription. Setup overwrites `current` without
 * unsubscribing, so Setdown has to run before it is called again.
 */
#include "services/offers/OfferButton.h"

#include "economy/time/TimeUtils.h"
#include "foundation/binding/BindableObjects.h"
#include "foundation/logging/Logger.h"
#include "platform/runtime/Reflection.h"
#include "ui/popups/PopupController.h"

ENGINE_REFLECT(OfferButton) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(RemainingString);
}

const std::vector<std::string>& OfferButton::BindingFilters() const {
    static const std::vector<std::string> filters{"default", "progress"};
    return filters;
}

Engine::Any OfferButton::GetData() { return BindableObjects::Box(this); }

std::string OfferButton::RemainingString() const {
    const ProductOffer* o = current.Get();
    return TimeUtils::FormatTimeSpan(o ? o->RemainingTime() : 0.0);
}

void OfferButton::OnWorldChanged() {
    Logger::Log<ProductOffer>("OfferButton: World Changed");
    Setdown();
    Setup();
}

void OfferButton::Setup() {
    if (Engine::SceneObject* shown = content.Get()) shown->SetActive(false);
    ProductOffer* o = offer.Value();
    current = o;
    if (!o) {
        Logger::Log<OfferButton>(this, "No offer. Do nothing");
        return;
    }
    o->OnActivated.Add(this, "OnActivated", [this](ProductOffer&, bool active) { HandleActivated(active, true); });
    // Applies the state the offer is already in; with fromEvent false, an offer that was running
    // before set-up shows the button without opening the popup.
    HandleActivated(o->CurrentState() == ProductOffer::State::Activated, false);
    OnDataChangedEvent.Invoke(this, 255, GetData());
}

void OfferButton::HandleActivated(bool active, bool fromEvent) {
    if (Engine::SceneObject* shown = content.Get()) shown->SetActive(active);
    ProductOffer* o = current.Get();
    if (!o) return;
    // Removed before the state is looked at, so an inactive offer sends no timer updates and a
    // repeated activation does not leave two handlers.
    o->OnTimerChanged.Remove(this, "OnTimerChanged");
    if (!active) return;
    o->OnTimerChanged.Add(this, "OnTimerChanged", [this](ProductOffer&) { OnDataChangedEvent.Invoke(this, 2, GetData()); });
    if (fromEvent) OpenOffer();
}

// The handlers capture a raw `this`, so they must be gone before the button is destroyed;
// OnDestroy calls this for that reason.
void OfferButton::Setdown() {
    if (ProductOffer* o = current.Get()) {
        o->OnActivated.Remove(this, "OnActivated");
        o->OnTimerChanged.Remove(this, "OnTimerChanged");
    }
    current = nullptr;
}

void OfferButton::OpenOffer() {
    if (PopupController* popups = PopupController::Instance()) popups->ShowSpecialOffer();
}
