#pragma once
// LivingLife: the living room of a world, an upgradable manager over its environments and their
// furniture; it remembers the active environment.
//
// - Wakeup: SortedEnvs = livingEnvs ordered by unlock cost, ascending and stable; each gets its
//   position as Index, this living life as owner, and wakes (its items learn their environment).
//   SortedItems = every item (livingItems order) ordered by the cost of its second level,
//   ascending and stable; each gets this manager, its position as Index, and wakes.
// - Load: the living life's record under guid, each environment's under its guid, each item's
//   under its id. A saved active environment that no longer exists loads as none.
// - Begin: with no active environment the cheapest one becomes active; environments begin, then
//   every change of their IsUnlocked saves the world; items begin, then every purchase saves it.
// - Save: the living life's record, the items' (livingItems order), the environments' (authored
//   order).
// - SwitchEnv(env): env, or with none the entry of SortedEnvs after the active one (wrapping to
//   the first; the first when none is active). With no environments that is an error of the list
//   access.
// - The tab is always unlocked; it is notified while some environment is available and still
//   locked, and its notify listeners follow the availability and unlock flags of every
//   environment.
// Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "economy/items/ITabPointerTarget.h"
#include "economy/items/LivingEnv.h"
#include "economy/items/LivingItem.h"
#include "economy/items/UpgradableManager.h"
#include "economy/storage/AbstractPersistentData.h"
#include "foundation/events/EventedValue.h"
#include "foundation/reflection/IDMeta.h"
#include "platform/assets/MediaRef.h"
#include "platform/core/Ref.h"

class LivingLife : public Vesk::UpgradableManager, public IDataPersistent, public IDMeta, public ITabPointerTarget {
public:
    class PersistentData : public AbstractPersistentData {
    public:
        std::optional<std::string> activeEnvID;
    };

    LivingLife();
    ~LivingLife() override;

    // Every item of every environment: environments in authored order, items in list order.
    std::vector<Engine::Ref<LivingItem>> livingItems() const;
    const std::vector<Engine::Ref<LivingEnv>>& SortedEnvs() const { return sortedEnvs; }
    void SetSortedEnvs(std::vector<Engine::Ref<LivingEnv>> value) { sortedEnvs = std::move(value); }
    const std::vector<Engine::Ref<LivingItem>>& SortedItems() const { return sortedItems; }
    void SetSortedItems(std::vector<Engine::Ref<LivingItem>> value) { sortedItems = std::move(value); }
    Tolvane::EventedValue<Engine::Ref<LivingEnv>>& ActiveEnv() { return activeEnv; }
    const Tolvane::EventedValue<Engine::Ref<LivingEnv>>& ActiveEnv() const { return activeEnv; }

    void SwitchEnv(LivingEnv* env = nullptr);

    void Wakeup() override;
    void Load(IPersistentDataStorage& file) override;
    void Begin() override;
    void Save() override;

    // IDataPersistent.
    std::string Key() const final { return guid; }
    std::string_view KeptKey() const final { return guid; }
    std::unique_ptr<AbstractPersistentData> GetPersistentData() override;
    bool RefreshPersistentData(AbstractPersistentData& record) override;
    void BindPersistentData(const AbstractPersistentData* data) override;

    // IDMeta.
    std::vector<Entry> Meta() const override;

    // ITabPointerTarget.
    Engine::MediaRef IconOn() const override { return iconOn; }
    Engine::MediaRef IconOff() const override { return iconOff; }
    bool IsTargetUnlocked() const override { return true; }
    bool ShouldTargetBeNotified() const override;
    void AddTargetChangeListener(Callback) override {}
    void RemoveTargetChangeListener(const Callback&) override {}
    void AddTargetNotifyListener(Callback cb) override;
    void RemoveTargetNotifyListener(const Callback& cb) override;

    // Authored.
    std::string guid;
    Engine::MediaRef iconOn;
    Engine::MediaRef iconOff;
    std::vector<Engine::Ref<LivingEnv>> livingEnvs;

private:
    void SaveWorld();
    void OnItemUpgraded(Vesk::Upgradable&) { SaveWorld(); }
    void Unsubscribe();

    std::vector<Engine::Ref<LivingEnv>> sortedEnvs;
    std::vector<Engine::Ref<LivingItem>> sortedItems;
    Tolvane::EventedValue<Engine::Ref<LivingEnv>> activeEnv;
};
