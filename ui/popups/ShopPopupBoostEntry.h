#pragma once
// ShopPopupBoostEntry: one offer of the boost tab (filters "default" and "gemUpdate"; the data is
// the entry view). A diamond-priced offer is bought only while the current world's diamonds cover
// it; a video offer plays one rewarded video for all entries at a time (the static videoing flag).
// While enabled it refreshes "gemUpdate" on every diamond change, from the world and from the bus,
// so that CanBuy never shows a stale answer.
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "economy/world/World.h"
#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "services/ads/Mediation.h"
#include "ui/popups/ShopConfig.h"

class ShopPopupBoostEntry : public Engine::Behaviour, public IDataProvider {
public:
    static inline bool videoing = false;

    std::optional<ShopConfig::Entry> EntryData;
    DataChangedEvent OnDataChangedEvent;

    // The offer, or an empty one while none is set (what the binders read).
    ShopConfig::Entry EntryValue() const { return EntryData.value_or(ShopConfig::Entry{}); }
    bool RewardInGem() const;
    bool BuyWithGem() const;
    bool CanBuy() const;
    Vesk::World* World() const { return Vesk::World::Current(); }
    Mediation::RewardType VideoType() const;

    void SetData(const ShopConfig::Entry& entry);
    void BindDefault() { Raise(1); }
    void BindGemUpdated() { Raise(2); }
    void OnBuyPressed();
    // Gems sent flying for a Gem reward: the whole diamonds, at least one and at most 40.
    static std::int32_t GemFlightCount(double reward);

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(ShopPopupBoostEntry); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Raise(std::int32_t mask) { OnDataChangedEvent.Invoke(this, mask, GetData()); }
    void Unlisten();
    void Reward();

    Engine::Ref<Vesk::World> listened;
};
