#pragma once
// LivingItem: a piece of furniture of a living environment, an upgradable bought for gold
// (c0 * c1^n) or, when gemCost is above 0, for that many diamonds. Its value v0 + v1 * n is
// computed but feeds no node.
//
// - Select(sel, deselectOthers): selecting with deselectOthers first deselects (without
//   deselecting others) every item of the living life's SortedItems in the same environment and
//   group, this one included, unless the group is None or the owner is not a living life; then
//   IsSelected = sel, OnSelectionChanged, OnChanged. Selecting does not save by itself.
// - Begin: the upgradable's begin; a prebought item below level 1 is set to level 1 silently
//   (no event, no save) and, with preselectOnPrebought, selected unless another item of its
//   group (IsSameGroup) already is.
// - Record: the upgradable's level plus isSelected; binding sets the flag without events. A
//   record of another class is a programming error (std::invalid_argument).
// Main thread only.
#include <cstdint>
#include <memory>

#include "economy/items/LivingItemGroup.h"
#include "economy/items/Upgradable.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Event.h"

class LivingEnv;
class LivingLife;

class LivingItem : public Vesk::Upgradable {
public:
    class Data : public Vesk::Upgradable::PersistentData {
    public:
        Data() = default;
        Data(Vesk::SecuredInt level, bool selected) : PersistentData(level), isSelected(selected) {}

        bool isSelected = false;
    };

    LivingItem();
    ~LivingItem() override;

    using Upgradable::GetCost;
    Vesk::SecuredDouble GetCost(std::int32_t n) const override;
    Vesk::SecuredDouble GetValue(std::int32_t n) const override;
    bool BuyWithGem() const { return gemCost > 0.0; }
    Vesk::SecuredDouble GetGemCost() const { return gemCost; }
    bool CanUpgradeWithGem(Vesk::SecuredDouble gem) const;
    bool IsSameGroup(const LivingItem& other) const;
    void Select(bool sel, bool deselectOthers);

    // The owner when it is a living life.
    ::LivingLife* LivingLife() const;
    ::LivingEnv* LivingEnv() const { return livingEnv.Get(); }
    void SetLivingEnv(Engine::Ref<::LivingEnv> env) { livingEnv = std::move(env); }
    bool IsSelected() const { return isSelected; }
    void SetIsSelected(bool value) { isSelected = value; }
    std::int32_t Index() const { return index; }
    void SetIndex(std::int32_t value) { index = value; }

    void Begin() override;
    std::unique_ptr<AbstractPersistentData> GetPersistentData() override;
    bool RefreshPersistentData(AbstractPersistentData& record) override;
    void BindPersistentData(const AbstractPersistentData* data) override;

    Engine::Event<> OnSelectionChanged;

    // Authored.
    Vesk::SecuredDouble c0;
    Vesk::SecuredDouble c1;
    Vesk::SecuredDouble v0;
    Vesk::SecuredDouble v1;
    Vesk::SecuredDouble gemCost;
    LivingItemGroup itemGroup = LivingItemGroup::None;
    bool prebought = false;
    bool preselectOnPrebought = false;

private:
    Engine::Ref<::LivingEnv> livingEnv;
    bool isSelected = false;
    std::int32_t index = 0;
};
