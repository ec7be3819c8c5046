#pragma once
// SkinColorPopup: the choice of a world's avatar skin colour, opened with the world as its data
// (by its opener, and by the visual world for a world that has no colour yet). It starts on the
// world's saved colour (White for none), ticks the button of the colour under selection, and on
// confirmation saves the colour; a colour chosen in the first world is also given to every other
// world that has none of its own yet.
#include "economy/world/World.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "economy/world/WorldPersistentData.h"
#include "ui/popups/Popup.h"

class SkinColorPopupButton;

class SkinColorPopup : public Popup {
public:
    Engine::Ref<Engine::UI::Image> descImage;
    Engine::Ref<Vesk::World> world;
    ::SkinColor SelectingColor = ::SkinColor::White;

    // The world of the data it was shown with; null when the data is not a world.
    Vesk::World* World() const;

    void OnSkinButtonPressed(SkinColorPopupButton* button);
    void OnSelectPressed();
    void UpdateVisuals();

protected:
    void OnBeginShow(const Engine::Any& data, bool animated) override;
};
