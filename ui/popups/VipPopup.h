#pragma once
// VipPopup: the VIP subscription offer on the top popup layer. It closes at once when the
// subscription is bought (OnPurchased, bound to the bus event PurchaseSuccess).
#include "foundation/events/EventType.h"
#include "ui/popups/Popup.h"

class VipPopup : public Popup {
public:
    static constexpr const char* ProductId = "vip";

    void OnPurchased(Vesk::EventType type, const Engine::Any& data);

protected:
    void OnBeginShow(const Engine::Any& data, bool animated) override;
};
