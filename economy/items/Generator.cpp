/*
 * Computes a generator's prices, income and index from linear formulas and ties it to the aspect
 * that owns it. The aspect, found by casting the manager, holds the selection and leads to the
 * world whose gold decides affordability. Manager and index must be set before Wakeup, which
 * subscribes to that aspect's selection and names the parameter nodes; the destructor removes the
 * subscription. Saving writes the level into a record of this class, while binding a record is
 * left to the base class.
 */
#include "economy/items/Generator.h"

#include <algorithm>
#include <stdexcept>

#include "economy/items/FormularDrawerAttribute.h"
#include "economy/items/Aspect.h"
#include "economy/storage/PersistentDataRegistry.h"
#include "economy/world/World.h"
#include "foundation/localization/T.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"

// The flag exists only for its initialiser, which registers the record class during static
// initialisation.
[[maybe_unused]] static const bool generatorRecordRegistered = PersistentDataRegistry::Register<Generator::Data>(
    [](auto& record) { record.template Base<Vesk::Upgradable::PersistentData>(); });

ENGINE_REFLECT(Generator) {
    using R = Generator;
    reflect.Base<Vesk::Upgradable>();
    reflect.Implements<IBoosterTarget>();
    ENGINE_SERIALIZE_FIELD(c0).Mark(FormularDrawerAttribute(typeid(R), "Cost (n)", "[F]c0 + [F]c1 * n", false, 1, 100.0f));
    ENGINE_SERIALIZE_FIELD(c1);
    ENGINE_SERIALIZE_FIELD(v0).Mark(FormularDrawerAttribute(typeid(R), "Value (n)", "[F]v0 + [F]v1 * n", false, 1, 100.0f));
    ENGINE_SERIALIZE_FIELD(v1);
    ENGINE_SERIALIZE_FIELD(iv0).Mark(FormularDrawerAttribute(typeid(R), "Index Value (n)", "[F]iv0 + [F]iv1 * n", false, 1, 100.0f));
    ENGINE_SERIALIZE_FIELD(iv1);
    ENGINE_SERIALIZE_FIELD(evolveVisual);
    ENGINE_SERIALIZE_FIELD(selectable);
    ENGINE_SERIALIZE_FIELD(skipAvatarChange);
    ENGINE_SERIALIZE_FIELD(shortNameKey);
    ENGINE_SERIALIZE_FIELD(statusKey);
    ENGINE_PROPERTY(IndexValue);
    ENGINE_PROPERTY(IsSelected);
    ENGINE_PROPERTY(CanBuyNextUpgrade);
    reflect.Factory();
}

using Vesk::SecuredDouble;
using Vesk::SecuredInt;

Generator::Generator() = default;

Generator::~Generator() { UnsubscribeSelection(); }

// With c0 = 100 and c1 = 10, n = 3 gives 130; the value and index formulas work the same way.
SecuredDouble Generator::GetCost(std::int32_t n) const { return c0 + c1 * SecuredDouble(static_cast<double>(n)); }

SecuredDouble Generator::GetValue(std::int32_t n) const { return v0 + v1 * SecuredDouble(static_cast<double>(n)); }

SecuredDouble Generator::GetIndexValue(std::int32_t n) const {
    return iv0 + iv1 * SecuredDouble(static_cast<double>(n));
}

SecuredDouble Generator::GetBulkCost(std::int32_t fromLevel, std::int32_t levels) const {
    return UpgradeUtils::GetBulkCost_Linear(c0, c1, fromLevel, levels, 1.0);
}

UpgradeUtils::Plan Generator::GetUpgrades(SecuredDouble money, std::int32_t levels) const {
    const std::int32_t maxLvls = AddableLevels(levels);
    // The reduction is a fraction taken off the price: 0.2 gives a factor of 0.8.
    const double discount = (SecuredDouble(1.0) - SecuredDouble(CostReduction())).Value();
    return UpgradeUtils::GetUpgrades_Linear(c0, c1, CurrentLevel(), money, maxLvls, discount);
}

void Generator::CummulatedUpgrade(std::int32_t untilLevel) {
    if (untilLevel > 0 && availableConditions.type == AvailableConditions::Type::Generators) {
        for (const auto& data : availableConditions.generators) {
            Generator* prerequisite = data.generator.Get();
            // A generator that lists itself is skipped, as it would otherwise call itself without
            // end. Prerequisites already at the required level are left alone.
            if (prerequisite && prerequisite != this && prerequisite->CurrentLevel() < data.level) {
                prerequisite->CummulatedUpgrade(data.level);
            }
        }
    }
    // With a maxLevel of 10, asking for 12 sets 10; at level 5, asking for 3 changes nothing.
    if (untilLevel >= CurrentLevel()) SetCurrentLevel(std::min(untilLevel, maxLevel.Value()));
    // Raised even when the level stayed the same.
    TriggerUpgraded();
}

// Adds the first price of this generator to the full price of each direct prerequisite from level
// 0, ignoring levels already owned and cost reductions. For example, a first price of 500 and a
// prerequisite at level 2 with c0 = 10 and c1 = 5 give 500 + 10 + 15 = 525.
SecuredDouble Generator::_TotalUnlockCost() const {
    SecuredDouble total = GetCost(0);
    if (availableConditions.type == AvailableConditions::Type::Generators) {
        for (const auto& data : availableConditions.generators) {
            if (const Generator* prerequisite = data.generator.Get()) {
                total += prerequisite->GetBulkCost(0, data.level);
            }
        }
    }
    return total;
}

::Aspect* Generator::Aspect() const { return dynamic_cast<::Aspect*>(Manager().Get()); }

::Aspect& Generator::OwningAspect() const {
    ::Aspect* owner = Aspect();
    if (!owner) throw std::logic_error("Generator " + id + " is not owned by an aspect");
    return *owner;
}

void Generator::Select() { OwningAspect().SelectedGenerator().SetValue(Engine::Ref<Generator>(this)); }

// Without an owning aspect this answers false, whereas Select throws.
bool Generator::IsSelected() const {
    const ::Aspect* owner = Aspect();
    return owner && owner->SelectedGenerator().value().Get() == this;
}

bool Generator::CanBuyNextUpgrade() const {
    // Available() would be the wrong test here: it needs level 1, so a locked generator could
    // never be bought.
    if (!IsAvailable().value()) return false;
    const ::Aspect* owner = Aspect();
    Vesk::World* world = owner ? owner->World().Get() : nullptr;
    return world && CanUpgrade(world->Gold());
}

// Uses the remembered aspect rather than the current manager, so the handler leaves the aspect it
// was added to even if the owner has changed since.
void Generator::UnsubscribeSelection() {
    if (::Aspect* source = selectionSource.Get()) {
        source->SelectedGenerator().OnValueChanged.Remove<&Upgradable::TriggerChanged>(static_cast<Upgradable*>(this));
    }
    selectionSource = nullptr;
}

void Generator::Wakeup() {
    Upgradable::Wakeup();
    ::Aspect& owner = OwningAspect();
    // Dropping the earlier subscription first keeps a repeated Wakeup from adding the handler
    // twice.
    UnsubscribeSelection();
    owner.SelectedGenerator().OnValueChanged.Add<&Upgradable::TriggerChanged>(static_cast<Upgradable*>(this));
    selectionSource = &owner;
    parameters.UpdateNames(index);
}

void Generator::BindParameter() {
    Upgradable::BindParameter();
    // The index node is written only if it exists.
    if (const Vesk::ParameterPtr& node = parameters.Index()) node->SetValue(IndexValue());
}

std::unique_ptr<AbstractPersistentData> Generator::GetPersistentData() {
    auto record = std::make_unique<Data>();
    // The qualified call bypasses virtual dispatch, so the new Data record is filled by this
    // class's version even when called on a subclass.
    Generator::RefreshPersistentData(*record);
    return record;
}

bool Generator::RefreshPersistentData(AbstractPersistentData& record) {
    return RefreshRecord<Data>(record, [this](Data& data) { data.currentLevel = Level(); });
}

void Generator::BindPersistentData(const AbstractPersistentData* data) { Upgradable::BindPersistentData(data); }

// An empty key gives no value rather than an empty text, so callers can fall back to the display
// name.
std::optional<std::string> Generator::ShortDisplayName() const {
    if (shortNameKey.empty()) return std::nullopt;
    return T::_(shortNameKey);
}

// A key without a translation gives an empty string.
std::string Generator::statusString() const { return T::_(statusKey).value_or(std::string()); }

std::string Generator::Description() const { return DisplayName(); }

// Throws std::logic_error when the manager is not an aspect.
Engine::MediaRef Generator::ParentIcon() const { return OwningAspect().iconOff; }
