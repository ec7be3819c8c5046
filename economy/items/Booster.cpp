/*
 * Prices a gold booster from its target's initial cost and decides whether its next level can be
 * bought with gold. The purchase check rules out the video level before it asks the owning world
 * for its gold.
 */
#include "economy/items/Booster.h"

#include <cmath>

#include "economy/items/FormularDrawerAttribute.h"
#include "economy/world/World.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(Booster) {
    using R = Booster;
    reflect.Base<AbstractBooster>();
    ENGINE_SERIALIZE_FIELD(c0).Mark(FormularDrawerAttribute(typeid(R), "Cost(n)", "Generator_Cost(0) * [F]c0 * [F]c1 ^ n", false, 0, 100.0f));
    ENGINE_SERIALIZE_FIELD(c1);
    reflect.Factory();
}

using Vesk::SecuredDouble;

Booster::Booster() = default;
Booster::~Booster() = default;

// With the defaults and an initial cost of 1000, n = 3 gives 1000 * 20 * 2^3 = 160000.
SecuredDouble Booster::GetCost(std::int32_t n) const {
    const IBoosterTarget* t = Target();
    const SecuredDouble initial = t ? t->InitialCost() : SecuredDouble(1.0);
    return initial * c0 * SecuredDouble(std::pow(c1.Value(), static_cast<double>(n)));
}

// With a maxLevel of 5 this holds at level 4 only.
bool Booster::VideoRequired() const { return CurrentLevel() == maxLevel.Value() - 1; }

bool Booster::CanBuyNextUpgrade() const {
    if (!Available() || VideoRequired()) return false;
    Vesk::World* world = OwningWorld();
    return world && CanUpgrade(world->Gold());
}
