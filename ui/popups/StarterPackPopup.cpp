/*
 * Offers the starter pack from a button and takes the offer down once it is bought; the store's
 * purchase flag decides both.
 */
#include "ui/popups/StarterPackPopup.h"

#include "platform/runtime/Reflection.h"
#include "services/analytics/Analytics.h"
#include "services/store/Store.h"
#include "ui/popups/PopupController.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(StarterPackPopup) { reflect.Base<Popup>(); }

ENGINE_REFLECT(StarterPackOpenerButton) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Open);
}

void StarterPackPopup::OnBeginShow(const Engine::Any& data, bool animated) {
    Popup::OnBeginShow(data, animated);
    if (DelayActivator* activator = dismissActivator.Get()) activator->Do();
    Analytics::OnStarterPackAction("shown");
}

void StarterPackPopup::OnPurchaseSuccess(Vesk::EventType, const Engine::Any&) {
    // Other purchases raise the same event, so the flag is checked as well as the popup being up.
    if (!IsShown() || !Store::HasBoughtStarterPack()) return;
    Dismiss(false, 0.2f);
}

void StarterPackOpenerButton::Open() {
    // Once the pack is owned a press does nothing at all, not even the click sound.
    if (Store::HasBoughtStarterPack()) return;
    if (PopupController* popups = PopupController::Instance()) popups->Show<StarterPackPopup>(true, Engine::Any(), false, true);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}
