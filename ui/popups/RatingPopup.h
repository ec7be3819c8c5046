#pragma once
// RatingPopup: asks the player for one to five stars. Every opening starts on the rating view with
// all five lit. Four or five stars open the store's rating page (GlobalConfig::ShowRatePopup),
// remember the level-0 rating and close; three or fewer switch to the thank-you view and stay
// open. Closing without a high rating records the level-0 rating as not given, so the game may
// ask again.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/reflection/ToolMarkers.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "ui/popups/Popup.h"
#include "ui/widgets/Switcher.h"

class RatingPopup : public Popup, public IToolable {
public:
    // A developer tool of the tool menu: "Rating Popup" (ShowMeNow below).
    int Order() const override { return 1; }
    std::string Label() const override { return "Rating Popup"; }

    std::vector<Engine::Ref<Switcher>> stars;
    // On: the rating view; off: the thank-you view.
    Engine::Ref<Switcher> tySwitcher;
    std::int32_t index = 4;

    void SetStar(std::int32_t starIndex);
    // `button` is a star's object (the one carrying its switcher).
    void OnStarButtonClicked(Engine::SceneObject* button);
    void OnRateButtonPressed();
    void OnCloseButtonClicked() override;
    // The developer tools' entry; showing is left to the rating trigger.
    void ShowMeNow() {}

protected:
    void OnEnable() override;

private:
    void AllStarsOff();
};
