/*
 * Orders a world's environments and furniture, restores and stores their records, and asks for a
 * world save when an environment's unlock flag changes or an item is upgraded. Wakeup builds the
 * sorted lists and sets the owners that the later steps rely on; Load then fills in saved state,
 * and Begin supplies defaults and subscribes. Those subscriptions lead to SaveWorld, which goes
 * through the universe. The authored livingEnvs list may hold empty entries, while the sorted
 * lists built here hold none.
 */
#include "economy/items/LivingLife.h"

#include <algorithm>

#include "economy/storage/PersistentDataRegistry.h"
#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "foundation/math/ArrayExtensions.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"

[[maybe_unused]] static const bool livingLifeRecordRegistered = PersistentDataRegistry::Register<LivingLife::PersistentData>(
    [](auto& record) { record.Field("activeEnvID", &LivingLife::PersistentData::activeEnvID); });

ENGINE_REFLECT(LivingLife) {
    reflect.Base<Vesk::UpgradableManager>();
    reflect.Implements<IDataPersistent>();
    reflect.Implements<IDMeta>();
    reflect.Implements<ITabPointerTarget>();
    ENGINE_SERIALIZE_FIELD(guid);
    ENGINE_SERIALIZE_FIELD(iconOn);
    ENGINE_SERIALIZE_FIELD(iconOff);
    ENGINE_SERIALIZE_FIELD(livingEnvs);
    reflect.Factory();
}

LivingLife::LivingLife() = default;

LivingLife::~LivingLife() { Unsubscribe(); }

// The listeners point at this object, so the destructor must take them off environments and items
// that may live longer.
void LivingLife::Unsubscribe() {
    for (const auto& env : livingEnvs) {
        if (env) env->IsUnlocked().OnValueChanged.Remove(this, "SaveWorld");
    }
    for (const auto& item : livingItems()) {
        if (item) item->OnUpgraded.Remove<&LivingLife::OnItemUpgraded>(this);
    }
}

// Empty environments and items are left out, so callers can use each entry without testing it.
// Each call builds a new list.
std::vector<Engine::Ref<LivingItem>> LivingLife::livingItems() const {
    std::vector<Engine::Ref<LivingItem>> all;
    for (const auto& env : livingEnvs) {
        if (!env) continue;
        for (const auto& item : env->items) {
            if (item) all.push_back(item);
        }
    }
    return all;
}

void LivingLife::SwitchEnv(LivingEnv* env) {
    if (env) {
        activeEnv.SetValue(Engine::Ref<LivingEnv>(env));
        return;
    }
    const LivingEnv* current = activeEnv.value().Get();
    // Stays -1 when nothing is active or the active environment is not in the list, so position +
    // 1 is 0 and the first entry is chosen. With three environments and the last active, index 3
    // is asked for and GetRepeat wraps it to 0.
    int position = -1;
    for (std::size_t i = 0; current && i < sortedEnvs.size(); ++i) {
        if (sortedEnvs[i].Get() == current) {
            position = static_cast<int>(i);
            break;
        }
    }
    activeEnv.SetValue(Tolvane::ArrayExtensions::GetRepeat(sortedEnvs, position + 1));
}

void LivingLife::Wakeup() {
    // Cleared so that a second wakeup does not list environments twice. Dropping empty entries
    // here lets the comparison and the loop below dereference freely.
    sortedEnvs.clear();
    for (const auto& env : livingEnvs) {
        if (env) sortedEnvs.push_back(env);
    }
    std::stable_sort(sortedEnvs.begin(), sortedEnvs.end(),
                     [](const Engine::Ref<LivingEnv>& a, const Engine::Ref<LivingEnv>& b) {
                         return a->unlockCost.Value() < b->unlockCost.Value();
                     });
    for (std::size_t i = 0; i < sortedEnvs.size(); ++i) {
        LivingEnv& env = *sortedEnvs[i];
        env.SetIndex(static_cast<std::int32_t>(i));
        env.SetLivingLife(Engine::Ref<LivingLife>(this));
        // Items learn their environment here, before any of them wakes in the loop further down.
        env.WakeUp();
    }

    sortedItems = livingItems();
    std::stable_sort(sortedItems.begin(), sortedItems.end(),
                     [](const Engine::Ref<LivingItem>& a, const Engine::Ref<LivingItem>& b) {
                         // GetCost(1) is c0 * c1, so the order can differ from that of c0 alone:
                         // 100 * 1.5 = 150 sorts after 120 * 1.1 = 132.
                         return a->GetCost(1).Value() < b->GetCost(1).Value();
                     });
    for (std::size_t i = 0; i < sortedItems.size(); ++i) {
        LivingItem& item = *sortedItems[i];
        // The manager is set before the item wakes, because LivingItem::LivingLife finds its owner
        // by casting the manager.
        item.SetManager(Engine::Ref<Vesk::UpgradableManager>(this));
        item.SetIndex(static_cast<std::int32_t>(i));
        item.Wakeup();
    }
}

void LivingLife::Load(IPersistentDataStorage& file) {
    UpgradableManager::Load(file);
    // Where the storage has no record, nothing is bound and the object keeps the state it had.
    if (PersistentRecord record = file.GetData(guid)) BindPersistentData(record.get());
    for (const auto& env : livingEnvs) {
        if (!env) continue;
        if (PersistentRecord record = file.GetData(env->guid)) env->BindPersistentData(record.get());
    }
    for (const auto& item : livingItems()) {
        if (PersistentRecord record = file.GetData(item->ID())) item->BindPersistentData(record.get());
    }
}

void LivingLife::Begin() {
    // Runs after Load, so a restored choice wins over the default. The front of sortedEnvs is the
    // cheapest only once Wakeup has sorted it; with no environments the value stays empty.
    if (!activeEnv.value()) activeEnv.SetValue(sortedEnvs.empty() ? Engine::Ref<LivingEnv>() : sortedEnvs.front());
    for (const auto& env : livingEnvs) {
        if (!env) continue;
        env->Begin();
        // Removed first: a second begin must not save twice per change.
        env->IsUnlocked().OnValueChanged.Remove(this, "SaveWorld");
        env->IsUnlocked().OnValueChanged.Add(this, "SaveWorld", [this] { SaveWorld(); });
    }
    for (const auto& item : livingItems()) {
        // A prebought item may select itself here and search SortedItems, so every item must
        // already have its manager and environment from Wakeup.
        item->Begin();
        // Removed before adding for the same reason as above: one purchase must lead to one save.
        item->OnUpgraded.Remove<&LivingLife::OnItemUpgraded>(this);
        item->OnUpgraded.Add<&LivingLife::OnItemUpgraded>(this);
    }
}

void LivingLife::Save() {
    IPersistentDataStorage* file = Storage();
    if (!file) return;
    file->Store(*this);
    // The items in livingItems() order, walked in place: a save builds no list.
    for (const auto& env : livingEnvs) {
        if (!env) continue;
        for (const auto& item : env->items) {
            if (item) file->Store(*item);
        }
    }
    for (const auto& env : livingEnvs) {
        if (env) file->Store(*env);
    }
}

void LivingLife::SaveWorld() {
    // A living life without a world, or a world without a universe, skips the save quietly.
    Vesk::World* world = World().Get();
    if (!world) return;
    if (::Universe* universe = world->Universe().Get()) universe->Save(false, world);
}

std::unique_ptr<AbstractPersistentData> LivingLife::GetPersistentData() {
    auto record = std::make_unique<PersistentData>();
    LivingLife::RefreshPersistentData(*record);
    return record;
}

bool LivingLife::RefreshPersistentData(AbstractPersistentData& record) {
    return RefreshRecord<PersistentData>(record, [this](PersistentData& data) {
        if (const LivingEnv* env = activeEnv.value().Get()) {
            data.activeEnvID = env->guid;
        } else {
            // The record passed in may have been filled by an earlier save, so the old id has to
            // be cleared when no environment is active.
            data.activeEnvID.reset();
        }
    });
}

void LivingLife::BindPersistentData(const AbstractPersistentData* data) {
    const auto* record = dynamic_cast<const PersistentData*>(data);
    // No fitting record leaves the active environment alone. A fitting one with no id or an
    // unknown id clears it instead, and Begin then picks the default.
    if (!record) return;
    Engine::Ref<LivingEnv> found;
    if (record->activeEnvID) {
        for (const auto& env : livingEnvs) {
            if (env && env->guid == *record->activeEnvID) {
                found = env;
                break;
            }
        }
    }
    activeEnv.SetValue(found);
}

std::vector<IDMeta::Entry> LivingLife::Meta() const {
    std::vector<Entry> entries;
    for (const auto& env : livingEnvs) {
        if (env) entries.emplace_back(env->guid, Engine::Ref<Engine::Object>(env.Get()));
    }
    for (const auto& item : livingItems()) entries.emplace_back(item->ID(), Engine::Ref<Engine::Object>(item.Get()));
    // The entry takes a non-const object, while Meta itself is const, hence the cast.
    entries.emplace_back(guid, Engine::Ref<Engine::Object>(const_cast<LivingLife*>(this)));
    return entries;
}

bool LivingLife::ShouldTargetBeNotified() const {
    return std::any_of(livingEnvs.begin(), livingEnvs.end(), [](const Engine::Ref<LivingEnv>& env) {
        return env && env->IsAvailable().value() && !env->IsUnlocked().value();
    });
}

// Both flags are watched because either can change the answer of ShouldTargetBeNotified: becoming
// available can switch it on, and unlocking switches it off.
void LivingLife::AddTargetNotifyListener(Callback cb) {
    for (const auto& env : livingEnvs) {
        if (!env) continue;
        env->IsAvailable().OnValueChanged.Add(cb);
        env->IsUnlocked().OnValueChanged.Add(cb);
    }
}

// Takes the callback off the same two events that AddTargetNotifyListener put it on, so the same
// callback must be passed.
void LivingLife::RemoveTargetNotifyListener(const Callback& cb) {
    for (const auto& env : livingEnvs) {
        if (!env) continue;
        env->IsAvailable().OnValueChanged.Remove(cb);
        env->IsUnlocked().OnValueChanged.Remove(cb);
    }
}
