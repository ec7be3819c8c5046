/*
 * Loads the VIP reward asset on demand and works out what a subscriber gets: a day's income from
 * the current world and the next weekly style. Instance() is the way in, and its successful load
 * also hands the reminder interval to the settings. The world is looked up on each call, so income
 * and icons follow a change of the current world.
 */
#include "ui/vip/VIPConfig.h"

#include <algorithm>

#include "economy/settings/Settings.h"
#include "economy/world/World.h"
#include "platform/assets/AssetValues.h"
#include "platform/assets/Resources.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(VIPConfig::Style) {
    ENGINE_SERIALIZE_FIELD(iconMan);
    ENGINE_SERIALIZE_FIELD(iconWoman);
    ENGINE_SERIALIZE_FIELD(clothes);
    ENGINE_SERIALIZE_FIELD(hairs);
}

ENGINE_REFLECT(VIPConfig) {
    reflect.Base<Engine::Asset>();
    reflect.Implements<Vesk::IRewardProvider>();
    ENGINE_SERIALIZE_FIELD(subscriptionHandler);
    ENGINE_SERIALIZE_FIELD(dailyGems);
    ENGINE_SERIALIZE_FIELD(dailyTimeTravelMinutes);
    ENGINE_SERIALIZE_FIELD(remindInterval);
    ENGINE_SERIALIZE_FIELD(remindIntervalDebug);
    ENGINE_SERIALIZE_FIELD(available);
    ENGINE_SERIALIZE_FIELD(styles);
    ENGINE_PROPERTY(DailyGems);
    ENGINE_PROPERTY(DailyTimeTravelMinutes);
    ENGINE_PROPERTY(DailyIncome);
    reflect.Factory();
}

VIPConfig::VIPConfig() = default;

VIPConfig* VIPConfig::Instance() {
    // A load that finds nothing leaves instance empty, so the next call tries again.
    if (!instance) {
        instance = Engine::Resources::Load<VIPConfig>("VIPConfig");
        if (VIPConfig* loaded = instance.Get()) {
            Engine::Ref<VIPConfig> config(loaded);
            // The interval is read when the settings ask for it, not now; if the asset is gone by
            // then the answer is 0.
            Vesk::Settings::SetVipRemindIntervalSource([config] { return config ? config->DailyRemindInterval() : 0.0; });
        }
    }
    return instance.Get();
}

Vesk::SecuredDouble VIPConfig::DailyIncome() const {
    const Vesk::SecuredDouble least(100.0);
    const Vesk::World* world = Vesk::World::Current();
    if (!world) return least;
    // The period is passed in seconds, so 5 minutes become 300. An income of 40 is then raised to
    // 100, while 250 stays 250.
    const Vesk::SecuredDouble income = world->IncomeForPeriod(dailyTimeTravelMinutes * 60.0);
    return income < least ? least : income;
}

const Engine::MediaRef& VIPConfig::Style::CurrentIcon() const {
    const Vesk::World* world = Vesk::World::Current();
    return world && !world->IsMan() ? iconWoman : iconMan;
}

bool VIPConfig::Style::Contains(const Customization* item) const {
    if (!item) return false;
    for (const Engine::Ref<CustomClothes>& entry : clothes) {
        if (entry.Get() == item) return true;
    }
    for (const Engine::Ref<CustomHair>& entry : hairs) {
        if (entry.Get() == item) return true;
    }
    return false;
}

const VIPConfig::Style* VIPConfig::NextStyleToReceive() const {
    if (styles.empty()) return nullptr;
    std::int32_t given = 0;
    if (Vesk::SubscriptionHandler* handler = subscriptionHandler.Get()) given = handler->WeeklyCounter().RewardedCount();
    // Relies on the empty check above, since without styles this would be -1 and the clamp's
    // bounds would cross. With 4 styles, a count of 2 picks index 2 and a count of 6 is held at
    // index 3.
    const auto last = static_cast<std::int32_t>(styles.size()) - 1;
    return &styles[static_cast<std::size_t>(std::clamp(given, 0, last))];
}
