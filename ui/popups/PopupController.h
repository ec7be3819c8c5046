#pragma once
// PopupController: the controller of the game's main popup layer (one per game scene). Instance()
// is looked up in the loaded scenes whenever no live controller is cached (a destroyed one reads
// as absent), then cached.
//
// Show<T>(animated, data, dismissCurrent, pauseCurrent): see AbstractPopupController.
// ShowOffline(amount): an OfflineCashPopup on top is closed at once (not animated), then the
// offline-income popup is shown with the amount. ShowSpecialOffer(): the special offer, no data.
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

protected:
    bool OnNoPopupToDismiss() override;

private:
    static inline Engine::Ref<PopupController> instance;
};
