#pragma once
// VIPConfig: the data asset of the VIP subscription's rewards, loaded on first use from the
// resources folder under "VIPConfig" and kept for the process.
//
// - dailyGems diamonds (50 by default) and dailyTimeTravelMinutes minutes of income (5) make each
//   daily reward; DailyIncome() is the current world's income for that many minutes, at least 100
//   (100 without a current world).
// - remindInterval is the window within which the subscription offer counts as already shown:
//   DailyRemindInterval() is its seconds (ticks / 10,000,000). Loading the asset installs it as
//   the preferences' reminder window.
// - styles are the weekly rewards in the order they are given; RewardCount() is their number.
//   Their clothes and hair lists join with the avatar's customisation; the icons are here now.
//   As the weekly reward counter's provider, RewardCount() limits the weekly rewards.
// - remindIntervalDebug and available are authored values no rule reads.
// Instance() is null when the content has no "VIPConfig". Main thread only.
#include <cstdint>
#include <vector>

#include "economy/secured/SecuredDouble.h"
#include "economy/time/TimeSpanPicker.h"
#include "platform/assets/Asset.h"
#include "platform/assets/MediaRef.h"
#include "platform/core/Ref.h"
#include "services/vip/IRewardProvider.h"

class VIPConfig : public Engine::Asset, public Vesk::IRewardProvider {
public:
    struct Style {
        Engine::MediaRef iconMan;
        Engine::MediaRef iconWoman;
    };

    VIPConfig();

    static VIPConfig* Instance();

    std::int32_t dailyGems = 50;
    std::int32_t dailyTimeTravelMinutes = 5;
    Vesk::TimeSpanPicker remindInterval;
    Vesk::TimeSpanPicker remindIntervalDebug;
    bool available = false;
    std::vector<Style> styles;

    std::int32_t DailyGems() const { return dailyGems; }
    std::int32_t DailyTimeTravelMinutes() const { return dailyTimeTravelMinutes; }
    double DailyRemindInterval() const { return remindInterval.Seconds(); }
    bool Available() const { return available; }
    Vesk::SecuredDouble DailyIncome() const;
    std::int32_t RewardCount() const override { return static_cast<std::int32_t>(styles.size()); }

private:
    static inline Engine::Ref<VIPConfig> instance;
};
