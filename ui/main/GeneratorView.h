#pragma once
// GeneratorView: one generator row of an aspect page.
// - SetGenerator: leaves the old generator, makes one requirement chip per condition entry
//   (DifferentTab when the required generator is of another aspect), computes the far-locked
//   state and the offer, raises "init" and follows the new generator.
// - The offer (CalculateUpgrades): nothing at the maximum level; else the world's repeat setting
//   (always 1 at level 0) asked of Generator::GetUpgrades with the world's gold. UpgradeLevels is
//   the count the gold pays; UpgradeCost its cost, or the next level's Price when none is paid.
// - Enabled: the offer and the far-locked state are computed afresh (gold moved on while hidden).
// - Followed while enabled and while it has a generator: the conditions' changes ("related"), the
//   generator's OnChanged and the world's "gold" and "simpleChanges" (new offer, "dynamic"), the
//   aspect's new unlocks (far-locked state, "related").
// - OnUpgradePressed: the counted levels are bought (BulkUpgrades), then the world spends exactly
//   their cost, so the world's gold never goes below 0; the animated transforms pulse.
// As a data provider: filters "init", "dynamic", "related"; data is the row.
#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "economy/secured/SecuredDouble.h"
#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/world/World.h"
#include "foundation/binding/IDataProvider.h"
#include "foundation/binding/SelfDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace Vesk {
class World;
class Upgradable;
}
class Aspect;
class Generator;
class RequirementView;

class GeneratorView : public Engine::Behaviour, public SelfDataProvider<GeneratorView> {
public:
    GeneratorView() = default;
    GeneratorView(const GeneratorView& other)
        : Behaviour(other),
          requirementsParent(other.requirementsParent),
          requirementPrefab(other.requirementPrefab),
          upgradeBtnTransform(other.upgradeBtnTransform),
          animatedTransforms(other.animatedTransforms) {}
    ~GeneratorView() override;

    Engine::Ref<Engine::Transform> requirementsParent;
    Engine::Ref<RequirementView> requirementPrefab;
    Engine::Ref<Engine::UI::RectTransform> upgradeBtnTransform;
    std::vector<Engine::Ref<Engine::Transform>> animatedTransforms;

    ::Generator* Generator() const { return generator.Get(); }
    void SetGenerator(::Generator* value);

    // Bound values.
    bool CanUpgrade() const;
    bool IsMaxLevel() const;
    bool ChangeVisual() const;
    bool Unlocked() const;
    int DisplayUpgradeLevels() const { return upgradeLevels < 2 ? 1 : upgradeLevels; }
    bool IsFarLocked() const { return isFarLocked; }
    int UpgradeLevels() const { return upgradeLevels; }
    Vesk::SecuredDouble UpgradeCost() const { return upgradeCost; }
    Vesk::SecuredDouble Income() const;
    std::string DisplayLevel() const;
    float DisplayLevelProgress() const;
    bool IsSelectable() const;
    bool IsSelected() const;
    // Selectable and not selected yet: the select button is offered.
    bool CanSelect() const { return IsSelectable() && !IsSelected(); }
    std::string Name() const;
    // Locked and not far-locked: the row shows its requirements.
    bool IsLocked() const;

    void OnUpgradePressed();
    void OnSelectPressed();
    void BindInitData() { Raise(1); }
    void BindDynamicData() { Raise(2); }
    void BindRelatedData() { Raise(4); }
    void BindAll() { Raise(0xFFFF); }

    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void CalculateUpgrades();
    void CalculateFarLocked();
    Vesk::World* World() const;

    void OnConditionsChanged() { Raise(4); }
    void OnGeneratorChanged(Vesk::Upgradable&);
    void OnWorldChanged(Vesk::World&, const std::string& word);
    void OnNewGeneratorUnlocked(::Generator&);

    Engine::Ref<::Generator> generator;
    Engine::Ref<::Generator> subscribedGenerator;
    Engine::Ref<Vesk::World> subscribedWorld;
    Engine::Ref<::Aspect> subscribedAspect;
    bool isFarLocked = false;
    int upgradeLevels = 0;
    Vesk::SecuredDouble upgradeCost = Vesk::SecuredDouble(0.0);
};
