/*
 * Ties an offer view's life to the popup's. Setup and Setdown form a pair: one prepares the view
 * and listens for a purchase, the other undoes both.
 */
#include "ui/popups/SpecialOfferPopup.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "services/analytics/Analytics.h"
#include "ui/popups/PopupController.h"

ENGINE_REFLECT(SpecialOfferPopup) {
    reflect.Base<Popup>();
    ENGINE_METHOD(OnPurchased);
    ENGINE_METHOD(OnExpired);
}

void SpecialOfferPopup::OnPurchased() {
    Dismiss(false, 0.2f);
}

OfferView* SpecialOfferPopup::View() {
    // A view not assigned beforehand is looked up among the children once and then kept.
    if (!view) view = sceneObject()->GetComponentInChildren<OfferView>(true);
    return view.Get();
}

void SpecialOfferPopup::Setup() {
    OfferView* offerView = View();
    if (!offerView) return;
    offerView->Setup();
    offerView->onPurchased.AddListener(this, "DismissOnPurchase", [this] { OnPurchased(); });
}

void SpecialOfferPopup::Setdown() {
    OfferView* offerView = View();
    if (!offerView) return;
    // Uses the same owner and name as Setup. The listener goes first, so an event raised while the
    // view is set down no longer dismisses the popup.
    offerView->onPurchased.RemoveListener(this, "DismissOnPurchase");
    offerView->Setdown();
}

void SpecialOfferPopup::OnBeginShow(const Engine::Any&, bool) {
    Setup();
    if (DelayActivator* activator = dismissActivator.Get()) activator->Do();
    // Read after Setup, when the view has been prepared; resuming does not report the offer again.
    if (OfferView* offerView = View()) Analytics::OnOfferShown(offerView->Offer());
}

void SpecialOfferPopup::OnResumed() { Setup(); }
void SpecialOfferPopup::OnPaused() { Setdown(); }
void SpecialOfferPopup::OnBeginDismiss(bool, float) { Setdown(); }
