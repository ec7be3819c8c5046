#pragma once
// StarterPackPopup: sells the one-time starter pack. It closes at once when the starter pack is
// bought (OnPurchaseSuccess, bound to the bus event PurchaseSuccess at the default priority, so
// that it is gone before the purchase's reward popups are pushed); other purchases leave it open.
// StarterPackOpenerButton: opens it while the starter pack has not been bought.
#include "foundation/events/EventType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "ui/popups/Popup.h"
#include "ui/widgets/SmallWidgets.h"

class StarterPackPopup : public Popup {
public:
    // Hides the close control on show and brings it back after its delay.
    Engine::Ref<DelayActivator> dismissActivator;

    void OnPurchaseSuccess(Vesk::EventType type, const Engine::Any& data);

protected:
    void OnBeginShow(const Engine::Any& data, bool animated) override;
};

class StarterPackOpenerButton : public Engine::Behaviour {
public:
    void Open();
};
