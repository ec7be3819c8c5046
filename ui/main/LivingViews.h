#pragma once
// The living page's views: a row per living item (LivingItemView), an unlock card per locked
// environment (LivingEnvView) and the environment switch (LivingEnvSwitcher).
//
// LivingItemView ("init", "dynamic", "envChange", "moreCurrency"):
// - SetItem follows the item's changes and its world's gold ("dynamic") and the living life's
//   active environment ("envChange") while enabled.
// - OnUpgradePressed: a gem item (gemCost > 0) is paid in diamonds, any other in gold, only when
//   affordable and only while its environment is unlocked; the world spends, then the item rises
//   one level and is selected (its group in its environment deselected).
// - OnSelectPressed: a bought item not yet selected becomes the selected one of its group.
// LivingEnvView ("init", "dynamic"): SetEnv makes one requirement chip per condition (each of
// another tab); OnUpgradePressed, when the conditions are met and the gold pays: the world spends
// the unlock cost, the environment unlocks and becomes active, the fireworks play and the card
// destroys itself.
// LivingEnvSwitcher ("init", "dynamic", "envChange"): OnSwitchPressed goes to the next unlocked
// environment after the active one (wrapping; locked ones skipped; nothing with one unlocked).
#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "economy/secured/SecuredDouble.h"
#include "economy/items/LivingEnv.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingLife.h"
#include "economy/world/World.h"
#include "foundation/binding/IDataProvider.h"
#include "foundation/binding/SelfDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

namespace Vesk {
class Upgradable;
class World;
}
class LivingEnv;
class LivingItem;
class LivingLife;
class RequirementView;

class LivingItemView : public Engine::Behaviour, public SelfDataProvider<LivingItemView> {
public:
    LivingItemView() = default;
    LivingItemView(const LivingItemView& other) : Behaviour(other) {}
    ~LivingItemView() override;

    LivingItem* Item() const { return item.Get(); }
    void SetItem(LivingItem* value);
    bool ShowMoreCurrency() const { return showMoreCurrency; }
    void SetShowMoreCurrency(bool value);

    // Bound values.
    bool CanUpgrade() const;
    bool CanUpgradeGem() const;
    bool IsMaxLevel() const;
    std::string UpgradeCost() const;
    std::string UpgradeCostGem() const;
    bool BuyWithGem() const;
    bool IsSelectable() const;
    bool IsSelected() const;
    bool ShowSelectIndicator() const;
    bool IsEnvActive() const;
    Engine::Vector3 ScaleBasedOnSelectedEnv() const;
    std::string Name() const;

    void OnUpgradePressed();
    void OnSelectPressed();
    void BindInitData() { Raise(1); }
    void BindDynamicData() { Raise(2); }
    void BindEnvChangeData() { Raise(4); }
    void BindMoreCurrencyData() { Raise(8); }
    void BindAll() { Raise(0xFFFF); }

    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    Vesk::World* World() const;
    void OnItemChanged(Vesk::Upgradable&) { Raise(2); }
    void OnMoneyChanged() { Raise(2); }
    void OnEnvChanged() { Raise(4); }

    Engine::Ref<LivingItem> item;
    Engine::Ref<LivingItem> subscribedItem;
    Engine::Ref<Vesk::World> subscribedWorld;
    Engine::Ref<::LivingLife> subscribedLife;
    bool showMoreCurrency = false;
};

class LivingEnvView : public Engine::Behaviour, public SelfDataProvider<LivingEnvView> {
public:
    LivingEnvView() = default;
    LivingEnvView(const LivingEnvView& other)
        : Behaviour(other), requirementsParent(other.requirementsParent), requirementPrefab(other.requirementPrefab) {}
    ~LivingEnvView() override;

    Engine::Ref<Engine::Transform> requirementsParent;
    Engine::Ref<RequirementView> requirementPrefab;

    LivingEnv* Env() const { return env.Get(); }
    void SetEnv(LivingEnv* value);

    bool CanUnlock() const;
    std::string Title() const;
    Vesk::SecuredDouble UnlockCost() const;

    void OnUpgradePressed();
    void OnItemChanged(Vesk::Upgradable&) { Raise(2); }
    void BindInitData() { Raise(1); }
    void BindDynamicData() { Raise(2); }
    void BindAll() { Raise(0xFFFF); }

    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    Vesk::World* World() const;
    void OnMoneyChanged() { Raise(2); }

    Engine::Ref<LivingEnv> env;
    Engine::Ref<LivingEnv> subscribedEnv;
    Engine::Ref<Vesk::World> subscribedWorld;
};

class LivingEnvSwitcher : public Engine::Behaviour, public SelfDataProvider<LivingEnvSwitcher> {
public:
    LivingEnvSwitcher() = default;
    LivingEnvSwitcher(const LivingEnvSwitcher& other) : Behaviour(other) {}
    ~LivingEnvSwitcher() override;

    bool SwitchAvailable() const;
    LivingEnv* ActiveEnv() const;
    ::LivingLife* LivingLife() const;
    std::string ActiveEnvTitle() const;

    void OnSwitchPressed();
    void BindInitData() { Raise(1); }
    void BindDynamicData() { Raise(2); }
    void BindEnvChangeData() { Raise(4); }

    const std::vector<std::string>& BindingFilters() const override;
    // The world listener's event: follow the new world's living life.
    void OnWorldChanged(Vesk::World*);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void OnAnyEnvUnlockChanged() { Raise(2); }
    void OnActiveEnvChanged() { Raise(4); }

    Engine::Ref<::LivingLife> subscribedLife;
    std::vector<Engine::Ref<LivingEnv>> subscribedEnvs;
};
