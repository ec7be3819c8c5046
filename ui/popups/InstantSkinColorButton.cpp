/*
 * Ties a button to one skin colour of the current world. OnEnable looks up the world, sets the
 * picture and subscribes to the world's colour; OnDisable unsubscribes. A press only writes the
 * colour, and the change event then brings the indicator up to date.
 */
#include "ui/popups/InstantSkinColorButton.h"

#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "platform/runtime/Reflection.h"
#include "presentation/avatar/PlayerAppearanceResource.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(InstantSkinColorButton) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(OnPressed);
    ENGINE_METHOD(UpdateSelected);
}

void InstantSkinColorButton::OnEnable() {
    Universe* universe = Universe::Instance();
    world = universe ? universe->World() : nullptr;
    UpdateSelected();
    // Dropping the earlier subscription first keeps a repeated enable from adding a second
    // handler.
    Unlisten();
    const PlayerAppearanceResource* appearance = world ? world->PlayerAppearanceResource() : nullptr;
    if (Engine::UI::Image* picture = descImg.Get(); picture && appearance) {
        const PlayerAppearanceResource::SkinData* skin = appearance->GetSkinData(skinColor);
        picture->SetSprite(skin ? skin->descImg.name : std::string());
    }
    if (Vesk::World* w = world.Get(); w && w->PersistentData()) {
        w->PersistentData()->SkinColor().OnValueChanged.Add(this, "UpdateSelected", [this] { UpdateSelected(); });
        // The subscribed world is kept apart from `world`, which OnEnable overwrites before
        // Unlisten runs; the handler is therefore removed from the world it was added to.
        listened = w;
    }
}

void InstantSkinColorButton::OnDisable() { Unlisten(); }

void InstantSkinColorButton::Unlisten() {
    if (Vesk::World* w = listened.Get(); w && w->PersistentData()) {
        // The owner and name must match those given to Add in OnEnable.
        w->PersistentData()->SkinColor().OnValueChanged.Remove(this, "UpdateSelected");
    }
    listened = nullptr;
}

void InstantSkinColorButton::UpdateSelected() {
    const Vesk::World* w = world.Get();
    // Without a world or its persistent data the indicator is off.
    const bool wearing = w && w->PersistentData() && w->PersistentData()->SkinColor().value() == skinColor;
    if (Engine::SceneObject* indicator = selectedIndicator.Get()) indicator->SetActive(wearing);
}

void InstantSkinColorButton::OnPressed() {
    if (Vesk::World* w = world.Get(); w && w->PersistentData()) w->PersistentData()->SetSkinColor(skinColor);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}
