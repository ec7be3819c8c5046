/*
 * Loads the list of shop offers and pays out a single offer's reward to the current world. An
 * entry only describes its cost; charging for it is left to the caller.
 */
#include "ui/popups/ShopConfig.h"

#include <algorithm>

#include "economy/parameters/Parameters.h"
#include "economy/world/World.h"
#include "platform/assets/AssetValues.h"
#include "platform/assets/Resources.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(ShopConfig::Entry) {
    ENGINE_SERIALIZE_FIELD(debugName);
    ENGINE_SERIALIZE_FIELD(rewardType);
    ENGINE_SERIALIZE_FIELD(rewardTimeTravel);
    ENGINE_SERIALIZE_FIELD(rewardGem);
    ENGINE_SERIALIZE_FIELD(costType);
    ENGINE_SERIALIZE_FIELD(costGem);
    ENGINE_PROPERTY(TimeTravelGold);
}

ENGINE_REFLECT(ShopConfig) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(entries);
    reflect.Factory();
}

ShopConfig::ShopConfig() = default;
ShopConfig::~ShopConfig() = default;

ShopConfig* ShopConfig::Instance() {
    // The loaded asset is kept in a static reference, so later calls skip the load; while the
    // reference is empty, each call tries again.
    if (!instance) instance = Engine::Resources::Load<ShopConfig>("ShopConfig");
    return instance.Get();
}

Vesk::SecuredDouble ShopConfig::Entry::TimeTravelGold() const {
    return Vesk::World::CurrentTimeTravelGold(rewardTimeTravel.Value());
}

void ShopConfig::Entry::GiveReward() const {
    Vesk::World* world = Vesk::World::Current();
    if (!world) return;
    if (rewardType == RewardType::Gem) {
        world->AddDiamond(rewardGem);
    } else {
        // Worked out at the moment of giving, so the amount follows the world that is current
        // then.
        world->AddGold(TimeTravelGold());
    }
}
