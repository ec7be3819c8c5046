/*
 * Keeps the level of one purchasable item and derives its prices from it. Buying reads the price
 * at the old level, changes the level, writes the new value into the value node and only then
 * raises the events, so listeners see a consistent item. Changes of the cost reducer or of
 * availability are passed on as OnChanged. During static initialisation the code also registers
 * the JSON readers for secured numbers and the saved record's type.
 */
#include "economy/items/Upgradable.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "economy/items/UpgradableManager.h"
#include "economy/parameters/InjectParameterAttribute.h"
#include "economy/parameters/Parameter.h"
#include "economy/storage/PersistentDataRegistry.h"
#include "foundation/localization/T.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Guid.h"
#include "platform/runtime/Reflection.h"

namespace {

// Item content writes amounts and levels as plain JSON numbers; they are masked on reading.
// Registered here because every item asset passes through this file.
[[maybe_unused]] const bool securedReadersRegistered = [] {
    Engine::AssetValues::RegisterReader<Vesk::SecuredDouble>(
        [](const nlohmann::json& json, Vesk::SecuredDouble& value, Engine::AssetReadContext& context) {
            // Whole numbers pass as well as fractions. On failure the value keeps what it held,
            // since it is assigned only after the check.
            if (!json.is_number()) {
                context.Error("expected a number");
                return false;
            }
            value = Vesk::SecuredDouble(json.get<double>());
            return true;
        });
    Engine::AssetValues::RegisterReader<Vesk::SecuredInt>(
        [](const nlohmann::json& json, Vesk::SecuredInt& value, Engine::AssetReadContext& context) {
            // A number written with a fraction, such as 5.0, is refused even though its value is
            // whole.
            if (!json.is_number_integer()) {
                context.Error("expected an integer");
                return false;
            }
            // Read in 64 bits so that the range can be checked before narrowing: 3000000000 is
            // reported as an error instead of wrapping to a negative level.
            const auto raw = json.get<std::int64_t>();
            if (raw < INT32_MIN || raw > INT32_MAX) {
                context.Error("integer out of the 32-bit range");
                return false;
            }
            value = Vesk::SecuredInt(static_cast<std::int32_t>(raw));
            return true;
        });
    return true;
}();

[[maybe_unused]] const bool recordRegistered = PersistentDataRegistry::Register<Vesk::Upgradable::PersistentData>(
    [](auto& record) { record.Field("currentLevel", &Vesk::Upgradable::PersistentData::currentLevel); });

}  // namespace

ENGINE_REFLECT(Vesk::Upgradable) {
    reflect.Base<Engine::Asset>();
    reflect.Implements<IDataPersistent>();
    ENGINE_SERIALIZE_FIELD(id);
    ENGINE_SERIALIZE_FIELD(nameKey);
    ENGINE_SERIALIZE_FIELD(icon);
    ENGINE_SERIALIZE_FIELD(maxLevel);
    ENGINE_SERIALIZE_FIELD(availableConditions);
    ENGINE_PROPERTY(CostReduceParameter, SetCostReduceParameter)
        .Mark(Vesk::InjectParameterAttribute("VideoCostReducer"));
    ENGINE_PROPERTY(CurrentLevel, SetCurrentLevel);
    ENGINE_PROPERTY(NextLevel);
    ENGINE_PROPERTY(MaxUpgraded);
    ENGINE_PROPERTY(Price);
    ENGINE_PROPERTY(Value);
}

namespace Vesk {

std::string Upgradable::PersistentData::ToString() const {
    return Engine::Format("[currentLevel={0}]", currentLevel.Value());
}

Upgradable::Upgradable() : costReduceParameter(std::make_shared<Parameter>("Default Cost Reducer", 0.0)) {}

Upgradable::~Upgradable() { Unsubscribe(); }

// The reducer node is shared and can outlive this item, so its notice must be removed before the
// item is gone.
void Upgradable::Unsubscribe() {
    if (subscribedReducer) {
        subscribedReducer->Changed().Remove<&Upgradable::OnCostReducerChanged>(this);
        subscribedReducer.reset();
    }
    IsAvailable().OnValueChanged.Remove<&Upgradable::TriggerChanged>(this);
}

void Upgradable::ResetID() { id = Engine::Guid::New().ToString(); }

// Swapping the node raises no event by itself. The old node is reached through subscribedReducer,
// because costReduceParameter already holds the new one.
void Upgradable::SetCostReduceParameter(ParameterPtr node) {
    costReduceParameter = std::move(node);
    // After wake-up the notice follows the node in force.
    if (subscribedReducer) {
        subscribedReducer->Changed().Remove<&Upgradable::OnCostReducerChanged>(this);
        subscribedReducer = costReduceParameter;
        if (subscribedReducer) subscribedReducer->Changed().Add<&Upgradable::OnCostReducerChanged>(this);
    }
}

double Upgradable::CostReduction() const { return costReduceParameter ? costReduceParameter->Value().Value() : 0.0; }

SecuredDouble Upgradable::GetCost() const { return currentLevel < maxLevel ? GetCost(CurrentLevel()) : SecuredDouble(0.0); }

// With a cost of 200 and a reduction of 0.25 the result is 200 * (1 - 0.25) = 150. The level n is
// not checked against the maximum here.
SecuredDouble Upgradable::GetEffectiveCost(std::int32_t n) const {
    return GetCost(n) * (SecuredDouble(1.0) - SecuredDouble(CostReduction()));
}

SecuredDouble Upgradable::GetEffectiveCost() const {
    return currentLevel < maxLevel ? GetEffectiveCost(CurrentLevel()) : SecuredDouble(0.0);
}

std::int32_t Upgradable::AddableLevels(std::int32_t levels) const {
    // In 64 bits: a huge request must not wrap into a negative count.
    const std::int64_t cur = CurrentLevel();
    // At level 95 of 100, a request for 10 gives target 100 and so 5 levels. A request for -3
    // gives target 92, and the difference of -3 is raised to 0.
    const std::int64_t target = std::min<std::int64_t>(maxLevel.Value(), cur + levels);
    return static_cast<std::int32_t>(std::max<std::int64_t>(0, target - cur));
}

// From level 98 with a maximum of 100, a request for 5 sums GetCost(98) and GetCost(99). A start
// at or above the maximum, or a negative request, gives a count of 0 or less, so the loop does not
// run and the sum is 0.
SecuredDouble Upgradable::GetBulkCost(std::int32_t fromLevel, std::int32_t levels) const {
    const std::int64_t target = std::min<std::int64_t>(maxLevel.Value(), static_cast<std::int64_t>(fromLevel) + levels);
    const std::int64_t count = target - fromLevel;
    SecuredDouble sum(0.0);
    for (std::int64_t i = 0; i < count; ++i) sum += GetCost(static_cast<std::int32_t>(fromLevel + i));
    return sum;
}

SecuredDouble Upgradable::GetEffectiveBulkCost(std::int32_t levels) const {
    return GetBulkCost(CurrentLevel(), levels) * (SecuredDouble(1.0) - SecuredDouble(CostReduction()));
}

// The level test is needed because the default price at the maximum level is 0, which would look
// affordable.
bool Upgradable::CanUpgrade(SecuredDouble money) const { return currentLevel < maxLevel && money >= Price(); }

SecuredDouble Upgradable::Upgrade() {
    if (currentLevel >= maxLevel) return SecuredDouble(0.0);
    // Taken before the level rises, because Price() depends on the current level and would
    // otherwise give the cost of the following one.
    const SecuredDouble price = Price();
    ++currentLevel;
    BindParameter();
    OnUpgraded.Invoke(*this);
    OnChanged.Invoke(*this);
    return price;
}

SecuredDouble Upgradable::BulkUpgrades(std::int32_t levels) {
    const std::int32_t count = AddableLevels(levels);
    // The cost is summed from the current level, so it must be computed before the level changes.
    const SecuredDouble cost = GetEffectiveBulkCost(count);
    currentLevel = SecuredInt::Min(maxLevel, currentLevel + SecuredInt(count));
    BindParameter();
    OnUpgraded.Invoke(*this);
    OnChanged.Invoke(*this);
    return cost;
}

void Upgradable::TriggerUpgraded() {
    BindParameter();
    OnUpgraded.Invoke(*this);
    OnChanged.Invoke(*this);
}

void Upgradable::TriggerChanged() { OnChanged.Invoke(*this); }

// Goes to level 0 like Reset, but also raises OnUpgraded and refreshes the availability
// conditions, last of all, when the new level is already in place.
void Upgradable::ClearUpgrades() {
    currentLevel = SecuredInt(0);
    BindParameter();
    OnUpgraded.Invoke(*this);
    OnChanged.Invoke(*this);
    availableConditions.ForceRefresh();
}

void Upgradable::Reset() {
    currentLevel = SecuredInt(0);
    BindParameter();
    OnChanged.Invoke(*this);
}

// Starts over at level 1, not 0, and raises OnChanged without OnUpgraded.
void Upgradable::Prestige() {
    currentLevel = SecuredInt(1);
    BindParameter();
    OnChanged.Invoke(*this);
}

// The base class has no value node, so this does nothing until a subclass returns one from
// ValueParameter.
void Upgradable::BindParameter() {
    if (ParameterPtr node = ValueParameter()) node->SetValue(Value());
}

// Sets the level back to 0, so a saved record has to be bound after this call, not before it.
void Upgradable::Wakeup() {
    currentLevel = SecuredInt(0);
    // Removed first: a second wake-up must not hold the notices twice.
    if (subscribedReducer) subscribedReducer->Changed().Remove<&Upgradable::OnCostReducerChanged>(this);
    subscribedReducer = costReduceParameter;
    if (subscribedReducer) subscribedReducer->Changed().Add<&Upgradable::OnCostReducerChanged>(this);
    availableConditions.WakeUp();
    IsAvailable().OnValueChanged.Remove<&Upgradable::TriggerChanged>(this);
    IsAvailable().OnValueChanged.Add<&Upgradable::TriggerChanged>(this);
}

// Writes the value node for the level that loading left in place, as binding a record does not
// touch the node.
void Upgradable::Begin() {
    BindParameter();
    availableConditions.Begin();
}

std::unique_ptr<AbstractPersistentData> Upgradable::GetPersistentData() {
    auto record = std::make_unique<PersistentData>();
    // The qualified call skips virtual dispatch: a subclass's override, which may expect its own
    // record class, is not handed this plain record.
    Upgradable::RefreshPersistentData(*record);
    return record;
}

bool Upgradable::RefreshPersistentData(AbstractPersistentData& record) {
    return RefreshRecord<PersistentData>(record, [this](PersistentData& data) { data.currentLevel = currentLevel; });
}

void Upgradable::BindPersistentData(const AbstractPersistentData* data) {
    if (!data) return;
    const auto* record = dynamic_cast<const PersistentData*>(data);
    if (!record) {
        throw std::invalid_argument(Engine::Format("{0}: a record of another class cannot be bound to an upgradable",
                                                   Engine::TypeNameOf(typeid(*data))));
    }
    // A saved level of 120 with a maximum of 100 becomes 100, and -4 becomes 0. The stored level
    // is then built anew from the plain number instead of copying the record's secured value.
    SecuredInt level = record->currentLevel;
    if (level < 0) level = SecuredInt(0);
    if (level > maxLevel) level = maxLevel;
    currentLevel = SecuredInt(level.Value());
}

}  // namespace Vesk

namespace Vesk {
std::string Upgradable::DisplayName() const { return T::_(nameKey).value_or(std::string()); }
}  // namespace Vesk
