#pragma once
// PopupController: the controller of the game's main popup layer (one per game scene). Instance()
// is looked up in the loaded scenes whenever no live controller is cached (a destroyed one reads
// as absent), then cached.
//
// Show<T>(animated, data, dismissCurrent, pauseCurrent): see AbstractPopupController.
// ShowOffline(amount): an OfflineCashPopup on top is closed at once (not animated), then the
// offline-income popup is shown with the amount. ShowSpecialOffer(): the special offer, no data;
// while an offline-income popup is anywhere on the layer the offer waits and opens once the last
// of them has closed (the welcome-back reward is collected first, never covered by an offer).
// ShowSpinPopup(): the prize wheel, no data.
// The back key on an empty layer opens the QuitGamePopup.
// Current(): the top of the layer. DismissCurrent(): closes the top at once (not animated) and
// the popup it covered comes back.
#include "economy/secured/SecuredDouble.h"
#include "platform/core/Ref.h"
#include "ui/popups/AbstractPopupController.h"

class PopupController : public AbstractPopupController {
public:
    static PopupController* Instance();

    Popup* Current();
    void DismissCurrent();

    void ShowOffline(Vesk::SecuredDouble amount);
    void ShowSpecialOffer();
    // Opens the prize wheel over whatever is open (not dismissing it, pausing it).
    void ShowSpinPopup();

    // An offer is waiting for the offline-income popup to close.
    bool IsOfferWaiting() const { return offerWaiting; }

    void OnDismissed(PopupContainer& container, Popup& popup) override;

protected:
    bool OnNoPopupToDismiss() override;

private:
    bool OfflineOnLayer();

    static inline Engine::Ref<PopupController> instance;
    bool offerWaiting = false;
    // ShowOffline closes the old offline popup just before the new one opens: no gap for an offer.
    bool replacingOffline = false;
};
