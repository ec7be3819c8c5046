/*
 * Relays change words from the current world to data-binding listeners. Enabling hooks
 * OnWorldChanged to that world, and a word it receives goes out, if there are listeners, as a
 * filter mask together with a freshly boxed world. No pointer to the world is stored: each step
 * asks World::Current() again.
 */
#include "economy/world/WorldDataProvider.h"

#include "economy/world/World.h"
#include "foundation/binding/BindableObjects.h"
#include "foundation/binding/DataProviderExtension.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(Vesk::WorldDataProvider) { reflect.Base<Engine::Behaviour>(); }

namespace Vesk {

namespace {
const std::vector<std::string> kFilters = {"gold", "diamond", "level", "xp", "others", "simpleChanges"};
}

std::optional<std::type_index> WorldDataProvider::GetDataType() { return std::type_index(typeid(World)); }

Engine::Any WorldDataProvider::GetData() {
    World* current = World::Current();
    // Without a world the result is an empty Any, not a boxed null pointer.
    return current ? BindableObjects::Box(current) : Engine::Any();
}

const std::vector<std::string>& WorldDataProvider::BindingFilters() const { return kFilters; }

void WorldDataProvider::OnEnable() {
    if (World* current = World::Current()) current->OnChanged.Add<&WorldDataProvider::OnWorldChanged>(this);
}

void WorldDataProvider::OnDisable() {
    if (World* current = World::Current()) current->OnChanged.Remove<&WorldDataProvider::OnWorldChanged>(this);
}

void WorldDataProvider::OnWorldChanged(World&, const std::string& word) {
    if (!OnDataChangedEvent) return;
    const std::int32_t mask = DataProviderExtension::GetFilters(*this, {std::string_view(word)});
    OnDataChangedEvent.Invoke(this, mask, GetData());
}

}  // namespace Vesk
