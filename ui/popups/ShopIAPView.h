#pragma once
// The item views of the shop's products tab, each a data provider whose data is the view itself.
//
// ShopIAPView: the base; GiveReward shows what the item brings through RewardPopup (no icon).
// Gold, diamonds and a time travel are granted by the popup; a money boost first extends the
// item's power-up by its duration and the popup only shows it (the power-up's factor, the
// duration). An item whose power-up cannot be found gives nothing.
//
// ShopIAPProductView ("init": productID): a real-money product, bought by its product button.
// ShopIAPBoosterView ("init", "dynamic"): an item priced in diamonds. OnBuyPressed spends the
// diamonds through the universe and gives the reward; a money boost checks its power-up before
// spending, so that an item that could not be given costs nothing.
// ShopIAPFreeView ("init", "dynamic"): an item for a rewarded video; one video for all free views
// at a time (the static videoing flag).
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "services/ads/Mediation.h"
#include "services/store/ProductButton.h"
#include "ui/popups/IAPItem.h"

class ShopIAPView : public Engine::Behaviour, public IDataProvider {
public:
    Engine::Ref<IAPItem> iapItem;
    DataChangedEvent OnDataChangedEvent;

    // Gives the item's reward; false when nothing could be given.
    bool GiveReward();

    void BindInit() { Raise(1); }
    void BindDynamic() { Raise(2); }
    void BindAll() { Raise(-1); }

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void Raise(std::int32_t mask) { OnDataChangedEvent.Invoke(this, mask, GetData()); }
    // The power-up a money boost extends, or null.
    Vesk::PowerUp* BoostPowerUp() const;
};

class ShopIAPProductView : public ShopIAPView {
public:
    std::string productID;
    Engine::Ref<ProductDataProvider> productData;
    Engine::Ref<ProductButton> productButton;

    void BindInitData() { Raise(1); }

    std::optional<std::type_index> GetDataType() override { return typeid(ShopIAPProductView); }
    const std::vector<std::string>& BindingFilters() const override;

protected:
    // Hands productID to the data provider and the buy button, so each follows that product.
    void Awake() override;
};

class ShopIAPBoosterView : public ShopIAPView {
public:
    Vesk::SecuredDouble Cost() const;
    bool Affordable() const;
    bool IsCash() const;
    std::string Desc() const;
    std::string TimeTravelString() const;

    void OnBuyPressed();

    // The duration texts of the shop: the localisation key for d seconds and the value it is
    // filled with (hours, minutes or seconds).
    struct Duration {
        std::string key;
        float value = 0.0f;
    };
    static Duration DurationKey(double seconds, bool longForm);
    static std::string DurationText(double seconds, bool longForm);

    std::optional<std::type_index> GetDataType() override { return typeid(ShopIAPBoosterView); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class ShopIAPFreeView : public ShopIAPView {
public:
    static inline bool videoing = false;

    bool RewardInGem() const;
    Mediation::RewardType VideoType() const;
    std::string Desc() const;

    void OnVideoPressed();

    std::optional<std::type_index> GetDataType() override { return typeid(ShopIAPFreeView); }
};
