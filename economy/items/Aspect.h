#pragma once
// Aspect: one aspect of life of a world (Health, Career, Social); an upgradable manager that owns
// the aspect's generators and feeds their income into the world's graph.
//
// Contract:
// - Wakeup (after the world injected its graph, so the three selectors resolve): the world's
//   income node of the aspect receives GeneratorIncome, IncomeMultiplier and Unlocked, the
//   no-video income node GeneratorIncome, IncomeMultiplierNoVideo and Unlocked (a selector that
//   names no evaluator wires nothing); VideoGoldMultiplier reads the world's speed-up node, and
//   CombinedSpeedMultiplier takes that node and the universe's tap speed. SortedGenerators is
//   `generators` ordered by the cost of their second level, ascending and stable; each gets its
//   position as Index, this aspect as Manager, and wakes. The Unlocked node follows IsUnlocked.
// - Load binds the aspect's record (unlocked flag, selected generator by id; another class is
//   ignored) and each generator's record. Save stores them again, aspect first.
// - Begin: owned generators are unlocked now, the others when first bought (once per launch);
//   then each generator begins; from then on a change of IsUnlocked saves the world.
// - A generator's unlock adds its final income and index to the aspect's sums, recounts the
//   visual level (owned generators with evolveVisual), selects it when selectable, raises
//   OnNewGeneratorUnlocked and the offer condition (category 0, position + 1), and asks the
//   universe to save this world (ignored while the universe is still starting).
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "economy/items/AspectType.h"
#include "economy/items/IBoosterTarget.h"
#include "economy/items/ISelector.h"
#include "economy/items/ITabPointerTarget.h"
#include "economy/items/UpgradableManager.h"
#include "economy/parameters/AspectParameters.h"
#include "economy/parameters/ParameterSelector.h"
#include "economy/secured/SecuredDouble.h"
#include "economy/storage/AbstractPersistentData.h"
#include "foundation/events/EventedValue.h"
#include "foundation/reflection/IDMeta.h"
#include "platform/assets/MediaRef.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Event.h"
#include "services/offers/IOfferTrigger.h"

class Generator;

namespace Vesk {
class Upgradable;
}

class Aspect : public Vesk::UpgradableManager,
               public IDataPersistent,
               public IBoosterTarget,
               public IDMeta,
               public ITabPointerTarget,
               public ISelector<Generator>,
               public IOfferTrigger {
public:
    class PersistentData : public AbstractPersistentData {
    public:
        bool isUnlocked = false;
        std::string selectedGeneratorID;
    };

    Aspect();
    ~Aspect() override;

    // Localised texts of the three keys (empty when the tables lack them).
    std::string DisplayName() const;
    std::string DefaultStatusString() const;
    std::string UpgradeCongratzString() const;

    ::AspectType AspectType() const { return aspectType; }
    void SetAspectType(::AspectType type) { aspectType = type; }
    std::int32_t Index() const { return index; }
    void SetIndex(std::int32_t value) { index = value; }
    const std::vector<Engine::Ref<Generator>>& SortedGenerators() const { return sortedGenerators; }
    Vesk::AspectParameters& Parameters() { return parameters; }
    const Vesk::AspectParameters& Parameters() const { return parameters; }

    const std::shared_ptr<Vesk::AbstractEvaluator>& GeneratorsIncome() const { return parameters.GeneratorIncome(); }
    const std::shared_ptr<Vesk::AbstractEvaluator>& IncomeMultiplier() const { return parameters.IncomeMultiplier(); }
    const std::shared_ptr<Vesk::AbstractEvaluator>& IncomeMultiplierNoVideo() const {
        return parameters.IncomeMultiplierNoVideo();
    }
    const std::shared_ptr<Vesk::AbstractEvaluator>& IndexParameter() const { return parameters.Index(); }
    const std::shared_ptr<Vesk::Parameter>& UnlockedMultiplier() const { return parameters.Unlocked(); }

    Tolvane::EventedBool& IsUnlocked() { return _isUnlocked; }
    const Tolvane::EventedBool& IsUnlocked() const { return _isUnlocked; }
    Tolvane::EventedInt& VisualLevel() { return _visualLevel; }
    const Tolvane::EventedInt& VisualLevel() const { return _visualLevel; }
    Tolvane::EventedValue<Engine::Ref<Generator>>& SelectedGenerator() { return _selectedGenerator; }
    const Tolvane::EventedValue<Engine::Ref<Generator>>& SelectedGenerator() const { return _selectedGenerator; }
    std::int32_t UnlockedCount() const;

    Engine::Event<Generator&> OnNewGeneratorUnlocked;

    // Phases.
    void Wakeup() override;
    void Load(IPersistentDataStorage& file) override;
    void Begin() override;
    void Save() override;

    void OnGeneratorUnlocked(Generator& g);
    void OnUpgradableUnlocked(Vesk::Upgradable& u);
    void RefreshVisualLevel();
    void RefreshSelectedGenerator();

    // Persistence.
    std::string Key() const final { return guid; }
    std::string_view KeptKey() const final { return guid; }
    std::unique_ptr<AbstractPersistentData> GetPersistentData() override;
    bool RefreshPersistentData(AbstractPersistentData& record) override;
    void BindPersistentData(const AbstractPersistentData* data) override;

    // IBoosterTarget.
    std::shared_ptr<Vesk::AbstractEvaluator> MultiplierProduct() const override { return parameters.IncomeMultiplier(); }
    std::shared_ptr<Vesk::AbstractEvaluator> MultiplierSum() const override { return parameters.IncomeMultiplier(); }
    std::string Description() const override;
    Vesk::SecuredDouble InitialCost() const override { return Vesk::SecuredDouble(1000.0); }
    bool Available() const override { return _isUnlocked.value(); }
    // An aspect's availability as a booster target is announced through IsUnlocked instead.
    void AddOnChanged(ChangedEvent::Handler) override {}
    void RemoveOnChanged(const ChangedEvent::Handler&) override {}
    Engine::MediaRef Icon() const override { return iconOn; }
    Engine::MediaRef ParentIcon() const override { return iconOn; }

    // IDMeta.
    std::vector<Entry> Meta() const override;

    // ITabPointerTarget.
    Engine::MediaRef IconOn() const override { return iconOn; }
    Engine::MediaRef IconOff() const override { return iconOff; }
    bool IsTargetUnlocked() const override { return _isUnlocked.value(); }
    bool ShouldTargetBeNotified() const override;
    void AddTargetChangeListener(Callback cb) override { _isUnlocked.OnValueChanged.Add(std::move(cb)); }
    void RemoveTargetChangeListener(const Callback& cb) override { _isUnlocked.OnValueChanged.Remove(cb); }
    void AddTargetNotifyListener(Callback cb) override;
    void RemoveTargetNotifyListener(const Callback& cb) override;

    // ISelector<Generator>.
    std::vector<std::string> GetIdentifiers() const override;
    Generator* Select(std::string_view id) const override;

    // IOfferTrigger.
    void AddConditionChanged(ConditionEvent::Handler handler) override { offerTrigger.Add(std::move(handler)); }
    void RemoveConditionChanged(const ConditionEvent::Handler& handler) override { offerTrigger.Remove(handler); }
    std::int32_t GetConditionValue(std::int32_t) const override { return UnlockedCount(); }

    // Authored.
    std::string guid;
    Vesk::SecuredDouble unlockCost;
    Engine::MediaRef iconOn;
    Engine::MediaRef iconOff;
    Engine::MediaRef iconLocked;
    std::string defaultStatusKey;
    std::string upgradeCongratzKey;
    std::string displayNameKey;
    Vesk::ParameterSelector incomeParamSelector;
    Vesk::ParameterSelector incomeNoVideoParamSelector;
    Vesk::ParameterSelector speedUpParamSelector;
    std::vector<Engine::Ref<Generator>> generators;

private:
    void OnIsUnlockedChanged();
    void SaveWorld();
    std::int32_t CountVisual() const;

    ::AspectType aspectType = ::AspectType::None;
    std::vector<Engine::Ref<Generator>> sortedGenerators;
    Vesk::AspectParameters parameters;
    Tolvane::EventedBool _isUnlocked;
    Tolvane::EventedInt _visualLevel;
    Tolvane::EventedValue<Engine::Ref<Generator>> _selectedGenerator;
    std::int32_t index = 0;
    IOfferTrigger::ConditionEvent offerTrigger;
};
