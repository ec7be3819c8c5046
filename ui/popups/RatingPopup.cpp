/*
 * Keeps the chosen star count as a zero-based index and acts on it when the rate button is
 * pressed. Each star click clears the row and lights it again up to the clicked star, so the lit
 * stars and the index stay in step.
 */
#include "ui/popups/RatingPopup.h"

#include "economy/world/GlobalConfig.h"
#include "platform/runtime/Reflection.h"
#include "ui/popups/PopupController.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(RatingPopup) {
    reflect.Base<Popup>();
    reflect.Implements<IToolable>();
    ENGINE_METHOD(ShowMeNow).Mark(ToolMethodAttribute{});
    ENGINE_METHOD(SetStar);
    ENGINE_METHOD(OnStarButtonClicked);
    ENGINE_METHOD(OnRateButtonPressed);
}

namespace {

void ButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

}  // namespace

void RatingPopup::OnEnable() {
    if (Switcher* view = tySwitcher.Get()) view->Switch(true);
    AllStarsOff();
    SetStar(4);
}

void RatingPopup::AllStarsOff() {
    for (const auto& star : stars) {
        if (Switcher* s = star.Get()) s->Switch(false);
    }
}

// Only lights stars and never darkens one, so a lower choice needs AllStarsOff() first. Index 2
// lights three stars; -1 lights none.
void RatingPopup::SetStar(std::int32_t starIndex) {
    index = starIndex;
    for (std::int32_t i = 0; i <= starIndex && i < static_cast<std::int32_t>(stars.size()); ++i) {
        if (Switcher* s = stars[static_cast<std::size_t>(i)].Get()) s->Switch(true);
    }
}

void RatingPopup::OnStarButtonClicked(Engine::SceneObject* button) {
    AllStarsOff();
    // Stays -1 when the object matches no star, which leaves the row dark and counts as a low
    // rating.
    std::int32_t position = -1;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (const Switcher* s = stars[i].Get(); s && button && s->sceneObject() == button) {
            position = static_cast<std::int32_t>(i);
            break;
        }
    }
    SetStar(position);
    ButtonSound();
}

void RatingPopup::OnRateButtonPressed() {
    // The index is zero-based: 3 means four stars and goes to the store, 2 means three stars and
    // does not.
    if (index > 2) {
        if (const GlobalConfig* config = GlobalConfig::Instance()) config->ShowRatePopup(0);
        GlobalConfig::SetRated(0, true);
        // Calls the base version on purpose: this class's override would set the rating just
        // recorded back to false.
        Popup::OnCloseButtonClicked();
        return;
    }
    if (Switcher* view = tySwitcher.Get()) view->Switch(false);
    GlobalConfig::SetRated(0, false);
    ButtonSound();
}

void RatingPopup::OnCloseButtonClicked() {
    GlobalConfig::SetRated(0, false);
    Popup::OnCloseButtonClicked();
}
