#pragma once
// Vesk::Upgradable: everything the player buys level by level (generators, boosters, living
// items). A data asset identified by a GUID text (`id`, the key of its saved record) that holds
// one masked level between 0 and maxLevel.
//
// Contract:
// - Prices: GetCost(n) is the subclass's cost of buying level n + 1 while at level n; the
//   effective cost waives the fraction CostReduceParameter of it. GetCost() and Price are 0 at the
//   maximum level. CostReduceParameter starts as a private node "Default Cost Reducer" of value 0;
//   the world's graph injection replaces it by its "VideoCostReducer" node.
// - Purchases never spend money: the caller checks affordability (CanUpgrade, or a bulk count
//   from UpgradeUtils), spends through the world, then calls Upgrade() or BulkUpgrades(n), which
//   return the price of the levels they added. Upgrade() at the maximum level returns 0 and raises
//   nothing. BulkUpgrades buys min(levels, maxLevel - level) levels; a count below 0 buys none, so
//   the level never leaves [0, maxLevel].
// - Events: OnUpgraded after a purchase and after the debug level changes; OnChanged after
//   purchases, resets and debug level changes, and whenever the price or availability may have
//   changed (cost reducer changes, availability changes). Loading a record or SetCurrentLevel
//   raises nothing. Each purchase binds the value node first (ValueParameter = Value).
// - Lifecycle: the world injects its graph, the manager sets Manager and calls Wakeup (level 0,
//   subscriptions, availability wake-up), then BindPersistentData for a saved record (the level
//   clamped into [0, maxLevel], nothing raised, nothing bound), then Begin (bind the value node,
//   start availability).
// - A record of another class is a programming error: std::invalid_argument. A null record is
//   ignored.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "economy/items/AvailableConditions.h"
#include "economy/parameters/IParameter.h"
#include "economy/secured/SecuredDouble.h"
#include "economy/secured/SecuredInt.h"
#include "economy/storage/AbstractPersistentData.h"
#include "platform/assets/Asset.h"
#include "platform/assets/MediaRef.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Attribute.h"

namespace Vesk {

class UpgradableManager;

class Upgradable : public Engine::Asset, public IDataPersistent {
public:
    using UpgradableEvent = Engine::Event<Upgradable&>;

    // The saved record: the level, with its key and masked bits as they were.
    class PersistentData : public AbstractPersistentData {
    public:
        PersistentData() = default;
        explicit PersistentData(SecuredInt level) : currentLevel(level) {}
        std::string ToString() const;

        SecuredInt currentLevel = SecuredInt(0);
    };

    // An editor-wired event type with one Upgradable argument; nothing uses it.
    using Listener = UpgradableEvent;

    static constexpr std::int32_t MaxAllowedLevelValue = 2147483647;

    Upgradable();
    ~Upgradable() override;

    // Identity.
    const std::string& ID() const { return id; }
    void SetID(std::string value) { id = std::move(value); }
    std::string Key() const final { return id; }
    std::string_view KeptKey() const final { return id; }
    // Editor command "Reset ID": a new random GUID text.
    void ResetID();
    // The localised name of nameKey (empty when the tables lack it).
    std::string DisplayName() const;

    // Parameters.
    virtual ParameterPtr ValueParameter() const { return nullptr; }
    const ParameterPtr& CostReduceParameter() const { return costReduceParameter; }
    void SetCostReduceParameter(ParameterPtr node);
    const Engine::Ref<UpgradableManager>& Manager() const { return manager; }
    void SetManager(Engine::Ref<UpgradableManager> owner) { manager = std::move(owner); }

    // Availability.
    AvailableConditions& Conditions() { return availableConditions; }
    const AvailableConditions& Conditions() const { return availableConditions; }
    Tolvane::EventedBool& IsAvailable() { return availableConditions.IsAvailable(); }
    const Tolvane::EventedBool& IsAvailable() const { return availableConditions.IsAvailable(); }

    // Levels.
    std::int32_t CurrentLevel() const { return currentLevel.Value(); }
    // Stores the level masked: no clamp, no event.
    void SetCurrentLevel(std::int32_t level) { currentLevel = SecuredInt(level); }
    SecuredInt MaxLevel() const { return maxLevel; }
    void SetMaxLevel(SecuredInt value) { maxLevel = value; }
    std::int32_t NextLevel() const { return MaxUpgraded() ? -1 : CurrentLevel() + 1; }
    virtual bool MaxUpgraded() const { return currentLevel >= maxLevel; }
    virtual std::int32_t MaxAllowedLevel() const { return MaxAllowedLevelValue; }

    // Prices and values.
    virtual SecuredDouble GetCost(std::int32_t n) const = 0;
    virtual SecuredDouble GetValue(std::int32_t n) const = 0;
    virtual SecuredDouble GetCost() const;
    SecuredDouble GetEffectiveCost(std::int32_t n) const;
    virtual SecuredDouble GetEffectiveCost() const;
    virtual SecuredDouble Price() const { return GetEffectiveCost(); }
    virtual SecuredDouble Value() const { return GetValue(CurrentLevel()); }
    SecuredDouble GetBulkCost(std::int32_t levels) const { return GetBulkCost(CurrentLevel(), levels); }
    // The summed cost of up to `levels` levels from `fromLevel`, level by level; subclasses with a
    // closed form override it.
    virtual SecuredDouble GetBulkCost(std::int32_t fromLevel, std::int32_t levels) const;
    SecuredDouble GetEffectiveBulkCost(std::int32_t levels) const;
    // The waived fraction as a plain number (0 without a reducer node).
    double CostReduction() const;
    virtual bool CanUpgrade(SecuredDouble money) const;

    // Purchases and resets.
    virtual SecuredDouble Upgrade();
    SecuredDouble BulkUpgrades(std::int32_t levels);
    void TriggerUpgraded();
    void TriggerChanged();
    void ClearUpgrades();
    virtual void Reset();
    virtual void Prestige();
    virtual void BindParameter();

    // Phases.
    virtual void Wakeup();
    virtual void Begin();

    // Persistence.
    std::unique_ptr<AbstractPersistentData> GetPersistentData() override;
    bool RefreshPersistentData(AbstractPersistentData& record) override;
    void BindPersistentData(const AbstractPersistentData* data) override;

    UpgradableEvent OnUpgraded;
    UpgradableEvent OnChanged;

    // Authored data (the asset's content).
    std::string id;
    std::string nameKey;
    Engine::MediaRef icon;
    SecuredInt maxLevel = SecuredInt(100);
    AvailableConditions availableConditions;

protected:
    // The level as a secured number, for subclasses' arithmetic.
    SecuredInt& Level() { return currentLevel; }
    SecuredInt Level() const { return currentLevel; }

    // The number of levels a bulk purchase of `levels` from the current level can still add.
    std::int32_t AddableLevels(std::int32_t levels) const;

private:
    ENGINE_REFLECTION_FRIEND;

    void OnCostReducerChanged(IParameter&) { TriggerChanged(); }
    void Unsubscribe();

    ParameterPtr costReduceParameter;
    ParameterPtr subscribedReducer;
    Engine::Ref<UpgradableManager> manager;
    SecuredInt currentLevel = SecuredInt(0);
};

}  // namespace Vesk
