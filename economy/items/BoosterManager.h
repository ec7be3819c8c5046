#pragma once
// BoosterManager: the booster list of a world (gold boosters and diamond aspect boosters) and
// what the booster tab shows.
//
// - Wakeup: SortedBoosters = `boosters` ordered by the cost of their second level, ascending and
//   stable; each aspect booster, then each booster, gets its list position as Index, this
//   manager as Manager, and wakes.
// - Load binds the record found under each item's id (aspect boosters first, then boosters);
//   Begin begins them and Save stores them in the same order. A record of another class is a
//   programming error of the item (std::invalid_argument).
// - DisplayBoosters: the boosters, in list order, whose target is available and that are not at
//   their maximum level, then the first unavailable ones: one, or two when none is available.
//   DisplayAspectBoosters is always empty: diamond boosters are never offered.
// - The tab is always unlocked and never notified; its notify listeners follow the world's gold.
// Main thread only.
#include <vector>

#include "economy/items/AspectBooster.h"
#include "economy/items/Booster.h"
#include "economy/items/ITabPointerTarget.h"
#include "economy/items/UpgradableManager.h"
#include "foundation/reflection/IDMeta.h"
#include "platform/assets/MediaRef.h"
#include "platform/core/Ref.h"

class BoosterManager : public Vesk::UpgradableManager, public IDMeta, public ITabPointerTarget {
public:
    BoosterManager();
    ~BoosterManager() override;

    const std::vector<Engine::Ref<Booster>>& Boosters() const { return boosters; }
    const std::vector<Engine::Ref<Booster>>& SortedBoosters() const { return sortedBoosters; }
    void SetSortedBoosters(std::vector<Engine::Ref<Booster>> value) { sortedBoosters = std::move(value); }
    std::vector<Engine::Ref<Booster>> DisplayBoosters() const;
    std::vector<Engine::Ref<AspectBooster>> DisplayAspectBoosters() const { return {}; }

    void Wakeup() override;
    void Load(IPersistentDataStorage& file) override;
    void Begin() override;
    void Save() override;

    // IDMeta.
    std::vector<Entry> Meta() const override;

    // ITabPointerTarget.
    Engine::MediaRef IconOn() const override { return iconOn; }
    Engine::MediaRef IconOff() const override { return iconOff; }
    bool IsTargetUnlocked() const override { return true; }
    bool ShouldTargetBeNotified() const override { return false; }
    void AddTargetChangeListener(Callback) override {}
    void RemoveTargetChangeListener(const Callback&) override {}
    void AddTargetNotifyListener(Callback cb) override;
    void RemoveTargetNotifyListener(const Callback& cb) override;

    // Authored.
    Engine::MediaRef iconOn;
    Engine::MediaRef iconOff;
    std::vector<Engine::Ref<AspectBooster>> aspectBoosters;
    std::vector<Engine::Ref<Booster>> boosters;

private:
    std::vector<Engine::Ref<Booster>> sortedBoosters;
};
