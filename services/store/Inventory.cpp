/*
 * Holds the shop's catalogue as one shared asset and answers questions about its products:
 * bonuses, store ids, price tier, localised texts and subscription state. Authored fields come
 * from the asset, while internalProduct and subscriptionInfo carry what is learned at run time.
 * The price and text getters prefer the store's metadata and fall back to authored values until it
 * is there. Lookups return pointers into the asset's own vectors, so they hold only while those
 * vectors are unchanged.
 */
#include "services/store/Inventory.h"

#include <cmath>

#include "economy/parameters/Parameter.h"
#include "economy/parameters/Parameters.h"
#include "economy/secured/SecuredDouble.h"
#include "economy/world/World.h"
#include "foundation/logging/Logger.h"
#include "platform/assets/AssetValues.h"
#include "platform/assets/Resources.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "platform/sdk/PurchasingPlatform.h"
#include "services/store/Store.h"
#include "services/vip/SubscriptionHandler.h"

ENGINE_REFLECT(Inventory::Bonus) {
    ENGINE_SERIALIZE_FIELD(type);
    ENGINE_SERIALIZE_FIELD(amount);
    ENGINE_SERIALIZE_FIELD(data);
    reflect.Factory();
}

ENGINE_REFLECT(Inventory::SubscriptionPeriod) {
    ENGINE_SERIALIZE_FIELD(freeTrial);
    ENGINE_SERIALIZE_FIELD(freeTrialUnit);
    ENGINE_SERIALIZE_FIELD(period);
    ENGINE_SERIALIZE_FIELD(periodUnit);
    reflect.Factory();
}

ENGINE_REFLECT(Inventory::StoreIdOverride) {
    ENGINE_SERIALIZE_FIELD(store);
    ENGINE_SERIALIZE_FIELD(id);
    reflect.Factory();
}

ENGINE_REFLECT(Inventory::SubscriptionEditorSetting) {
    ENGINE_SERIALIZE_FIELD(productId);
    ENGINE_SERIALIZE_FIELD(subscribed);
    ENGINE_SERIALIZE_FIELD(trial);
    reflect.Factory();
}

ENGINE_REFLECT(Inventory::Product) {
    ENGINE_SERIALIZE_FIELD(id);
    ENGINE_SERIALIZE_FIELD(worldIndex);
    ENGINE_SERIALIZE_FIELD(description);
    ENGINE_SERIALIZE_FIELD(productType);
    ENGINE_SERIALIZE_FIELD(subscriptionPeriod);
    ENGINE_SERIALIZE_FIELD(price);
    ENGINE_SERIALIZE_FIELD(storeIdOverrides);
    ENGINE_SERIALIZE_FIELD(bonuses);
    // What the shop's views bind, by these names.
    ENGINE_PROPERTY(ID);
    ENGINE_PROPERTY(WorldIndex);
    ENGINE_PROPERTY(Type);
    ENGINE_PROPERTY(Price);
    ENGINE_PROPERTY(AppStoreID);
    ENGINE_PROPERTY(GooglePlayID);
    ENGINE_PROPERTY(PriceTier);
    ENGINE_PROPERTY(LocalizedPrice);
    ENGINE_PROPERTY(LocalizedPriceString);
    ENGINE_PROPERTY(LocalizedDescription);
    ENGINE_PROPERTY(TransactionId);
    ENGINE_PROPERTY(Subscribed);
    ENGINE_PROPERTY(FreeTrial);
    ENGINE_PROPERTY(ExpireDate);
    ENGINE_PROPERTY(HasBought);
    ENGINE_PROPERTY(GoldBonus);
    ENGINE_PROPERTY(GemBonus);
    ENGINE_PROPERTY(PowerUpBonusCount);
    ENGINE_PROPERTY(BladeBonusCount);
    ENGINE_PROPERTY(TimeTravelDuration);
    ENGINE_PROPERTY(TimeTravelDurationHours);
    ENGINE_PROPERTY(X50GoldDuration);
    ENGINE_PROPERTY(X10GoldDuration);
    ENGINE_PROPERTY(X10GoldDurationMinutes);
    ENGINE_PROPERTY(InterstitialFree);
    ENGINE_PROPERTY(TempTimeTravelGold);
    ENGINE_PROPERTY(TempTimeTravelGoldStr);
    reflect.Factory();
}

ENGINE_REFLECT(Inventory) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(idPrefix);
    ENGINE_SERIALIZE_FIELD(subscriptionHandler);
    ENGINE_SERIALIZE_FIELD(products);
    ENGINE_SERIALIZE_FIELD(subscriptionEditorSettings);
    reflect.Factory();
}

const std::vector<float> Inventory::PriceTiers = [] {
    std::vector<float> tiers;
    for (int dollars = 1; dollars <= 50; ++dollars) tiers.push_back(static_cast<float>(dollars) - 0.01f);
    for (int dollars = 55; dollars <= 100; dollars += 5) tiers.push_back(static_cast<float>(dollars) - 0.01f);
    for (int dollars : {110, 120, 125, 130, 140, 150, 160, 170, 175, 180, 190, 200, 210, 220, 230, 240, 250}) {
        tiers.push_back(static_cast<float>(dollars) - 0.01f);
    }
    for (int dollars = 300; dollars <= 500; dollars += 50) tiers.push_back(static_cast<float>(dollars) - 0.01f);
    for (int dollars = 600; dollars <= 1000; dollars += 100) tiers.push_back(static_cast<float>(dollars) - 0.01f);
    return tiers;
}();

// Months and years have fixed lengths, so this is not calendar arithmetic: 2 weeks give 14 days, 3
// months 90, and 12 months 360 where 1 year gives 365. The final return covers values outside the
// enum.
std::int32_t Inventory::SubscriptionPeriod::Days(std::int32_t amount, PeriodUnit unit) {
    switch (unit) {
        case PeriodUnit::Day: return amount;
        case PeriodUnit::Week: return amount * 7;
        case PeriodUnit::Month: return amount * 30;
        case PeriodUnit::Year: return amount * 365;
        case PeriodUnit::NotAvailable: return 0;
    }
    return 0;
}

// Null both when no handler is assigned and when the assigned asset is of another type.
Vesk::SubscriptionHandler* Inventory::SubscriptionHandler() const {
    return dynamic_cast<Vesk::SubscriptionHandler*>(subscriptionHandler.Get());
}

const Inventory::SubscriptionEditorSetting* Inventory::FindSubscriptionEditorSetting(std::string_view productId) const {
    for (const SubscriptionEditorSetting& setting : subscriptionEditorSettings) {
        if (setting.productId == productId) return &setting;
    }
    return nullptr;
}

Inventory::Inventory() = default;
Inventory::~Inventory() = default;

Inventory* Inventory::Instance() {
    // Loaded on first use and then shared. If the load yields nothing, the reference stays empty
    // and the next call tries again, so the result can be null.
    if (!instance) instance = Engine::Resources::Load<Inventory>("Inventory");
    return instance.Get();
}

// Unlike Instance, this does not start a load.
Inventory* Inventory::Loaded() { return instance.Get(); }

// The types are listed by hand, so a new bonus type answers false until it is added here.
bool Inventory::BonusWithData(BonusType type) {
    return type == BonusType::Powerup || type == BonusType::Blade || type == BonusType::Subscription;
}

// Ids must match exactly, including case. With duplicate ids the first product wins and the later
// one cannot be found by id.
Inventory::Product* Inventory::Find(std::string_view productId) {
    for (Product& p : products) {
        if (p.id == productId) return &p;
    }
    return nullptr;
}

std::vector<std::string> Inventory::IDs() const {
    std::vector<std::string> ids;
    ids.reserve(products.size());
    for (const Product& p : products) ids.push_back(p.id);
    return ids;
}

const Inventory::Bonus* Inventory::Product::BonusByType(BonusType type) const {
    for (const Bonus& b : bonuses) {
        if (b.type == type) return &b;
    }
    return nullptr;
}

std::vector<const Inventory::Bonus*> Inventory::Product::BonusesByType(BonusType type) const {
    std::vector<const Bonus*> found;
    for (const Bonus& b : bonuses) {
        if (b.type == type) found.push_back(&b);
    }
    return found;
}

// No value means there is no entry for that store; an entry that exists is returned even if its id
// is empty. EnsureStoreIds relies on this difference.
std::optional<std::string> Inventory::Product::StoreId(std::string_view store) const {
    for (const StoreIdOverride& entry : storeIdOverrides) {
        if (entry.store == store) return entry.id;
    }
    return std::nullopt;
}

// Adds an entry with an empty id only where a store has none, so existing ids are kept and a
// second call adds nothing.
void Inventory::Product::EnsureStoreIds() {
    for (const char* store : {"AppleAppStore", "GooglePlay"}) {
        if (!StoreId(store)) storeIdOverrides.push_back({store, std::string()});
    }
}

// Takes the first tier less than 0.5 away, so an authored 4.99 and a rounded 5 both give tier 5. A
// price between the wider steps, such as 52 (2.01 above 49.99 and 2.99 below 54.99), gives 0,
// meaning no tier.
std::int32_t Inventory::Product::PriceTier() const {
    for (std::size_t i = 0; i < PriceTiers.size(); ++i) {
        if (std::fabs(PriceTiers[i] - price) < 0.5f) return static_cast<std::int32_t>(i) + 1;
    }
    return 0;
}

const Engine::Sdk::ProductMetadata* Inventory::Product::Metadata() const {
    return internalProduct ? &internalProduct->metadata : nullptr;
}

float Inventory::Product::LocalizedPrice() const {
    const Engine::Sdk::ProductMetadata* data = Metadata();
    return data ? static_cast<float>(data->localizedPrice) : price;
}

std::string Inventory::Product::LocalizedPriceString() const {
    const Engine::Sdk::ProductMetadata* data = Metadata();
    if (data) return data->localizedPriceString;
    // The fallback puts a dollar sign before the authored price, whatever the player's currency.
    return "$" + Engine::Format("{0}", price);
}

std::string Inventory::Product::LocalizedDescription() const {
    const Engine::Sdk::ProductMetadata* data = Metadata();
    return data ? data->localizedDescription : description;
}

std::optional<std::string> Inventory::Product::TransactionId() const {
    return internalProduct ? internalProduct->transactionID : std::nullopt;
}

bool Inventory::Product::HasBought() const { return Store::GetBoughtCount(id) > 0; }

// Worked out again at each call from the product's time travel duration, so two reads can differ.
Vesk::SecuredDouble Inventory::Product::TempTimeTravelGold() const {
    return Vesk::World::CurrentTimeTravelGold(static_cast<double>(TimeTravelDuration()));
}

std::string Inventory::Product::TempTimeTravelGoldStr() const { return TempTimeTravelGold().ToString(); }

// Writes a line only when the info is missing; with info present it logs nothing.
void Inventory::Product::LogSubscriptionInfo() const {
    if (!subscriptionInfo) Logger::Log<Inventory::Product>(id + ": No SubscriptionInfo");
}

// Counts only the first bonus of the type: amounts of 100 and 50 give 100. A 0 can mean either no
// such bonus or one with amount 0.
std::int32_t Inventory::Product::Amount(BonusType type) const {
    const Bonus* b = BonusByType(type);
    return b ? b->amount : 0;
}

// Built once and cached, so callers share one Parameter object; a later change to the bonus amount
// does not reach it. A missing bonus is not cached, so the search is repeated at the next call.
std::shared_ptr<Vesk::Parameter> Inventory::Product::PermanentGoldMultiplier() const {
    if (_permanentGoldMultiplier) return _permanentGoldMultiplier;
    const Bonus* b = BonusByType(BonusType::PermanentGoldMultiplier);
    if (!b) return nullptr;
    _permanentGoldMultiplier =
        std::make_shared<Vesk::Parameter>(id + " PermanentGoldMultiplier", Vesk::SecuredDouble(static_cast<double>(b->amount)));
    return _permanentGoldMultiplier;
}

namespace {
const char* AnswerText(Inventory::Answer a) {
    switch (a) {
        case Inventory::Answer::True: return "True";
        case Inventory::Answer::False: return "False";
        case Inventory::Answer::Unsupported: return "Unsupported";
    }
    return "";
}
}  // namespace

// Passing no value clears the stored state and logs both answers as empty texts. Changed is raised
// at each call, even when the new state equals the old one.
void Inventory::Product::UpdateSubscriptionInfo(std::optional<SubscriptionState> info) {
    const std::string subscribed = info ? AnswerText(info->subscribed) : "";
    const std::string trial = info ? AnswerText(info->freeTrial) : "";
    Logger::Log<Inventory::Product>("UpdateSubscriptionInfo: {0} Subscribed?: {1}, Trial?: {2}", id, subscribed, trial);
    // The texts above are taken before this move empties info, and Changed comes after it so that
    // listeners read the new state.
    subscriptionInfo = std::move(info);
    Changed.Invoke();
}
