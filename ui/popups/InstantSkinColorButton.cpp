#include "ui/popups/InstantSkinColorButton.h"

#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "platform/runtime/Reflection.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(InstantSkinColorButton) {
    reflect.Base<Engine::Behaviour>();
    reflect.Method("OnPressed", &InstantSkinColorButton::OnPressed);
    reflect.Method("UpdateSelected", &InstantSkinColorButton::UpdateSelected);
}

void InstantSkinColorButton::OnEnable() {
    Universe* universe = Universe::Instance();
    world = universe ? universe->World() : nullptr;
    UpdateSelected();
    Unlisten();
    if (Vesk::World* w = world.Get(); w && w->PersistentData()) {
        w->PersistentData()->SkinColor().OnValueChanged.Add(this, "UpdateSelected", [this] { UpdateSelected(); });
        listened = w;
    }
}

void InstantSkinColorButton::OnDisable() { Unlisten(); }

void InstantSkinColorButton::Unlisten() {
    if (Vesk::World* w = listened.Get(); w && w->PersistentData()) {
        w->PersistentData()->SkinColor().OnValueChanged.Remove(this, "UpdateSelected");
    }
    listened = nullptr;
}

void InstantSkinColorButton::UpdateSelected() {
    const Vesk::World* w = world.Get();
    const bool wearing = w && w->PersistentData() && w->PersistentData()->SkinColor().value() == skinColor;
    if (Engine::SceneObject* indicator = selectedIndicator.Get()) indicator->SetActive(wearing);
}

void InstantSkinColorButton::OnPressed() {
    if (Vesk::World* w = world.Get(); w && w->PersistentData()) w->PersistentData()->SetSkinColor(skinColor);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}
