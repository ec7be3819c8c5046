/*
 * Opens the main layer's popups and decides when a special offer may appear. ShowSpecialOffer
 * either opens the offer or sets offerWaiting, and OnDismissed tries again after a reported
 * closing. This relies on the container removing a popup from its stack before it reports the
 * dismissal.
 */
#include "ui/popups/PopupController.h"

#include "platform/core/Object.h"
#include "platform/runtime/Reflection.h"
#include "ui/popups/OfflineCashPopup.h"
#include "ui/popups/PopupContainer.h"
#include "ui/popups/QuitGamePopup.h"
#include "ui/popups/SpecialOfferPopup.h"
#include "ui/popups/SpinPopup.h"

ENGINE_REFLECT(PopupController) {
    reflect.Base<AbstractPopupController>();
    ENGINE_METHOD(DismissCurrent);
    ENGINE_METHOD(ShowSpecialOffer);
}

PopupController* PopupController::Instance() {
    if (!instance) instance = Engine::Object::FindObjectOfType<PopupController>();
    return instance.Get();
}

Popup* PopupController::Current() {
    PopupContainer* layer = Container();
    return layer ? layer->Current() : nullptr;
}

void PopupController::DismissCurrent() {
    if (Popup* top = Current()) top->Dismiss(false, 0.2f);
}

void PopupController::ShowOffline(Vesk::SecuredDouble amount) {
    if (auto* open = dynamic_cast<OfflineCashPopup*>(Current())) {
        // A closing that is not animated reports OnDismissed inside this call; without the flag a
        // waiting offer would open there, ahead of the new offline popup.
        replacingOffline = true;
        open->Dismiss(false, 0.2f);
        replacingOffline = false;
    }
    Show<OfflineCashPopup>(true, Engine::Any(amount), false, true);
}

// The whole stack is searched, so a covered or still closing offline popup also holds the offer
// back.
bool PopupController::OfflineOnLayer() {
    PopupContainer* layer = Container();
    if (!layer) return false;
    for (Popup* popup : layer->Popups()) {
        if (dynamic_cast<OfflineCashPopup*>(popup)) return true;
    }
    return false;
}

void PopupController::ShowSpecialOffer() {
    if (OfflineOnLayer()) {
        // A flag, not a count: three requests made while waiting open one offer.
        offerWaiting = true;
        return;
    }
    offerWaiting = false;
    Show<SpecialOfferPopup>(true, Engine::Any(), false, true);
}

void PopupController::OnDismissed(PopupContainer& layer, Popup& popup) {
    AbstractPopupController::OnDismissed(layer, popup);
    // Any closing is a chance: an offline popup closed by a dismissing popup is never reported.
    if (offerWaiting && !replacingOffline && !OfflineOnLayer()) ShowSpecialOffer();
}

void PopupController::ShowSpinPopup() { Show<SpinPopup>(true, Engine::Any(), false, true); }

bool PopupController::OnNoPopupToDismiss() {
    Show<QuitGamePopup>(true, Engine::Any(), false, true);
    return true;
}
