#pragma once
// WorldSetListener: hands the universe's current world to the scene.
// - Enabled: its handler leaves and rejoins Universe::OnWorldChanged (never there twice); then,
//   with checkOnEnabled, when a universe exists whose current world differs from the one it saw
//   last, it adopts that world as on a change.
// - On a change (Universe::OnWorldChanged, or SetWorld): the world is stored, OnDataChangedEvent
//   is raised (this provider, mask 0xFFFF, the world), then `listener` with the world.
// - Disabled or destroyed: its handler leaves Universe::OnWorldChanged.
// As a data provider: the data type is the world, the data the world seen last, one filter
// "default".
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"

namespace Vesk {
class World;
}

class WorldSetListener : public Engine::Behaviour, public IDataProvider {
public:
    using WorldEvent = Engine::SceneEvent<Vesk::World*>;

    WorldSetListener() = default;
    WorldSetListener(const WorldSetListener& other)
        : Behaviour(other), checkOnEnabled(other.checkOnEnabled), listener(other.listener) {}
    ~WorldSetListener() override;

    bool checkOnEnabled = true;
    WorldEvent listener;
    DataChangedEvent OnDataChangedEvent;

    Vesk::World* World() const;
    void SetWorld(Vesk::World* world);

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override;
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnWorldChanged(Vesk::World* world) { SetWorld(world); }

    Engine::Ref<Vesk::World> _world;
};
