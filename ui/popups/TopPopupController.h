#pragma once
// TopPopupController: the controller of the popup layer drawn above the game's popups (the VIP
// popups). Instance() is looked up and cached as PopupController's is.
// ShowVipPopUp() / ShowVipRewardPopUp(): the VipPopup / VipRewardPopup with no data, unless a
// popup of that class is already anywhere on this layer's stack (then nothing is shown and the
// open one is returned).
// The back key: a VIP popup that does not close by the key still keeps it, so that the main
// layer never opens its quit popup under a VIP popup.
#include "platform/core/Ref.h"
#include "ui/popups/AbstractPopupController.h"
#include "ui/popups/VipPopup.h"
#include "ui/popups/VipRewardPopup.h"

class TopPopupController : public AbstractPopupController {
public:
    static TopPopupController* Instance();

    VipPopup* ShowVipPopUp() { return ShowUnlessOpen<VipPopup>(); }
    VipRewardPopup* ShowVipRewardPopUp() { return ShowUnlessOpen<VipRewardPopup>(); }

    template <class T>
    T* ShowUnlessOpen() {
        if (PopupContainer* layer = Container()) {
            for (Popup* open : layer->Popups()) {
                if (auto* same = dynamic_cast<T*>(open); same && typeid(*open) == typeid(T)) return same;
            }
        }
        return Show<T>(true, Engine::Any(), false, true);
    }

    bool HandleEscape() override;

private:
    static inline Engine::Ref<TopPopupController> instance;
};
