#include "ui/popups/SpinItemData.h"

#include "economy/settings/Settings.h"
#include "economy/world/World.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"

[[maybe_unused]] static const bool spinTypesDescribed = [] {
    Engine::Enums::Register<SpinType>(
        {{"Diamond", SpinType::Diamond}, {"TimeTravel", SpinType::TimeTravel}, {"MoneyBoost", SpinType::MoneyBoost}});
    return true;
}();

ENGINE_REFLECT(SpinItemData) {
    reflect.Base<Engine::Asset>();
    Engine::SerializeField(reflect, "icon", &SpinItemData::icon);
    Engine::SerializeField(reflect, "bonusIcon", &SpinItemData::bonusIcon);
    Engine::SerializeField(reflect, "type", &SpinItemData::type);
    Engine::SerializeField(reflect, "value", &SpinItemData::value);
    Engine::SerializeField(reflect, "probability", &SpinItemData::probability);
    reflect.Property("Icon", &SpinItemData::Icon);
    reflect.Property("IconName", &SpinItemData::IconName);
    reflect.Property("Type", &SpinItemData::Type);
    reflect.Property("Value", &SpinItemData::Value);
    reflect.Property("Probability", &SpinItemData::Probability);
    reflect.Property("BonusValue", &SpinItemData::GetBonusValue);
    reflect.Property("DisplayValue", &SpinItemData::DisplayValue);
    reflect.Factory();
}

ENGINE_REFLECT(SpinItemDataJackpot) {
    reflect.Base<SpinItemData>();
    Engine::SerializeField(reflect, "increment", &SpinItemDataJackpot::increment);
    reflect.Factory();
}

ENGINE_REFLECT(SpinDataMoneyBoost) {
    reflect.Base<SpinItemData>();
    Engine::SerializeField(reflect, "duration", &SpinDataMoneyBoost::duration);
    reflect.Property("Duration", &SpinDataMoneyBoost::Duration);
    reflect.Factory();
}

Vesk::SecuredDouble SpinItemData::Value() { return value; }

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

void SpinItemData::OnSpinned(SpinItemData&) {}

Vesk::SecuredDouble SpinItemDataJackpot::Value() {
    Vesk::SecuredDouble stored = Vesk::Settings::SpinJackpotValue();
    if (stored < Vesk::SecuredDouble(0.0)) {
        Vesk::Settings::SetSpinJackpotValue(value);
        stored = value;
    }
    return stored;
}

void SpinItemDataJackpot::SetBonusValue() { BonusValue = Value(); }

void SpinItemDataJackpot::OnSpinned(SpinItemData& winner) {
    if (&winner == this) return;
    Vesk::Settings::SetSpinJackpotValue(Value() + increment);
    SetBonusValue();
}

void SpinItemDataJackpot::OnReceivedBonus() {
    Vesk::Settings::SetSpinJackpotValue(value);
    SetBonusValue();
}

std::string SpinDataMoneyBoost::DisplayValue() const { return Engine::Format("x{0:0.#}", BonusValue); }
