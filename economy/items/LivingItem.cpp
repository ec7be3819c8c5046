/*
 * Computes the price and value of one furniture item and keeps at most one item of a group
 * selected when asked to. Selection works through the owning LivingLife: its SortedItems is
 * searched for items of the same environment and group, so manager and environment must be set
 * before Begin or Select. The level is kept by the base class; only the selected flag is added to
 * the record here.
 */
#include "economy/items/LivingItem.h"

#include <cmath>

#include "economy/items/FormularDrawerAttribute.h"
#include "economy/items/Generator.h"
#include "economy/items/LivingEnv.h"
#include "economy/items/LivingLife.h"
#include "economy/storage/PersistentDataRegistry.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"

[[maybe_unused]] static const bool livingItemRecordRegistered = PersistentDataRegistry::Register<LivingItem::Data>(
    [](auto& record) {
        record.template Base<Vesk::Upgradable::PersistentData>();
        record.Field("isSelected", &LivingItem::Data::isSelected);
    });

ENGINE_REFLECT(LivingItem) {
    reflect.Base<Vesk::Upgradable>();
    ENGINE_SERIALIZE_FIELD(c0).Mark(FormularDrawerAttribute(typeid(Generator), "Cost (n)", "[F]c0 * [F]c1 ^ n", false, 1, 100.0f));
    ENGINE_SERIALIZE_FIELD(c1);
    ENGINE_SERIALIZE_FIELD(v0).Mark(FormularDrawerAttribute(typeid(Generator), "Value (n)", "[F]v0 + [F]v1 * n", false, 1, 100.0f));
    ENGINE_SERIALIZE_FIELD(v1);
    ENGINE_SERIALIZE_FIELD(gemCost);
    ENGINE_SERIALIZE_FIELD(itemGroup);
    ENGINE_SERIALIZE_FIELD(prebought);
    ENGINE_SERIALIZE_FIELD(preselectOnPrebought);
    ENGINE_PROPERTY(BuyWithGem);
    ENGINE_PROPERTY(IsSelected, SetIsSelected);
    ENGINE_PROPERTY(Index, SetIndex);
    reflect.Factory();
}

using Vesk::SecuredDouble;

LivingItem::LivingItem() = default;
LivingItem::~LivingItem() = default;

// With c0 = 100 and c1 = 1.5, level 0 costs 100, level 1 costs 150 and level 2 costs 225.
SecuredDouble LivingItem::GetCost(std::int32_t n) const {
    return c0 * SecuredDouble(std::pow(c1.Value(), static_cast<double>(n)));
}

SecuredDouble LivingItem::GetValue(std::int32_t n) const { return v0 + v1 * SecuredDouble(static_cast<double>(n)); }

bool LivingItem::CanUpgradeWithGem(SecuredDouble gem) const { return Level() < maxLevel && gem >= gemCost; }

// Environments are compared by identity, so the answer means something only after
// LivingEnv::WakeUp has set them; two items without one would match.
bool LivingItem::IsSameGroup(const LivingItem& other) const {
    return livingEnv.Get() == other.livingEnv.Get() && itemGroup == other.itemGroup;
}

::LivingLife* LivingItem::LivingLife() const { return dynamic_cast<::LivingLife*>(Manager().Get()); }

void LivingItem::Select(bool sel, bool deselectOthers) {
    ::LivingLife* owner = LivingLife();
    // The inner calls pass false for deselectOthers, which ends the recursion after one level. The
    // loop also clears this item, so its own flag must be set afterwards. If sofa A is selected
    // and B is chosen, both are cleared, then B is set, and B raises its events twice.
    if (sel && deselectOthers && itemGroup != LivingItemGroup::None && owner) {
        for (const auto& item : owner->SortedItems()) {
            if (item && IsSameGroup(*item)) item->Select(false, false);
        }
    }
    isSelected = sel;
    OnSelectionChanged.Invoke();
    TriggerChanged();
}

void LivingItem::Begin() {
    Upgradable::Begin();
    // An item restored at level 1 or higher leaves here, so the player's saved selection is not
    // replaced by the preselection.
    if (!prebought || CurrentLevel() >= 1) return;
    SetCurrentLevel(1);
    if (!preselectOnPrebought) return;
    if (::LivingLife* owner = LivingLife()) {
        for (const auto& item : owner->SortedItems()) {
            if (item && item.Get() != this && IsSameGroup(*item) && item->IsSelected()) return;
        }
    }
    Select(true, true);
}

std::unique_ptr<AbstractPersistentData> LivingItem::GetPersistentData() {
    auto record = std::make_unique<Data>();
    LivingItem::RefreshPersistentData(*record);
    return record;
}

bool LivingItem::RefreshPersistentData(AbstractPersistentData& record) {
    return RefreshRecord<Data>(record, [this](Data& data) {
        data.currentLevel = Level();
        data.isSelected = isSelected;
    });
}

void LivingItem::BindPersistentData(const AbstractPersistentData* data) {
    Upgradable::BindPersistentData(data);
    // Writes the flag directly instead of calling Select, so binding one item cannot deselect
    // another that was bound before it.
    if (const auto* record = dynamic_cast<const Data*>(data)) isSelected = record->isSelected;
}
