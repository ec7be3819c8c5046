#pragma once
// Engine::Sdk::PurchaseSheet: the purchasing platform's confirmation sheet in a window, on the
// SDK overlay's canvas (above the game): "Buy <title> for <price>?" with Buy and Cancel, shown
// while a purchase waits for the player (PurchasingPlatform::AwaitingConfirmation). Buy and
// Cancel answer it (PurchasingPlatform::Confirm). Install() puts the platform in its Confirm mode
// and makes the sheet under the overlay (installing the overlay when needed); the part names are
// fixed for tests and the gallery.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Engine::Sdk {

class PurchaseSheet : public Behaviour {
public:
    static PurchaseSheet* Install();

    SceneObject* panel() const { return panel_.Get(); }
    UI::Text* question() const { return question_.Get(); }
    UI::Button* buyButton() const { return buy_.Get(); }
    UI::Button* cancelButton() const { return cancel_.Get(); }
    void Refresh();

protected:
    void Awake() override;
    void Update() override { Refresh(); }

private:
    Ref<SceneObject> panel_;
    Ref<UI::Text> question_;
    Ref<UI::Button> buy_;
    Ref<UI::Button> cancel_;
};

}  // namespace Engine::Sdk
