#pragma once
// IAPItem: one item of the shop's products tab sold for diamonds or a rewarded video: gold, diamonds,
// a time travel (seconds of the current world's income) or a money boost (extra seconds of one of
// the current world's power-ups). A data asset.
#include <cstdint>

#include "economy/items/PowerUpSelector.h"
#include "economy/secured/SecuredDouble.h"
#include "platform/assets/Asset.h"

class IAPItem : public Engine::Asset {
public:
    enum class Type : std::int32_t { None = 0, Cash = 1, Diamond = 2, TimeTravel = 3, MoneyBoost = 4 };

    IAPItem();
    ~IAPItem() override;

    Type type = Type::None;
    Vesk::SecuredDouble cashValue;
    Vesk::SecuredDouble diamondValue;
    float timeTravelValue = 0.0f;
    float moneyBoostDuration = 0.0f;
    Vesk::PowerUpSelector moneyBoostPowerup;
    Vesk::SecuredDouble diamondCost;

    // max(1, the current world's no-video income) times timeTravelValue: at least a gold a second,
    // so a world that earns nothing yet still gets something for its diamonds.
    Vesk::SecuredDouble TimeTravelGold() const;
};

// IAPShopConfig: the shop's configuration asset ("IAPShopConfig"); it has no fields of its own.
class IAPShopConfig : public Engine::Asset {
public:
    IAPShopConfig();
    ~IAPShopConfig() override;

    static IAPShopConfig* Instance();

private:
    static inline Engine::Ref<IAPShopConfig> instance;
};
