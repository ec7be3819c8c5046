#pragma once
// MainGameTabLiving: the Living tab's page, the furniture of the current world's living room.
// - OnWorldChanged: the rows (one per item of SortedItems) and, after them, an unlock card per
//   locked environment are rebuilt; the active environment is followed.
// - An active-environment change shows only the rows of the active environment and recomputes
//   the currency marks: the cheapest item of the active environment that gold cannot yet buy,
//   and the cheapest one diamonds cannot yet buy, show "more currency".
// - While enabled: the bus's GoldChanged and DiamondChanged recompute the marks; enabling raises
//   all filters on every row.
#include <string>
#include <vector>

#include "economy/items/LivingLife.h"
#include "foundation/events/EventType.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Any.h"
#include "ui/main/MainGameTabContent.h"

class LivingEnvView;
class LivingItemView;
class LivingLife;

class MainGameTabLiving : public MainGameTabContent {
public:
    MainGameTabLiving() = default;
    MainGameTabLiving(const MainGameTabLiving& other)
        : MainGameTabContent(other), livingItemViewPrefab(other.livingItemViewPrefab), livingEnvViewPrefab(other.livingEnvViewPrefab) {}
    ~MainGameTabLiving() override;

    Engine::Ref<LivingItemView> livingItemViewPrefab;
    Engine::Ref<LivingEnvView> livingEnvViewPrefab;

    std::vector<LivingItemView*> livingItemViews() const;
    Engine::Transform* itemViewsParent() const { return scrollContent(); }

    void Init() override;
    void OnWorldChanged(Vesk::World* world) override;
    std::string GetTabDesc() override;
    void OnActiveEnvChanged();
    void UpdateShowMoreCurrency();
    void OnCurrencyChanged(Vesk::EventType, const Engine::Any&) { UpdateShowMoreCurrency(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void LeaveLife();
    void LeaveBus();

    std::vector<Engine::Ref<LivingItemView>> views;
    Engine::Ref<LivingLife> life;
    bool onBus = false;
};
