#pragma once
// Vesk::UpgradableView: publishes one upgradable (chosen by its selector) to the scene's data
// binders. Filters "default" (any change of the upgradable) and "upgrade" (a level bought).
// Enabled: without an upgradable it logs "Upgradable is null ({0})" with its object's name and
// does nothing more; else it follows the upgradable's OnChanged and OnUpgraded and raises the
// change event for every filter. Disabled: it stops following. Its data is the view itself.
// Main thread only.
#include <string>
#include <vector>

#include "economy/items/UpgradableSelector.h"
#include "foundation/binding/SelfDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Vesk {

class Upgradable;

class UpgradableView : public Engine::Behaviour, public SelfDataProvider<UpgradableView> {
public:
    UpgradableView() = default;
    UpgradableView(const UpgradableView& other) : Behaviour(other), upgrader(other.upgrader) {}
    ~UpgradableView() override;

    UpgradableSelector upgrader;

    Upgradable* Upgrader() const { return upgrader.Value(); }
    void Upgrade() {}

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
