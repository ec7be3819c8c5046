#pragma once
// Generator: an income source of an aspect; an upgradable whose level sets, by three linear
// formulas, its price (c0 + c1*n), its income base (v0 + v1*n) and its index contribution
// (iv0 + iv1*n).
//
// Contract:
// - Level 0 is locked; from level 1 the owning aspect counts its final income (the aspect adds
//   Parameters.IncomeFinal and Parameters.Index to its own sums once, at unlock).
// - BindParameter writes IncomeBase = v0 + v1*level and Index = iv0 + iv1*level.
// - GetBulkCost(from, levels) is the linear closed form with no clamp and no reduction;
//   GetUpgrades(money, levels) is the purchase plan for at most `levels` levels (fewer near the
//   maximum) at the current cost reduction: (count, cost), where the cost never exceeds money
//   unless the count is 0. BulkUpgrades(count) then charges exactly that cost.
// - Wakeup: the upgradable's wake-up, then OnChanged follows the owning aspect's selection, and
//   the node names get the generator's position ("Generator 3 IncomeFinal"). The owner must be
//   an aspect: anything else is a programming error (std::logic_error).
// - CummulatedUpgrade(untilLevel): raises prerequisite generators first (recursively), then this
//   one to min(untilLevel, maxLevel) unless it is already higher; no money involved.
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "economy/items/IBoosterTarget.h"
#include "economy/items/Upgradable.h"
#include "economy/items/UpgradeUtils.h"
#include "economy/parameters/GeneratorParameters.h"

class Aspect;

class Generator : public Vesk::Upgradable, public IBoosterTarget {
public:
    // The generator's saved record: the upgradable's, under its own class name.
    class Data : public Vesk::Upgradable::PersistentData {
    public:
        Data() = default;
        explicit Data(Vesk::SecuredInt level) : PersistentData(level) {}
    };

    Generator();
    ~Generator() override;

    using Upgradable::GetCost;
    Vesk::SecuredDouble GetCost(std::int32_t n) const override;
    Vesk::SecuredDouble GetValue(std::int32_t n) const override;
    Vesk::SecuredDouble GetIndexValue(std::int32_t n) const;
    Vesk::SecuredDouble IndexValue() const { return GetIndexValue(CurrentLevel()); }
    using Upgradable::GetBulkCost;
    Vesk::SecuredDouble GetBulkCost(std::int32_t fromLevel, std::int32_t levels) const override;
    UpgradeUtils::Plan GetUpgrades(Vesk::SecuredDouble money, std::int32_t levels) const;
    void CummulatedUpgrade(std::int32_t untilLevel);
    Vesk::SecuredDouble _TotalUnlockCost() const;

    Vesk::ParameterPtr ValueParameter() const override { return parameters.IncomeBase(); }
    const std::shared_ptr<Vesk::AbstractEvaluator>& IncomeFinal() const { return parameters.IncomeFinal(); }
    const Vesk::ParameterPtr& IndexParameter() const { return parameters.Index(); }
    Vesk::GeneratorParameters& Parameters() { return parameters; }
    const Vesk::GeneratorParameters& Parameters() const { return parameters; }

    // The owner when it is an aspect.
    ::Aspect* Aspect() const;
    void Select();
    bool IsSelected() const;
    // IsAvailable and affordable with the world's gold.
    bool CanBuyNextUpgrade() const;
    // The localised short name, or none when shortNameKey is empty.
    std::optional<std::string> ShortDisplayName() const;
    std::string statusString() const;
    std::int32_t Index() const { return index; }
    void SetIndex(std::int32_t value) { index = value; }

    void Wakeup() override;
    void BindParameter() override;
    std::unique_ptr<AbstractPersistentData> GetPersistentData() override;
    bool RefreshPersistentData(AbstractPersistentData& record) override;
    void BindPersistentData(const AbstractPersistentData* data) override;

    // IBoosterTarget.
    std::shared_ptr<Vesk::AbstractEvaluator> MultiplierProduct() const override { return parameters.IncomeMultiplier(); }
    std::shared_ptr<Vesk::AbstractEvaluator> MultiplierSum() const override { return parameters.IncomeMultiplier(); }
    std::string Description() const override;
    Vesk::SecuredDouble InitialCost() const override { return GetCost(0); }
    bool Available() const override { return CurrentLevel() >= 1; }
    // A generator's availability as a booster target changes only with its own events.
    void AddOnChanged(ChangedEvent::Handler) override {}
    void RemoveOnChanged(const ChangedEvent::Handler&) override {}
    Engine::MediaRef Icon() const override { return icon; }
    Engine::MediaRef ParentIcon() const override;

    // Authored.
    Vesk::SecuredDouble c0;
    Vesk::SecuredDouble c1;
    Vesk::SecuredDouble v0;
    Vesk::SecuredDouble v1;
    Vesk::SecuredDouble iv0;
    Vesk::SecuredDouble iv1;
    bool evolveVisual = false;
    bool selectable = false;
    bool skipAvatarChange = false;
    std::string shortNameKey;
    std::string statusKey;

private:
    ::Aspect& OwningAspect() const;
    void UnsubscribeSelection();

    Vesk::GeneratorParameters parameters;
    std::int32_t index = 0;
    Engine::Ref<::Aspect> selectionSource;
};
