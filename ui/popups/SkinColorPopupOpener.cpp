/*
 * Offers a world's skin colour choice as a button whose availability can be bound. OnPressed
 * checks IsAvailable itself, so a press on a button that still looks enabled does nothing.
 */
#include "ui/popups/SkinColorPopupOpener.h"

#include "economy/world/World.h"
#include "economy/world/WorldPersistentData.h"
#include "foundation/binding/BindableObjects.h"
#include "platform/runtime/Reflection.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/SkinColorPopup.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(SkinColorPopupOpener) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(IsAvailable);
    ENGINE_METHOD(OnPressed);
    ENGINE_METHOD(BindAll);
}

const std::vector<std::string>& SkinColorPopupOpener::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

Engine::Any SkinColorPopupOpener::GetData() { return BindableObjects::Box(this); }

bool SkinColorPopupOpener::IsAvailable() const {
    const Vesk::World* w = world.Get();
    return w && w->PersistentData() && w->PersistentData()->HasVisited();
}

// A mask of -1 has every bit set, so no filter is left out.
void SkinColorPopupOpener::BindAll() { OnDataChangedEvent.Invoke(this, -1, GetData()); }

void SkinColorPopupOpener::OnPressed() {
    if (!IsAvailable()) return;
    if (PopupController* popups = PopupController::Instance()) {
        // The world travels as a Vesk::World pointer, the type SkinColorPopup::World looks for;
        // IsAvailable has already ruled out null.
        popups->Show<SkinColorPopup>(true, Engine::Any(world.Get()), false, true);
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}
