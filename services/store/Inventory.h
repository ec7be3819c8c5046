#pragma once
// Inventory: the shop's product catalogue, one data asset loaded by the name "Inventory".
//
// A product has a cross-store id, a target world (worldIndex, 1-based: 1 the first world, 2 the
// second; 0 or below the world current when the purchase is granted), a type (consumable,
// non-consumable, subscription), a US-dollar price and a list of bonuses. The bonus readers give
// the amount of the first bonus of their type, or 0 when there is none: a product with two bonuses
// of a type reports the first one everywhere.
//
// PermanentGoldMultiplier is a node of the parameter graph named id + " PermanentGoldMultiplier"
// whose value is the bonus amount. It is built on first read and is the same object for the rest
// of the process, so every world that grants the product adds the very same node (a second add to
// an evaluator is then refused as a duplicate). None when the product has no such bonus.
//
// Run-time links (the store's subscription state) start empty at every launch; until the store
// attaches them, Subscribed reads false.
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
}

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
        bool IsSubscription() const { return productType == ProductType::Subscription; }

        const Bonus* BonusByType(BonusType type) const;
        std::vector<const Bonus*> BonusesByType(BonusType type) const;
        std::int32_t GemBonus() const { return Amount(BonusType::Gem); }
        std::int32_t TimeTravelDuration() const { return Amount(BonusType::TimeTravel); }
        std::int32_t X50GoldDuration() const { return Amount(BonusType::X50GoldDuration); }
        std::int32_t X10GoldDuration() const { return Amount(BonusType::X10GoldDuration); }
        // Shared with every caller for the life of the process; null without the bonus.
        std::shared_ptr<Vesk::Parameter> PermanentGoldMultiplier() const;

        const std::optional<SubscriptionState>& SubscriptionInfo() const { return subscriptionInfo; }
        bool Subscribed() const { return subscriptionInfo && subscriptionInfo->subscribed == Answer::True; }
        bool FreeTrial() const { return subscriptionInfo && subscriptionInfo->freeTrial == Answer::True; }
        // Stores the state (which may be none), logs it and raises Changed.
        void UpdateSubscriptionInfo(std::optional<SubscriptionState> info);

        Engine::Event<> Changed;

        // Authored.
        std::string id;
        std::int32_t worldIndex = -1;
        std::string description;
        ProductType productType = ProductType::Consumable;
        float price = 0.0f;
        std::vector<Bonus> bonuses{Bonus{}};

    private:
        std::int32_t Amount(BonusType type) const;

        mutable std::shared_ptr<Vesk::Parameter> _permanentGoldMultiplier;
        std::optional<SubscriptionState> subscriptionInfo;
    };

    Inventory();
    ~Inventory() override;

    static Inventory* Instance();
    static bool BonusWithData(BonusType type);

    std::vector<Product>& Products() { return products; }
    const std::vector<Product>& Products() const { return products; }
    // The first product with exactly this id, or null.
    Product* Find(std::string_view productId);
    std::vector<std::string> IDs() const;

    // Authored.
    std::string idPrefix = "tornel.";
    std::vector<Product> products;

private:
    static inline Engine::Ref<Inventory> instance;
};

