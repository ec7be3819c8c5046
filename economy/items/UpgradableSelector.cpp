/*
 * Looks the upgradable up afresh on each call, so the result follows whichever world is current.
 */
#include "economy/items/UpgradableSelector.h"

#include "economy/items/Aspect.h"
#include "economy/world/World.h"

namespace Vesk {

Upgradable* UpgradableSelector::Value() const {
    World* world = World::Current();
    const UpgradableManager* health = world ? world->AspectHealth() : nullptr;
    return ReadFrom(health);
}

}  // namespace Vesk
