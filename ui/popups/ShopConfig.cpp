#include "ui/popups/ShopConfig.h"

#include <algorithm>

#include "economy/parameters/Parameters.h"
#include "economy/world/World.h"
#include "platform/assets/AssetValues.h"
#include "platform/assets/Resources.h"

ENGINE_REFLECT(ShopConfig::Entry) {
    using E = ShopConfig::Entry;
    Engine::SerializeField(reflect, "debugName", &E::debugName);
    Engine::SerializeField(reflect, "rewardType", &E::rewardType);
    Engine::SerializeField(reflect, "rewardTimeTravel", &E::rewardTimeTravel);
    Engine::SerializeField(reflect, "rewardGem", &E::rewardGem);
    Engine::SerializeField(reflect, "costType", &E::costType);
    Engine::SerializeField(reflect, "costGem", &E::costGem);
    reflect.Property("TimeTravelGold", &E::TimeTravelGold);
}

ENGINE_REFLECT(ShopConfig) {
    reflect.Base<Engine::Asset>();
    Engine::SerializeField(reflect, "entries", &ShopConfig::entries);
    reflect.Factory();
}

ShopConfig::ShopConfig() = default;
ShopConfig::~ShopConfig() = default;

ShopConfig* ShopConfig::Instance() {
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
        world->AddGold(TimeTravelGold());
    }
}
