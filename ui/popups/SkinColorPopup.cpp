/*
 * Lets the player try skin colours before saving one. OnBeginShow takes the world from the popup's
 * data and picks the starting colour; each button press then changes SelectingColor alone, and
 * UpdateVisuals redraws the ticks and the picture from it. Nothing reaches the saved data until
 * OnSelectPressed, so closing the popup any other way drops the choice made here.
 */
#include "ui/popups/SkinColorPopup.h"

#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "presentation/avatar/PlayerAppearanceResource.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/SkinColorPopupButton.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(SkinColorPopup) {
    reflect.Base<Popup>();
    ENGINE_METHOD(OnSelectPressed);
    ENGINE_METHOD(UpdateVisuals);
}

namespace {

void ButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

}  // namespace

Vesk::World* SkinColorPopup::World() const {
    // The data must hold exactly a Vesk::World pointer; data of another type gives null.
    if (auto* const* shownWith = Data().TryGet<Vesk::World*>()) return *shownWith;
    return nullptr;
}

void SkinColorPopup::OnBeginShow(const Engine::Any& data, bool animated) {
    Popup::OnBeginShow(data, animated);
    world = World();
    // Reset first, so a colour picked in an earlier showing does not carry over when there is no
    // saved one.
    SelectingColor = ::SkinColor::White;
    if (const Vesk::World* w = world.Get(); w && w->PersistentData()) {
        const ::SkinColor saved = w->PersistentData()->SkinColor().value();
        if (saved != ::SkinColor::None) SelectingColor = saved;
    }
    UpdateVisuals();
}

void SkinColorPopup::UpdateVisuals() {
    for (SkinColorPopupButton* button : sceneObject()->GetComponentsInChildren<SkinColorPopupButton>(true)) {
        button->SetSelected(button->skinColor == SelectingColor);
    }
    Engine::UI::Image* picture = descImage.Get();
    const Vesk::World* w = world.Get();
    const PlayerAppearanceResource* appearance = w ? w->PlayerAppearanceResource() : nullptr;
    // The ticks are already up to date here; just the picture needs the world's appearance
    // resource.
    if (!picture || !appearance) return;
    const PlayerAppearanceResource::SkinData* skin = appearance->GetSkinData(SelectingColor);
    // A colour without skin data still replaces the sprite name, so the previous colour's picture
    // does not stay.
    picture->SetSprite(skin ? skin->descImg.name : std::string());
}

void SkinColorPopup::OnSkinButtonPressed(SkinColorPopupButton* button) {
    if (!button) return;
    SelectingColor = button->skinColor;
    UpdateVisuals();
    ButtonSound();
}

void SkinColorPopup::OnSelectPressed() {
    if (Vesk::World* w = world.Get(); w && w->PersistentData()) {
        w->PersistentData()->SetSkinColor(SelectingColor);
        // The first world's choice stands in for the worlds the player has not dressed yet.
        Universe* universe = w->Universe().Get();
        if (w->Index() == 0 && universe) {
            for (const auto& ref : universe->allWorlds) {
                Vesk::World* other = ref.Get();
                if (!other || other == w || !other->PersistentData()) continue;
                // A colour chosen earlier is kept: if world 1 has none and world 2 has one, a
                // choice in world 0 fills world 1 and leaves world 2 alone.
                if (other->PersistentData()->SkinColor().value() != ::SkinColor::None) continue;
                other->PersistentData()->SetSkinColor(SelectingColor);
                other->MarkDataDirty();
            }
        }
    }
    ButtonSound();
    // The popup closes even when there was no world to save to.
    OnCloseButtonClicked();
}
