/*
 * Takes a world's two booster lists through waking, loading, beginning and saving, skipping empty
 * slots at each step. Waking hands out indices and the manager link and builds a separate list
 * ordered by price; loading binds saved records by item id. The display list is worked out anew on
 * each call from the boosters' current state, whereas the sorted list keeps its order until the
 * next Wakeup or an explicit set.
 */
#include "economy/items/BoosterManager.h"

#include <algorithm>

#include "economy/world/World.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(BoosterManager) {
    reflect.Base<Vesk::UpgradableManager>();
    reflect.Implements<IDMeta>();
    reflect.Implements<ITabPointerTarget>();
    ENGINE_SERIALIZE_FIELD(iconOn);
    ENGINE_SERIALIZE_FIELD(iconOff);
    ENGINE_SERIALIZE_FIELD(aspectBoosters);
    ENGINE_SERIALIZE_FIELD(boosters);
    reflect.Factory();
}

namespace {

template <class T>
void LoadEach(const std::vector<Engine::Ref<T>>& items, IPersistentDataStorage& file) {
    for (const auto& item : items) {
        if (!item) continue;
        // An id without a stored record skips the binding, so that item keeps the state it had.
        if (PersistentRecord record = file.GetData(item->ID())) item->BindPersistentData(record.get());
    }
}

template <class T>
void WakeEach(const std::vector<Engine::Ref<T>>& items, Vesk::UpgradableManager* owner) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The index is the slot in the authored list, gaps included: [A, empty, B] gives A 0 and B
        // 2. Index and manager are set first so that Wakeup can rely on them.
        if (T* item = items[i].Get()) {
            item->SetIndex(static_cast<std::int32_t>(i));
            item->SetManager(Engine::Ref<Vesk::UpgradableManager>(owner));
            item->Wakeup();
        }
    }
}

}  // namespace

BoosterManager::BoosterManager() = default;
BoosterManager::~BoosterManager() = default;

void BoosterManager::Wakeup() {
    sortedBoosters.clear();
    for (const auto& b : boosters) {
        // Empty slots must be dropped here because the sort below dereferences both sides.
        if (b) sortedBoosters.push_back(b);
    }
    std::stable_sort(sortedBoosters.begin(), sortedBoosters.end(),
                     [](const Engine::Ref<Booster>& a, const Engine::Ref<Booster>& b) {
                         return a->GetCost(1).Value() < b->GetCost(1).Value();
                     });
    WakeEach(aspectBoosters, this);
    WakeEach(boosters, this);
}

void BoosterManager::Load(IPersistentDataStorage& file) {
    UpgradableManager::Load(file);
    LoadEach(aspectBoosters, file);
    LoadEach(boosters, file);
}

void BoosterManager::Begin() {
    for (const auto& b : aspectBoosters) {
        if (b) b->Begin();
    }
    for (const auto& b : boosters) {
        if (b) b->Begin();
    }
}

void BoosterManager::Save() {
    IPersistentDataStorage* file = Storage();
    if (!file) return;
    for (const auto& b : aspectBoosters) {
        if (b) file->Store(*b);
    }
    for (const auto& b : boosters) {
        if (b) file->Store(*b);
    }
}

std::vector<Engine::Ref<Booster>> BoosterManager::DisplayBoosters() const {
    std::vector<Engine::Ref<Booster>> shown;
    for (const auto& b : boosters) {
        if (b && b->Available() && !b->MaxUpgraded()) shown.push_back(b);
    }
    // Boosters at their maximum level are available, so neither loop adds them. If every available
    // booster is maxed, the list is still empty here and two locked ones are shown.
    const std::size_t locked = shown.empty() ? 2 : 1;
    std::size_t added = 0;
    for (const auto& b : boosters) {
        if (added == locked) break;
        if (b && !b->Available()) {
            shown.push_back(b);
            ++added;
        }
    }
    return shown;
}

std::vector<IDMeta::Entry> BoosterManager::Meta() const {
    std::vector<Entry> entries;
    for (const auto& b : boosters) {
        if (b) entries.emplace_back(b->ID(), Engine::Ref<Engine::Object>(b.Get()));
    }
    for (const auto& b : aspectBoosters) {
        if (b) entries.emplace_back(b->ID(), Engine::Ref<Engine::Object>(b.Get()));
    }
    return entries;
}

// Without a world, adding and removing a listener both do nothing.
void BoosterManager::AddTargetNotifyListener(Callback cb) {
    if (Vesk::World* world = World().Get()) world->OnGoldChanged.Add(std::move(cb));
}

void BoosterManager::RemoveTargetNotifyListener(const Callback& cb) {
    if (Vesk::World* world = World().Get()) world->OnGoldChanged.Remove(cb);
}
