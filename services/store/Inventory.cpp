#include "services/store/Inventory.h"

#include "economy/parameters/Parameter.h"
#include "foundation/logging/Logger.h"
#include "platform/assets/AssetValues.h"
#include "platform/assets/Resources.h"

[[maybe_unused]] static const bool inventoryEnumsDescribed = [] {
    using B = Inventory::BonusType;
    Engine::Enums::Register<B>({{"Gold", B::Gold},
                                {"Gem", B::Gem},
                                {"Powerup", B::Powerup},
                                {"Blade", B::Blade},
                                {"RemoveAds", B::RemoveAds},
                                {"PermanentGoldMultiplier", B::PermanentGoldMultiplier},
                                {"Subscription", B::Subscription},
                                {"TimeTravel", B::TimeTravel},
                                {"X50GoldDuration", B::X50GoldDuration},
                                {"X10GoldDuration", B::X10GoldDuration}});
    using P = Inventory::ProductType;
    Engine::Enums::Register<P>({{"Consumable", P::Consumable}, {"NonConsumable", P::NonConsumable}, {"Subscription", P::Subscription}});
    return true;
}();

ENGINE_REFLECT(Inventory::Bonus) {
    using R = Inventory::Bonus;
    Engine::SerializeField(reflect, "type", &R::type);
    Engine::SerializeField(reflect, "amount", &R::amount);
    Engine::SerializeField(reflect, "data", &R::data);
    reflect.Factory();
}

ENGINE_REFLECT(Inventory::Product) {
    using R = Inventory::Product;
    Engine::SerializeField(reflect, "id", &R::id);
    Engine::SerializeField(reflect, "worldIndex", &R::worldIndex);
    Engine::SerializeField(reflect, "description", &R::description);
    Engine::SerializeField(reflect, "productType", &R::productType);
    Engine::SerializeField(reflect, "price", &R::price);
    Engine::SerializeField(reflect, "bonuses", &R::bonuses);
    reflect.Factory();
}

ENGINE_REFLECT(Inventory) {
    using R = Inventory;
    reflect.Base<Engine::Asset>();
    Engine::SerializeField(reflect, "idPrefix", &R::idPrefix);
    Engine::SerializeField(reflect, "products", &R::products);
    reflect.Factory();
}

Inventory::Inventory() = default;
Inventory::~Inventory() = default;

Inventory* Inventory::Instance() {
    if (!instance) instance = Engine::Resources::Load<Inventory>("Inventory");
    return instance.Get();
}

bool Inventory::BonusWithData(BonusType type) {
    return type == BonusType::Powerup || type == BonusType::Blade || type == BonusType::Subscription;
}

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

std::int32_t Inventory::Product::Amount(BonusType type) const {
    const Bonus* b = BonusByType(type);
    return b ? b->amount : 0;
}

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

void Inventory::Product::UpdateSubscriptionInfo(std::optional<SubscriptionState> info) {
    const std::string subscribed = info ? AnswerText(info->subscribed) : "";
    const std::string trial = info ? AnswerText(info->freeTrial) : "";
    Logger::Log<Inventory::Product>("UpdateSubscriptionInfo: {0} Subscribed?: {1}, Trial?: {2}", id, subscribed, trial);
    subscriptionInfo = std::move(info);
    Changed.Invoke();
}
