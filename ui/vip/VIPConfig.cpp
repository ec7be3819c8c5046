#include "ui/vip/VIPConfig.h"

#include "economy/settings/Settings.h"
#include "economy/world/World.h"
#include "platform/assets/AssetValues.h"
#include "platform/assets/Resources.h"

ENGINE_REFLECT(VIPConfig::Style) {
    Engine::SerializeField(reflect, "iconMan", &VIPConfig::Style::iconMan);
    Engine::SerializeField(reflect, "iconWoman", &VIPConfig::Style::iconWoman);
}

ENGINE_REFLECT(VIPConfig) {
    reflect.Base<Engine::Asset>();
    reflect.Implements<Vesk::IRewardProvider>();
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
