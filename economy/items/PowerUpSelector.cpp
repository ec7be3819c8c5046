/*
 * Resolves the manager at every read; without a resolver it passes null.
 */
#include "economy/items/PowerUpSelector.h"

namespace Vesk {

PowerUp* PowerUpSelector::Value() const { return ReadFrom(resolver_ ? resolver_() : nullptr); }

}  // namespace Vesk
