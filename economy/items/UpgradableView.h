#pragma once
// Vesk::UpgradableView: publishes one upgradable (chosen by its selector) to the scene's data
// binders. Filters "default" (any change of the upgradable) and "upgrade" (a level bought).
// Enabled: without an upgradable it logs "Upgradable is null ({0})" with its object's name and
// does nothing more; else it follows the upgradable's OnChanged and OnUpgraded and raises the
// change event for every filter. Disabled: it stops following. Its data is the view itself.
// Main thread only.
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "economy/items/UpgradableSelector.h"
#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Vesk {

class Upgradable;

class UpgradableView : public Engine::Behaviour, public IDataProvider {
public:
    UpgradableView() = default;
    UpgradableView(const UpgradableView& other) : Behaviour(other), IDataProvider(other), upgrader(other.upgrader) {}
    ~UpgradableView() override;

    UpgradableSelector upgrader;

    Upgradable* Upgrader() const { return upgrader.Value(); }
    void Upgrade() {}

    DataChangedEvent OnDataChangedEvent;
    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return std::type_index(typeid(*this)); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnUpgraderChanged(Upgradable&);
    void OnUpgraderUpgrade(Upgradable&);
    void Leave();

    Engine::Ref<Upgradable> followed;
};

}  // namespace Vesk
