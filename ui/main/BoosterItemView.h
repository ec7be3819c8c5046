#pragma once
// BoosterItemView: one booster row of the boosters page, a recycled table cell. Show(booster)
// takes the booster the table displays in it (clearing a pending video), raises "init" then
// "dynamic" and follows the booster's changes and its world's gold (and, for a diamond row, its
// diamonds), each raising "dynamic".
// - OnUpgradePressed: a booster whose last level is due (VideoRequired) plays a rewarded video;
//   otherwise, when affordable, the world spends its Price (diamonds for a diamond row, else
//   gold) and then the booster is unlocked or upgraded (UpgradeOrUnlock).
// - PlayVideo: one video at a time per row; only the reward upgrades (the video level is free);
//   a dismissal without reward or no video at all (the no-ads alert) only clears the request.
// As a data provider: filters "init", "dynamic"; data is the row.
#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "economy/secured/SecuredDouble.h"
#include "economy/items/AbstractBooster.h"
#include "economy/world/World.h"
#include "foundation/binding/IDataProvider.h"
#include "platform/core/Ref.h"
#include "ui/main/TableView.h"

namespace Vesk {
class Upgradable;
class World;
}
class AbstractBooster;

class BoosterItemView : public TableViewCell, public IDataProvider {
public:
    BoosterItemView() = default;
    BoosterItemView(const BoosterItemView& other) : TableViewCell(other), diamondUpgrade(other.diamondUpgrade) {}
    ~BoosterItemView() override;

    bool diamondUpgrade = false;
    bool videoing = false;
    DataChangedEvent OnDataChangedEvent;

    AbstractBooster* Booster() const { return booster.Get(); }
    void Show(AbstractBooster* value);

    // Bound values.
    bool HasSufficientMoney() const;
    virtual bool CanUpgrade() const;
    float LevelProgress() const;
    virtual bool ButtonInteractable() const;
    bool VideoRequired() const;
    std::string Name() const;
    std::string Description() const;
    Vesk::SecuredDouble Price() const;
    std::string DisplayLevel() const;
    bool IsMaxLevel() const;

    virtual void OnUpgradePressed();
    void PlayVideo();
    void OnRewardedAdChanged(bool available);
    void BindInitData() { Raise(1); }
    void BindDynamicData() { Raise(2); }

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return std::type_index(typeid(BoosterItemView)); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnDestroy() override;

private:
    void Raise(std::int32_t flags);
    void Leave();
    Vesk::World* World() const;
    void OnBoosterChanged(Vesk::Upgradable&) { Raise(2); }
    void OnMoneyChanged() { Raise(2); }

    Engine::Ref<AbstractBooster> booster;
    Engine::Ref<AbstractBooster> subscribedBooster;
    Engine::Ref<Vesk::World> subscribedWorld;
};

// The header cell of the aspect-booster section.
class BoosterHeader : public TableViewCell {
public:
    BoosterHeader() = default;
    BoosterHeader(const BoosterHeader& other) : TableViewCell(other) {}
};
