#include "ui/popups/SkinColorPopup.h"

#include "economy/world/World.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(SkinColorPopup) { reflect.Base<Popup>(); }

Vesk::World* SkinColorPopup::World() const {
    if (auto* const* world = Data().TryGet<Vesk::World*>()) return *world;
    return nullptr;
}
