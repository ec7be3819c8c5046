/*
 * Keeps track of which avatar items are bought and worn, picks their icons and moves that state in
 * and out of records. A manager's WakeUp hands itself to its items; through that back reference an
 * item marks itself as worn and reaches the world whose skin colour or room level picks its icon.
 * Load has to come after WakeUp, because WakeUp clears the bought flags that Load fills in. The
 * choice itself lives in the manager's _selected, which Select, SetSelected and the fallback in
 * Selected() write.
 */
#include "presentation/custom/Customization.h"

#include <algorithm>

#include "economy/items/Aspect.h"
#include "economy/items/LivingEnv.h"
#include "economy/items/LivingLife.h"
#include "economy/storage/PersistentDataRegistry.h"
#include "economy/world/World.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"
#include "presentation/avatar/AccessorySetObject.h"
#include "presentation/avatar/AvatarMedia.h"
#include "presentation/avatar/PlayerHairObject.h"

// The bool exists so that its initialiser runs the registration during static initialisation; its
// value is not read.
[[maybe_unused]] static const bool customizationRecordRegistered =
    PersistentDataRegistry::Register<Customization::PersistentData>(
        [](auto& record) { record.Field("isBought", &Customization::PersistentData::isBought); });

[[maybe_unused]] static const bool managerRecordRegistered =
    PersistentDataRegistry::Register<CustomizationManager::PersistentData>([](auto& record) {
        record.Field("selectedUsageID", &CustomizationManager::PersistentData::selectedUsageID);
    });

// Has no Factory() call, unlike the concrete items below: CustomType() is pure virtual, so this
// class cannot be instantiated.
ENGINE_REFLECT(Customization) {
    reflect.Base<Engine::Asset>();
    reflect.Implements<IDataPersistent>();
    ENGINE_SERIALIZE_FIELD(guid);
    ENGINE_SERIALIZE_FIELD(icon);
    ENGINE_SERIALIZE_FIELD(isDefault);
    ENGINE_SERIALIZE_FIELD(isVip);
    ENGINE_SERIALIZE_FIELD(targetRoomType);
    ENGINE_SERIALIZE_FIELD(diamondCost);
    ENGINE_PROPERTY(UsageID);
    ENGINE_PROPERTY(IsBought, SetIsBought);
    ENGINE_PROPERTY(IsSelected);
    ENGINE_PROPERTY(BuyWithDiamond);
    ENGINE_PROPERTY(Icon);
}

ENGINE_REFLECT(CustomHair::IconData) {
    ENGINE_SERIALIZE_FIELD(tag);
    ENGINE_SERIALIZE_FIELD(obj);
}

ENGINE_REFLECT(CustomHair) {
    reflect.Base<Customization>();
    ENGINE_SERIALIZE_FIELD(prefab);
    ENGINE_SERIALIZE_FIELD(icons);
    reflect.Factory();
}

ENGINE_REFLECT(CustomClothes) {
    reflect.Base<Customization>();
    ENGINE_SERIALIZE_FIELD(icons);
    reflect.Factory();
}

ENGINE_REFLECT(CustomAccessory) {
    reflect.Base<Customization>();
    ENGINE_SERIALIZE_FIELD(accessorySet);
    reflect.Factory();
}

ENGINE_REFLECT(CustomizationManager) {
    reflect.Base<Engine::Asset>();
    reflect.Implements<IDataPersistent>();
    ENGINE_SERIALIZE_FIELD(guid);
    ENGINE_SERIALIZE_FIELD(customizations);
    ENGINE_PROPERTY(CustomType);
    ENGINE_PROPERTY(TargetRoomType);
    reflect.Factory();
}

// Customization

Customization::Customization() = default;
Customization::~Customization() = default;

CustomizationManager* Customization::Manager() const { return manager.Get(); }
// Until this has run, IsSelected() is false, Select() does nothing and OwnerWorld() is null.
void Customization::SetManager(CustomizationManager* owner) { manager = Engine::Ref<CustomizationManager>(owner); }

// The old value is not compared, so setting the same value notifies again. A default item still
// reads as bought after SetIsBought(false).
void Customization::SetIsBought(bool bought) {
    _isBought = bought;
    OnBoughtChanged.Invoke();
}

// Goes through Selected(), so even this const query can make the manager settle on its fallback
// item.
bool Customization::IsSelected() const {
    CustomizationManager* owner = Manager();
    return owner && owner->Selected() == this;
}

std::unique_ptr<AbstractPersistentData> Customization::GetPersistentData() {
    auto record = std::make_unique<PersistentData>();
    // The qualified name bypasses virtual dispatch: a PersistentData of this class is filled by
    // this class's own code, even if a subclass overrides the refresh.
    Customization::RefreshPersistentData(*record);
    return record;
}

bool Customization::RefreshPersistentData(AbstractPersistentData& record) {
    return RefreshRecord<PersistentData>(record, [this](PersistentData& data) { data.isBought = _isBought; });
}

void Customization::BindPersistentData(const AbstractPersistentData* data) {
    // The cast of a null pointer is null too, so an item without a record keeps the flag WakeUp
    // left: not bought.
    if (const auto* record = dynamic_cast<const PersistentData*>(data)) _isBought = record->isBought;
}

void Customization::WakeUp() { SetIsBought(false); }

// Writes the manager's private _selected as a friend, with the same effect as SetSelected(this);
// selecting the worn item again raises the event again.
void Customization::Select() {
    CustomizationManager* owner = Manager();
    if (!owner) return;
    owner->_selected = Engine::Ref<Customization>(this);
    owner->OnSelectedChanged.Invoke();
}

Vesk::World* Customization::OwnerWorld() const {
    CustomizationManager* owner = Manager();
    return owner ? owner->World() : nullptr;
}

// CustomHair

CustomHair::CustomHair() = default;
CustomHair::~CustomHair() = default;

PlayerHairObject* CustomHair::Prefab() const { return AvatarMedia::Find<PlayerHairObject>(prefab); }

Engine::MediaRef CustomHair::Icon() const {
    // Guards the front() at the end, which is undefined on an empty list.
    if (icons.empty()) return {};
    if (Vesk::World* world = OwnerWorld()) {
        // A world without persistent data counts as None and so ends up as White.
        SkinColor color = world->PersistentData() ? world->PersistentData()->SkinColor().value() : SkinColor::None;
        if (color == SkinColor::None) color = SkinColor::White;
        for (const IconData& entry : icons) {
            if (entry.tag == color) return entry.obj;
        }
    }
    // Reached without a world, or when no entry carries the colour's tag.
    return icons.front().obj;
}

// CustomClothes

CustomClothes::CustomClothes() = default;
CustomClothes::~CustomClothes() = default;

Engine::MediaRef CustomClothes::Icon() const {
    if (icons.empty()) return {};
    Vesk::World* world = OwnerWorld();
    if (!world) return icons.front();
    // Stays 0, the first icon, when the living room has no active environment or the room has no
    // aspect.
    std::int32_t index = 0;
    if (targetRoomType == RoomType::Living) {
        if (LivingLife* living = world->LivingLife()) {
            if (LivingEnv* env = living->ActiveEnv().value().Get()) index = env->Index();
        }
    } else if (Aspect* aspect = world->GetAspect(static_cast<AspectType>(targetRoomType))) {
        index = aspect->VisualLevel().value();
    }
    // With 3 icons, level 5 gives index 2 and level -1 gives 0. The empty check above matters here
    // as well: an upper bound of -1 would break std::clamp's precondition.
    index = std::clamp<std::int32_t>(index, 0, static_cast<std::int32_t>(icons.size()) - 1);
    return icons[static_cast<std::size_t>(index)];
}

// CustomAccessory

CustomAccessory::CustomAccessory() = default;
CustomAccessory::~CustomAccessory() = default;

AccessorySetObject* CustomAccessory::AccessorySet() const { return AvatarMedia::Find<AccessorySetObject>(accessorySet); }

// CustomizationManager

CustomizationManager::CustomizationManager() = default;
CustomizationManager::~CustomizationManager() = default;

void CustomizationManager::SetWorld(Vesk::World* owner) { world = Engine::Ref<Vesk::World>(owner); }

// The first entry speaks for the whole list, so a manager's items are expected to share one type.
Customization::Type CustomizationManager::CustomType() const {
    if (customizations.empty() || !customizations.front()) return Customization::Type::None;
    return customizations.front()->CustomType();
}

::RoomType CustomizationManager::TargetRoomType() const {
    for (const auto& item : customizations) {
        // An empty reference casts to null and is passed over like an item of another type.
        if (auto* clothes = dynamic_cast<CustomClothes*>(item.Get())) return clothes->targetRoomType;
    }
    return ::RoomType::None;
}

Customization* CustomizationManager::FirstDefault() const {
    for (const auto& item : customizations) {
        if (item && item->isDefault) return item.Get();
    }
    return nullptr;
}

Customization* CustomizationManager::Selected() {
    if (Customization* chosen = _selected.Get()) return chosen;
    // The fallback is remembered quietly: nothing was chosen, so nobody hears of it.
    Customization* fallback = FirstDefault();
    // Without any default item this stores null, and the next call searches again.
    _selected = Engine::Ref<Customization>(fallback);
    return fallback;
}

// Null is accepted: it drops the choice, and the next Selected() falls back to the first default
// item.
void CustomizationManager::SetSelected(Customization* item) {
    _selected = Engine::Ref<Customization>(item);
    OnSelectedChanged.Invoke();
}

// A default item gives an empty string, which is distinct from nullopt.
std::optional<std::string> CustomizationManager::SelectedUsageID() {
    Customization* chosen = Selected();
    if (!chosen) return std::nullopt;
    return chosen->UsageID();
}

Customization* CustomizationManager::FindRaw(const std::string& usageId) const {
    for (const auto& item : customizations) {
        if (item && item->UsageID() == usageId) return item.Get();
    }
    return nullptr;
}

Customization* CustomizationManager::Find(const std::string& usageId) const {
    if (Customization* found = FindRaw(usageId)) return found;
    return FirstDefault();
}

void CustomizationManager::WakeUp() {
    for (const auto& item : customizations) {
        if (!item) continue;
        // The owner is set before the item wakes, because waking raises OnBoughtChanged and a
        // handler may already ask for IsSelected() or the icon.
        item->SetManager(this);
        item->WakeUp();
    }
}

void CustomizationManager::Load(IPersistentDataStorage& storage) {
    PersistentRecord own = storage.GetData(guid);
    // Binding may raise OnSelectedChanged before the loop below has run, so handlers see bought
    // flags that are not loaded yet.
    BindPersistentData(own.get());
    for (const auto& item : customizations) {
        if (!item) continue;
        // Looked up by Key(), the guid, and not by UsageID(), which is the same empty string for
        // every default item.
        PersistentRecord record = storage.GetData(item->Key());
        item->BindPersistentData(record.get());
    }
}

void CustomizationManager::Begin() {
    for (const auto& item : customizations) {
        if (item) item->Begin();
    }
}

void CustomizationManager::Save(IPersistentDataStorage& storage) {
    for (const auto& item : customizations) {
        if (item) storage.Store(*item);
    }
    storage.Store(*this);
}

std::unique_ptr<AbstractPersistentData> CustomizationManager::GetPersistentData() {
    auto record = std::make_unique<PersistentData>();
    CustomizationManager::RefreshPersistentData(*record);
    return record;
}

bool CustomizationManager::RefreshPersistentData(AbstractPersistentData& record) {
    return RefreshRecord<PersistentData>(record, [this](PersistentData& data) {
        // SelectedUsageID(), assigned into the kept text.
        Customization* chosen = Selected();
        if (!chosen) {
            data.selectedUsageID.reset();
            return;
        }
        // The string is created only when missing; after that clear() and assign() reuse it
        // instead of building a new one at each refresh.
        if (!data.selectedUsageID) data.selectedUsageID.emplace();
        // Mirrors UsageID(). The empty id does not say which default item was worn: on loading it
        // resolves to the first one in the list.
        if (chosen->isDefault) {
            data.selectedUsageID->clear();
        } else {
            data.selectedUsageID->assign(chosen->guid);
        }
    });
}

void CustomizationManager::BindPersistentData(const AbstractPersistentData* data) {
    const auto* record = dynamic_cast<const PersistentData*>(data);
    if (!record) return;
    // A missing id is treated as the empty one. An id that no item carries makes FindRaw return
    // null, and Find then yields the first default item, or null if there is none.
    SetSelected(Find(record->selectedUsageID.value_or(std::string())));
}
