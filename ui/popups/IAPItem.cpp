/*
 * Registers the shop's item and configuration assets with reflection, so their fields can be
 * filled from authored data. An item holds plain values, and its time travel gold is worked out
 * from them on demand.
 */
#include "ui/popups/IAPItem.h"

#include <algorithm>

#include "economy/parameters/Parameters.h"
#include "economy/world/World.h"
#include "platform/assets/AssetValues.h"
#include "platform/assets/Resources.h"
#include "platform/runtime/Reflection.h"

// The selector is authored by the power-up's identifier, as the other selectors are.
ENGINE_REFLECT(Vesk::PowerUpSelector) {
    ENGINE_FIELD(name);
    reflect.Factory();
}

ENGINE_REFLECT(IAPItem) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(type);
    ENGINE_SERIALIZE_FIELD(cashValue);
    ENGINE_SERIALIZE_FIELD(diamondValue);
    ENGINE_SERIALIZE_FIELD(timeTravelValue);
    ENGINE_SERIALIZE_FIELD(moneyBoostDuration);
    ENGINE_SERIALIZE_FIELD(moneyBoostPowerup);
    ENGINE_SERIALIZE_FIELD(diamondCost);
    // Exposed as a property, not a serialized field, because it is computed from timeTravelValue
    // and the current world on each read.
    ENGINE_PROPERTY(TimeTravelGold);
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
    // The asset is loaded on first use and then kept. If the reference is empty, the next call
    // tries the load again.
    if (!instance) instance = Engine::Resources::Load<IAPShopConfig>("IAPShopConfig");
    return instance.Get();
}
