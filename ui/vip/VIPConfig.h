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
//   Each style lists the clothes and hair styles it gives (both worlds' items); CurrentIcon() and
//   Contains(item) answer the shop's VIP cells. NextStyleToReceive() reads the weekly counter of
//   `subscriptionHandler`. As that counter's provider, RewardCount() limits the weekly rewards.
// - remindIntervalDebug and available are authored values no rule reads.
// Instance() is null when the content has no "VIPConfig". Main thread only.
#include <cstdint>
#include <vector>

#include "economy/secured/SecuredDouble.h"
#include "economy/time/TimeSpanPicker.h"
#include "platform/assets/Asset.h"
#include "platform/assets/MediaRef.h"
#include "platform/core/Ref.h"
// The customisation items hold their world by a handle, which needs the whole world type.
#include "economy/world/World.h"
#include "presentation/custom/Customization.h"
#include "services/vip/IRewardProvider.h"
#include "services/vip/SubscriptionHandler.h"

class VIPConfig : public Engine::Asset, public Vesk::IRewardProvider {
public:
    struct Style {
        Engine::MediaRef iconMan;
        Engine::MediaRef iconWoman;
        std::vector<Engine::Ref<CustomClothes>> clothes;
        std::vector<Engine::Ref<CustomHair>> hairs;

        // The woman's icon in the woman world, else (also without a current world) the man's.
        const Engine::MediaRef& CurrentIcon() const;
        bool Contains(const Customization* item) const;
    };

    VIPConfig();

    static VIPConfig* Instance();

    Engine::Ref<Vesk::SubscriptionHandler> subscriptionHandler;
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
    // The style the next weekly reward gives: the one at the weekly counter's rewarded count,
    // the last one once all were given; none without styles (then no weekly reward shows).
    const Style* NextStyleToReceive() const;

private:
    static inline Engine::Ref<VIPConfig> instance;
};
