/*
 * Works out what each wheel slot pays and how it reacts to a spin. Callers read BonusValue, which
 * is a stored result: it changes when SetBonusValue runs, not when its inputs do. The jackpot slot
 * keeps its amount in Settings instead of the asset, so it outlives a spin and grows between wins.
 */
#include "ui/popups/SpinItemData.h"

#include "economy/settings/Settings.h"
#include "economy/world/World.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(SpinItemData) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(icon);
    ENGINE_SERIALIZE_FIELD(bonusIcon);
    ENGINE_SERIALIZE_FIELD(type);
    ENGINE_SERIALIZE_FIELD(value);
    ENGINE_SERIALIZE_FIELD(probability);
    ENGINE_PROPERTY(Icon);
    ENGINE_PROPERTY(IconName);
    ENGINE_PROPERTY(Type);
    ENGINE_PROPERTY(Value);
    ENGINE_PROPERTY(Probability);
    reflect.Property("BonusValue", &SpinItemData::GetBonusValue);
    ENGINE_PROPERTY(DisplayValue);
    reflect.Factory();
}

ENGINE_REFLECT(SpinItemDataJackpot) {
    reflect.Base<SpinItemData>();
    ENGINE_SERIALIZE_FIELD(increment);
    reflect.Factory();
}

ENGINE_REFLECT(SpinDataMoneyBoost) {
    reflect.Base<SpinItemData>();
    ENGINE_SERIALIZE_FIELD(duration);
    ENGINE_PROPERTY(Duration);
    reflect.Factory();
}

Vesk::SecuredDouble SpinItemData::Value() { return value; }

// At most one decimal is shown: 2.5 gives "+2.5" and 3 gives "+3".
std::string SpinItemData::DisplayValue() const { return Engine::Format("+{0:0.#}", BonusValue); }

void SpinItemData::SetBonusValue() {
    if (type != SpinType::TimeTravel) {
        BonusValue = value;
        return;
    }
    // The same rate as the shop's time travel, so a wheel prize and a shop entry of equal seconds
    // are worth the same.
    BonusValue = Vesk::World::CurrentTimeTravelGold(value.Value());
}

// An ordinary slot ignores the result, so a caller can tell every slot who won without checking
// its kind.
void SpinItemData::OnSpinned(SpinItemData&) {}

Vesk::SecuredDouble SpinItemDataJackpot::Value() {
    Vesk::SecuredDouble stored = Vesk::Settings::SpinJackpotValue();
    if (stored < Vesk::SecuredDouble(0.0)) {
        Vesk::Settings::SetSpinJackpotValue(value);
        stored = value;
    }
    return stored;
}

// Goes through Value, so this also starts a jackpot that has no stored amount.
void SpinItemDataJackpot::SetBonusValue() { BonusValue = Value(); }

void SpinItemDataJackpot::OnSpinned(SpinItemData& winner) {
    // Its own win leaves the amount alone until OnReceivedBonus resets it.
    if (&winner == this) return;
    // Value supplies the base for a jackpot not yet started: base 100 and increment 10 store 110.
    Vesk::Settings::SetSpinJackpotValue(Value() + increment);
    SetBonusValue();
}

void SpinItemDataJackpot::OnReceivedBonus() {
    Vesk::Settings::SetSpinJackpotValue(value);
    SetBonusValue();
}

std::string SpinDataMoneyBoost::DisplayValue() const { return Engine::Format("x{0:0.#}", BonusValue); }
