#pragma once
// Vesk::PowerUpSelector: a serialised choice of one power-up by property identifier ("VideoGold",
// "CostReducer", ...) of the current world's power-up manager, read at every Value() so that it
// follows world switches. No current manager, an unknown identifier (logged by the selector) or a
// value that is not a power-up gives null.
//
// Which manager is the current world's is not known here: the owner of the worlds installs the
// resolver (SetCurrentManagerResolver); without one there is no current manager.
#include <functional>
#include <string>

#include "economy/items/PowerUp.h"
#include "economy/items/PowerUpManager.h"
#include "foundation/reflection/PropertySelector.h"

namespace Vesk {

class PowerUpSelector : public PropertySelector<PowerUpManager, PowerUp*> {
public:
    using Resolver = std::function<PowerUpManager*()>;

    PowerUpSelector() = default;
    explicit PowerUpSelector(std::string identifier) : PropertySelector(std::move(identifier)) {}

    PowerUp* Value() const override;

    static void SetCurrentManagerResolver(Resolver resolver) { resolver_ = std::move(resolver); }

private:
    static inline Resolver resolver_;
};

}  // namespace Vesk
