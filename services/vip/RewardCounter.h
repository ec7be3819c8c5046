#pragma once
// Vesk::RewardCounter: one of the VIP subscription's reward clocks (daily or weekly), a plain
// serialised object inside the subscription handler.
//
// It keeps, in the universe file's settings storage, the reference time in server seconds
// (key + "-ts", default 0) and the rewards consumed (key + "-count", default 0); each is read
// once, cached and written on every change. A reward is new once the reference plus one interval
// has passed on the synced clock (Step), pending while some are left (the provider's limit).
// ConsumePendingReward pays one reward however many periods passed and moves the reference to
// the last period boundary not after now.
//
// An interval of 0 or less is an authoring fault: Wakeup logs it and such a counter never becomes
// due (nothing is divided by it).
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "economy/time/TimeSpanPicker.h"
#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Event.h"
#include "services/vip/IRewardProvider.h"

namespace Vesk {

class TimeController;

class RewardCounter {
public:
    std::string key;
    Engine::Ref<Engine::Asset> rewardProvider;
    TimeSpanPicker interval;
    TimeSpanPicker intervalDebug;

    Engine::Event<RewardCounter&> Changed;

    // The clock that server seconds are read from (the subscription handler sets it).
    void SetClock(const TimeController* controller) { clock = controller; }

    void Wakeup();
    void SetReferenceTimestamp(double ts, bool optional);
    void Step(float dt);
    bool ConsumePendingReward();
    void ResetNewReward() { hasNewReward = false; }
    std::vector<std::string> DebugTexts() const;

    IRewardProvider* Provider() const;
    const std::string& Key() const { return key; }
    double Interval() const { return interval.Seconds(); }
    bool IntervalValid() const { return Interval() > 0.0; }
    double LastRewardTs() const;
    std::int32_t RewardedCount() const;
    bool HasNewReward() const { return hasNewReward; }
    double TimeToNextReward() const;
    bool HasNonConsumedReward() const;
    bool HasPendingReward() const { return hasNewReward && HasNonConsumedReward(); }
    double NewRewardNotificationDuration() const;
    double ServerNow() const;

private:
    void SetLastRewardTs(double ts);
    void SetRewardedCount(std::int32_t count);

    const TimeController* clock = nullptr;
    bool hasNewReward = false;
    mutable std::optional<double> lastRewardTs;
    mutable std::optional<std::int32_t> rewardedCount;
};

}  // namespace Vesk
