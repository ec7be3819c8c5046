#include "ui/vip/VIPConfig.h"

#include <algorithm>

#include "economy/settings/Settings.h"
#include "economy/world/World.h"
#include "platform/assets/AssetValues.h"
#include "platform/assets/Resources.h"

ENGINE_REFLECT(VIPConfig::Style) {
    Engine::SerializeField(reflect, "iconMan", &VIPConfig::Style::iconMan);
    Engine::SerializeField(reflect, "iconWoman", &VIPConfig::Style::iconWoman);
    Engine::SerializeField(reflect, "clothes", &VIPConfig::Style::clothes);
    Engine::SerializeField(reflect, "hairs", &VIPConfig::Style::hairs);
}

ENGINE_REFLECT(VIPConfig) {
    reflect.Base<Engine::Asset>();
    reflect.Implements<Vesk::IRewardProvider>();
    Engine::SerializeField(reflect, "subscriptionHandler", &VIPConfig::subscriptionHandler);
    Engine::SerializeField(reflect, "dailyGems", &VIPConfig::dailyGems);
    Engine::SerializeField(reflect, "dailyTimeTravelMinutes", &VIPConfig::dailyTimeTravelMinutes);
    Engine::SerializeField(reflect, "remindInterval", &VIPConfig::remindInterval);
    Engine::SerializeField(reflect, "remindIntervalDebug", &VIPConfig::remindIntervalDebug);
    Engine::SerializeField(reflect, "available", &VIPConfig::available);
    Engine::SerializeField(reflect, "styles", &VIPConfig::styles);
    reflect.Property("DailyGems", &VIPConfig::DailyGems);
    reflect.Property("DailyTimeTravelMinutes", &VIPConfig::DailyTimeTravelMinutes);
    reflect.Property("DailyIncome", &VIPConfig::DailyIncome);
    reflect.Factory();
}

VIPConfig::VIPConfig() = default;

VIPConfig* VIPConfig::Instance() {
    if (!instance) {
        instance = Engine::Resources::Load<VIPConfig>("VIPConfig");
        if (VIPConfig* loaded = instance.Get()) {
            Engine::Ref<VIPConfig> config(loaded);
            Vesk::Settings::SetVipRemindIntervalSource([config] { return config ? config->DailyRemindInterval() : 0.0; });
        }
    }
    return instance.Get();
}

Vesk::SecuredDouble VIPConfig::DailyIncome() const {
    const Vesk::SecuredDouble least(100.0);
    const Vesk::World* world = Vesk::World::Current();
    if (!world) return least;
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
    const auto last = static_cast<std::int32_t>(styles.size()) - 1;
    return &styles[static_cast<std::size_t>(std::clamp(given, 0, last))];
}
