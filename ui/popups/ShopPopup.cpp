/*
 * Turns a requested location into a selected tab and a scroll position. The opener button hands
 * its location to PopupController as the show data; OnBeginShow unpacks it and starts SelectLater,
 * which ends in SelectTab. The tab group and the products tab are searched for on first use and
 * then kept in references.
 */
#include "ui/popups/ShopPopup.h"

#include "economy/time/TimeController.h"
#include "platform/runtime/Reflection.h"
#include "services/ads/Mediation.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/ShopPopupContentIAP.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(ShopPopup::Location) {
    ENGINE_FIELD(tab);
    ENGINE_FIELD(section);
}

ENGINE_REFLECT(ShopPopup) { reflect.Base<Popup>(); }

ENGINE_REFLECT(ShopOpenerButton) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(OnPressed);
}

ShopPopupContentIAP* ShopPopup::IAPShop() {
    // A search that finds nothing leaves the reference empty, so the next call searches again.
    if (!_iapShop) _iapShop = Engine::Ref<ShopPopupContentIAP>(GetComponentInChildren<ShopPopupContentIAP>(true));
    return _iapShop.Get();
}

ShopPopupTab* ShopPopup::Tabs() {
    if (!_tabs) _tabs = Engine::Ref<ShopPopupTab>(GetComponentInChildren<ShopPopupTab>(true));
    return _tabs.Get();
}

void ShopPopup::SelectTab(const Location& location) {
    if (ShopPopupTab* tabs = Tabs()) tabs->SelectTab(location.tab);
    // Only tab 0 has sections: for tab 2 and section 1 the section is ignored.
    if (location.tab == 0) {
        if (ShopPopupContentIAP* products = IAPShop()) products->GotoSection(location.section);
    }
}

void ShopPopup::OnBeginShow(const Engine::Any& data, bool animated) {
    Popup::OnBeginShow(data, animated);
    Vesk::TimeController::Instance().OptionalSynchronize();
    const auto* location = data.TryGet<Location>();
    if (!location || location->tab < 0) return;
    StartCoroutine(SelectLater(Engine::Ref<ShopPopup>(this), *location));
}

// The location is taken by value because the show data may be gone when the coroutine resumes, and
// self is checked again because the popup may be destroyed during the wait.
Engine::Routine ShopPopup::SelectLater(Engine::Ref<ShopPopup> self, Location location) {
    // The tab group initialises its pages before its first frame: select after it did.
    co_await Engine::NextFrame{};
    co_await Engine::NextFrame{};
    if (ShopPopup* shop = self.Get()) shop->SelectTab(location);
}

void ShopPopup::OnDismissed() {
    Popup::OnDismissed();
    Mediation::TriggerInterstitialEvent();
}

void ShopOpenerButton::OnPressed() {
    if (PopupController* popups = PopupController::Instance()) {
        popups->Show<ShopPopup>(true, Engine::Any(location), false, true);
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}
