#pragma once
// Vesk::UpgradableSelector: a serialised choice of one upgradable by property identifier on an
// upgradable manager, read from the Health aspect of the current world. A property that is not
// found (logged by the selector), a value that is not an upgradable, or no current world gives
// null. The manager base marks no property, so only managers that mark one can be selected.
#include "economy/items/Upgradable.h"
#include "economy/items/UpgradableManager.h"
#include "foundation/reflection/PropertySelector.h"

namespace Vesk {

class UpgradableSelector : public PropertySelector<UpgradableManager, Upgradable*> {
public:
    UpgradableSelector() = default;
    explicit UpgradableSelector(std::string identifier) : PropertySelector(std::move(identifier)) {}

    Upgradable* Value() const override;
};

}  // namespace Vesk
