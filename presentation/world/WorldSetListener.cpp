/*
 * Keeps the last world this component saw and tells two audiences about a change: data-provider
 * subscribers and the scene's `listener`. Worlds come in by the Universe event or by the check in
 * OnEnable, and both end in SetWorld, which does not compare with the stored world.
 */
#include "presentation/world/WorldSetListener.h"

#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(WorldSetListener) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_SERIALIZE_FIELD(checkOnEnabled);
}

Vesk::World* WorldSetListener::World() const { return _world.Get(); }

WorldSetListener::~WorldSetListener() { Universe::OnWorldChanged.Remove<&WorldSetListener::OnWorldChanged>(this); }

void WorldSetListener::OnEnable() {
    // Removing first keeps a repeated enable from subscribing the handler twice.
    Universe::OnWorldChanged.Remove<&WorldSetListener::OnWorldChanged>(this);
    Universe::OnWorldChanged.Add<&WorldSetListener::OnWorldChanged>(this);
    if (!checkOnEnabled) return;
    const Universe* universe = Universe::Instance();
    if (!universe) return;
    Vesk::World* current = universe->World();
    // Enabling again under the same world stays silent, as does null meeting null.
    if (current != _world.Get()) SetWorld(current);
}

void WorldSetListener::OnDisable() { Universe::OnWorldChanged.Remove<&WorldSetListener::OnWorldChanged>(this); }

void WorldSetListener::OnDestroy() { Universe::OnWorldChanged.Remove<&WorldSetListener::OnWorldChanged>(this); }

void WorldSetListener::SetWorld(Vesk::World* world) {
    // Stored before the events, so subscribers calling World() or GetData() get the new world.
    _world = Engine::Ref<Vesk::World>(world);
    OnDataChangedEvent.Invoke(this, 0xFFFF, Engine::Any(world));
    listener.Invoke(world);
}

std::optional<std::type_index> WorldSetListener::GetDataType() { return std::type_index(typeid(Vesk::World)); }

Engine::Any WorldSetListener::GetData() { return Engine::Any(_world.Get()); }

const std::vector<std::string>& WorldSetListener::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}
