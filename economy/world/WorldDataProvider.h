#pragma once
// Vesk::WorldDataProvider: the data-binding provider of the current world.
// - When enabled it listens to OnChanged of the world current at that moment; when disabled it
//   stops listening to the world current then (the view controller re-enables providers after a
//   world switch, so they follow the new world).
// - A change word w ("gold", "diamond", "level", "xp", "simpleChanges") raises the data-changed
//   event with the mask of [w] and the current world, when the event has listeners.
// - GetData(): World::Current(); GetDataType(): World. Filters, in order: "gold", "diamond",
//   "level", "xp", "others", "simpleChanges" (the world never raises "others").
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"

namespace Vesk {

class World;

class WorldDataProvider : public Engine::Behaviour, public IDataProvider {
public:
    WorldDataProvider() = default;
    WorldDataProvider(const WorldDataProvider& other) : Behaviour(other) {}

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override;
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

    DataChangedEvent OnDataChangedEvent;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnWorldChanged(World& world, const std::string& word);
};

}  // namespace Vesk
