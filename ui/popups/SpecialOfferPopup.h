#pragma once
// SpecialOfferPopup: the special offer's popup. It sets its OfferView up when it begins to show
// (reporting the offer's "_shown" event) and when it resumes, sets it down when it begins to
// dismiss and when it is paused, and dismisses itself when the offer's product is bought.
#include "platform/core/Ref.h"
#include "services/offers/OfferView.h"
#include "ui/popups/Popup.h"
#include "ui/widgets/SmallWidgets.h"

class SpecialOfferPopup : public Popup {
public:
    Engine::Ref<OfferView> view;
    // Hides the close control on show and brings it back after its delay.
    Engine::Ref<DelayActivator> dismissActivator;

    OfferView* View();

    // The offer's product was bought: the popup closes at once.
    void OnPurchased();
    // The offer view switches to its last-chance look by itself.
    void OnExpired() {}

protected:
    void OnBeginShow(const Engine::Any& data, bool animated) override;
    void OnResumed() override;
    void OnPaused() override;
    void OnBeginDismiss(bool animated, float duration) override;

private:
    void Setup();
    void Setdown();
};
