#pragma once
// The prize wheel's slots, one data asset per slot.
// - SpinItemData: an ordinary slot. BonusValue is what the slot pays now: SetBonusValue makes it
//   `value` for diamonds and money boosts, and for time travel the shop's time-travel gold of
//   `value` seconds (World::CurrentTimeTravelGold: at least 1 gold per second).
//   DisplayValue is BonusValue as "+{0:0.#}" (the money boost: "x{0:0.#}").
// - SpinItemDataJackpot: its amount lives in "SPIN_JACKPOT_VALUE" (below 0: not started, Value
//   then stores the base `value` first); every spin that another slot wins adds `increment`, and
//   OnReceivedBonus brings it back to the base.
// - SpinDataMoneyBoost: adds the boost's `duration` in seconds.
// Main thread only.
#include <cstdint>
#include <string>

#include "economy/secured/SecuredDouble.h"
#include "platform/assets/Asset.h"
#include "platform/assets/MediaRef.h"
#include "platform/runtime/EnumInfo.h"

enum class SpinType : std::int32_t { Diamond = 0, TimeTravel = 1, MoneyBoost = 2 };

ENGINE_DESCRIBE_ENUM(SpinType, Diamond, TimeTravel, MoneyBoost);

class SpinItemData : public Engine::Asset {
public:
    Engine::MediaRef icon;
    Engine::MediaRef bonusIcon;
    SpinType type = SpinType::Diamond;
    Vesk::SecuredDouble value;
    Vesk::SecuredDouble probability;
    Vesk::SecuredDouble BonusValue;

    const Engine::MediaRef& Icon() const { return icon; }
    const std::string& IconName() const { return icon.name; }
    SpinType Type() const { return type; }
    Vesk::SecuredDouble Probability() const { return probability; }
    Vesk::SecuredDouble GetBonusValue() const { return BonusValue; }

    virtual Vesk::SecuredDouble Value();
    virtual std::string DisplayValue() const;
    virtual void SetBonusValue();
    virtual void OnSpinned(SpinItemData& winner);
};

class SpinItemDataJackpot : public SpinItemData {
public:
    Vesk::SecuredDouble increment;

    Vesk::SecuredDouble Value() override;
    void SetBonusValue() override;
    void OnSpinned(SpinItemData& winner) override;
    void OnReceivedBonus();
};

class SpinDataMoneyBoost : public SpinItemData {
public:
    Vesk::SecuredDouble duration;

    Vesk::SecuredDouble Duration() const { return duration; }
    std::string DisplayValue() const override;
};
