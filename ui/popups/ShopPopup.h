#pragma once
// ShopPopup: the shop. Opened with a Location, it selects that tab (and, on the products tab, the
// section: 1 the boosters, otherwise the top) two frames after the show, once its tabs have
// initialised; a negative tab or no location leaves the tabs as they were. Opening asks the synced
// clock to try again if its last sync failed; closing gives the game an interstitial opportunity.
#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/time/Routine.h"
#include "ui/popups/Popup.h"
#include "ui/popups/ShopPopupTab.h"

class ShopPopupContentIAP;

class ShopPopup : public Popup {
public:
    struct Location {
        std::int32_t tab = 0;
        std::int32_t section = 0;
    };

    ShopPopupContentIAP* IAPShop();
    ShopPopupTab* Tabs();

    void SelectTab(const Location& location);

protected:
    void OnBeginShow(const Engine::Any& data, bool animated) override;
    void OnDismissed() override;

private:
    static Engine::Routine SelectLater(Engine::Ref<ShopPopup> self, Location location);

    Engine::Ref<ShopPopupContentIAP> _iapShop;
    Engine::Ref<ShopPopupTab> _tabs;
};

// ShopOpenerButton: opens the shop at its location over whatever popup is open.
class ShopOpenerButton : public Engine::Behaviour {
public:
    ShopPopup::Location location;

    void OnPressed();
};
