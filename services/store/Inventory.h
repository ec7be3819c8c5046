#pragma once
// Inventory: the shop's product catalogue, one data asset loaded by the name "Inventory".
//
// A product has a cross-store id, a target world (worldIndex, 1-based: 1 the first world, 2 the
// second; 0 or below the world current when the purchase is granted), a type (consumable,
// non-consumable, subscription), a US-dollar price, its ids per app store and a list of bonuses.
// The bonus readers give the amount of the first bonus of their type, or 0 when there is none: a
// product with two bonuses of a type reports the first one everywhere.
//
// PermanentGoldMultiplier is a node of the parameter graph named id + " PermanentGoldMultiplier"
// whose value is the bonus amount. It is built on first read and is the same object for the rest
// of the process, so every world that grants the product adds the very same node (a second add to
// an evaluator is then refused as a duplicate). None when the product has no such bonus.
//
// Run-time links (the purchasing platform's record, InternalProduct, and the subscription state)
// start empty at every launch and are attached by the store. Until then the localised readers
// fall back to the authored values (LocalizedPriceString is "$" + the price in the invariant
// culture, "$1.99") and Subscribed and FreeTrial read false.
//
// PriceTier: 1 + the index of the first of the 87 PriceTiers within 0.5 of the price, 0 for none.
// TempTimeTravelGold: max(1, the current world's FinalIncomeNoVideo) times the time-travel
// seconds, as the world grants it; the factor is 1 without a universe, world or parameters.
// The readers the shop binds are registered as reflection properties under their names.
//
// Instance() loads the asset on first use (again when the cached one is gone); without the file it
// is none, and callers treat that as an empty catalogue. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Event.h"

namespace Vesk {
class Parameter;
class SecuredDouble;
class SubscriptionHandler;
}  // namespace Vesk
namespace Engine::Sdk {
struct StoreProduct;
struct ProductMetadata;
}  // namespace Engine::Sdk

class Inventory : public Engine::Asset {
public:
    enum class BonusType : std::int32_t {
        Gold = 0,
        Gem = 1,
        Powerup = 2,
        Blade = 3,
        RemoveAds = 4,
        PermanentGoldMultiplier = 5,
        Subscription = 6,
        TimeTravel = 7,
        X50GoldDuration = 8,
        X10GoldDuration = 9,
    };
    enum class ProductType : std::int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };
    // The purchasing platform's three-valued answers.
    enum class Answer : std::int32_t { True = 0, False = 1, Unsupported = 2 };

    enum class PeriodUnit : std::int32_t { Day = 0, Month = 1, Week = 2, Year = 3, NotAvailable = 4 };

    struct SubscriptionPeriod {
        std::int32_t freeTrial = 0;
        PeriodUnit freeTrialUnit = PeriodUnit::NotAvailable;
        std::int32_t period = 0;
        PeriodUnit periodUnit = PeriodUnit::NotAvailable;
        // Whole days of an amount in a unit (a month 30, a year 365); 0 for NotAvailable.
        static std::int32_t Days(std::int32_t amount, PeriodUnit unit);
    };

    struct StoreIdOverride {
        std::string store;
        std::string id;
    };

    struct SubscriptionEditorSetting {
        std::string productId;
        bool subscribed = false;
        bool trial = false;
    };

    struct Bonus {
        BonusType type = BonusType::Gold;
        std::int32_t amount = 0;
        Engine::Ref<Engine::Asset> data;
    };

    // The purchasing platform's subscription state of a product.
    struct SubscriptionState {
        Answer subscribed = Answer::Unsupported;
        Answer freeTrial = Answer::Unsupported;
        Engine::DateTime expireDate;
    };

    class Product {
    public:
        const std::string& ID() const { return id; }
        std::int32_t WorldIndex() const { return worldIndex; }
        ProductType Type() const { return productType; }
        float Price() const { return price; }
        const SubscriptionPeriod& Subscription() const { return subscriptionPeriod; }
        bool IsSubscription() const { return productType == ProductType::Subscription; }
        std::optional<std::string> AppStoreID() const { return StoreId("AppleAppStore"); }
        std::optional<std::string> GooglePlayID() const { return StoreId("GooglePlay"); }
        std::int32_t PriceTier() const;

        float LocalizedPrice() const;
        std::string LocalizedPriceString() const;
        std::string LocalizedDescription() const;
        const Engine::Sdk::ProductMetadata* Metadata() const;
        std::optional<std::string> TransactionId() const;

        const Engine::Sdk::StoreProduct* InternalProduct() const { return internalProduct; }
        void SetInternalProduct(const Engine::Sdk::StoreProduct* record) { internalProduct = record; }
        const std::optional<SubscriptionState>& SubscriptionInfo() const { return subscriptionInfo; }
        void SetSubscriptionInfo(std::optional<SubscriptionState> info) { subscriptionInfo = std::move(info); }
        bool Subscribed() const { return subscriptionInfo && subscriptionInfo->subscribed == Answer::True; }
        bool FreeTrial() const { return subscriptionInfo && subscriptionInfo->freeTrial == Answer::True; }
        Engine::DateTime ExpireDate() const { return subscriptionInfo ? subscriptionInfo->expireDate : Engine::DateTime(); }
        bool HasBought() const;

        const Bonus* BonusByType(BonusType type) const;
        std::vector<const Bonus*> BonusesByType(BonusType type) const;
        std::int32_t GoldBonus() const { return Amount(BonusType::Gold); }
        std::int32_t GemBonus() const { return Amount(BonusType::Gem); }
        std::int32_t PowerUpBonusCount() const { return Amount(BonusType::Powerup); }
        std::int32_t BladeBonusCount() const { return Amount(BonusType::Blade); }
        std::int32_t TimeTravelDuration() const { return Amount(BonusType::TimeTravel); }
        std::int32_t TimeTravelDurationHours() const { return TimeTravelDuration() / 3600; }
        std::int32_t X50GoldDuration() const { return Amount(BonusType::X50GoldDuration); }
        std::int32_t X10GoldDuration() const { return Amount(BonusType::X10GoldDuration); }
        std::int32_t X10GoldDurationMinutes() const { return X10GoldDuration() / 60; }
        bool InterstitialFree() const { return id != "gem_pack_1"; }
        Vesk::SecuredDouble TempTimeTravelGold() const;
        std::string TempTimeTravelGoldStr() const;
        // Shared with every caller for the life of the process; null without the bonus.
        std::shared_ptr<Vesk::Parameter> PermanentGoldMultiplier() const;

        // Stores the state (which may be none), logs it and raises Changed.
        void UpdateSubscriptionInfo(std::optional<SubscriptionState> info);
        // id + ": No SubscriptionInfo" when there is no state; nothing otherwise.
        void LogSubscriptionInfo() const;
        // Makes sure both app stores have an entry (an empty id when it was missing).
        void EnsureStoreIds();

        Engine::Event<> Changed;

        // Authored.
        std::string id;
        std::int32_t worldIndex = -1;
        std::string description;
        ProductType productType = ProductType::Consumable;
        SubscriptionPeriod subscriptionPeriod;
        float price = 0.0f;
        std::vector<StoreIdOverride> storeIdOverrides;
        std::vector<Bonus> bonuses{Bonus{}};

    private:
        std::int32_t Amount(BonusType type) const;
        std::optional<std::string> StoreId(std::string_view store) const;

        mutable std::shared_ptr<Vesk::Parameter> _permanentGoldMultiplier;
        std::optional<SubscriptionState> subscriptionInfo;
        const Engine::Sdk::StoreProduct* internalProduct = nullptr;
    };

    static const std::vector<float> PriceTiers;

    Inventory();
    ~Inventory() override;

    static Inventory* Instance();
    // The catalogue when something has loaded it, else null; never loads it.
    static Inventory* Loaded();
    static bool BonusWithData(BonusType type);

    std::vector<Product>& Products() { return products; }
    const std::vector<Product>& Products() const { return products; }
    // The first product with exactly this id, or null.
    Product* Find(std::string_view productId);
    std::vector<std::string> IDs() const;
    Vesk::SubscriptionHandler* SubscriptionHandler() const;
    const SubscriptionEditorSetting* FindSubscriptionEditorSetting(std::string_view productId) const;

    // Authored.
    std::string idPrefix = "tornel.";
    // A Vesk::SubscriptionHandler asset (its header needs this one, so the field is held as an
    // asset and SubscriptionHandler() gives it typed).
    Engine::Ref<Engine::Asset> subscriptionHandler;
    std::vector<Product> products;
    std::vector<SubscriptionEditorSetting> subscriptionEditorSettings;

private:
    static inline Engine::Ref<Inventory> instance;
};

ENGINE_DESCRIBE_ENUM(Inventory::BonusType, Gold, Gem, Powerup, Blade, RemoveAds, PermanentGoldMultiplier,
                     Subscription, TimeTravel, X50GoldDuration, X10GoldDuration);
ENGINE_DESCRIBE_ENUM(Inventory::ProductType, Consumable, NonConsumable, Subscription);
ENGINE_DESCRIBE_ENUM(Inventory::PeriodUnit, Day, Month, Week, Year, NotAvailable);
