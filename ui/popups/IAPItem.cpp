#include "ui/popups/IAPItem.h"

#include <algorithm>

#include "economy/parameters/Parameters.h"
#include "economy/world/World.h"
#include "platform/assets/AssetValues.h"
#include "platform/assets/Resources.h"

// The selector is authored by the power-up's identifier, as the other selectors are.
ENGINE_REFLECT(Vesk::PowerUpSelector) {
    reflect.Field("name", &Vesk::PowerUpSelector::name);
    reflect.Factory();
}

ENGINE_REFLECT(IAPItem) {
    reflect.Base<Engine::Asset>();
    Engine::SerializeField(reflect, "type", &IAPItem::type);
    Engine::SerializeField(reflect, "cashValue", &IAPItem::cashValue);
    Engine::SerializeField(reflect, "diamondValue", &IAPItem::diamondValue);
    Engine::SerializeField(reflect, "timeTravelValue", &IAPItem::timeTravelValue);
    Engine::SerializeField(reflect, "moneyBoostDuration", &IAPItem::moneyBoostDuration);
    Engine::SerializeField(reflect, "moneyBoostPowerup", &IAPItem::moneyBoostPowerup);
    Engine::SerializeField(reflect, "diamondCost", &IAPItem::diamondCost);
    reflect.Property("TimeTravelGold", &IAPItem::TimeTravelGold);
    reflect.Factory();
}

ENGINE_REFLECT(IAPShopConfig) {
    reflect.Base<Engine::Asset>();
    reflect.Factory();
}

IAPItem::IAPItem() = default;
IAPItem::~IAPItem() = default;
IAPShopConfig::IAPShopConfig() = default;
IAPShopConfig::~IAPShopConfig() = default;

Vesk::SecuredDouble IAPItem::TimeTravelGold() const {
    return Vesk::World::CurrentTimeTravelGold(static_cast<double>(timeTravelValue));
}

IAPShopConfig* IAPShopConfig::Instance() {
    if (!instance) instance = Engine::Resources::Load<IAPShopConfig>("IAPShopConfig");
    return instance.Get();
}
