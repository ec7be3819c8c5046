#pragma once
// TopPopupController: the controller of the popup layer drawn above the game's popups (the VIP
// popups). Instance is found in the loaded scenes on first use and kept while it lives.
// ShowVipPopUp opens the VipPopup among its children unless one is already open; without one the
// error "No popup VipPopup" is logged.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "ui/popups/VipPopup.h"

class TopPopupController : public Engine::Behaviour {
public:
    static TopPopupController* Instance();

    VipPopup* ShowVipPopUp();

private:
    static inline Engine::Ref<TopPopupController> instance;
};
