/*
 * Decides when a periodic reward falls due and records its consumption. Step compares the stored
 * reference time plus the interval with the server clock and raises Changed when the answer flips;
 * ConsumePendingReward then counts the reward and moves the reference on. Both values are cached
 * over the settings storage, and Wakeup drops the caches so that the next read goes to storage.
 */
#include "services/vip/RewardCounter.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "economy/settings/Settings.h"
#include "economy/storage/CommonDataStorageExtension.h"
#include "economy/time/TimeController.h"
#include "foundation/logging/Logger.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(Vesk::RewardCounter) {
    ENGINE_SERIALIZE_FIELD(key);
    ENGINE_SERIALIZE_FIELD(rewardProvider);
    ENGINE_SERIALIZE_FIELD(interval);
    ENGINE_SERIALIZE_FIELD(intervalDebug);
    reflect.Factory();
}

namespace Vesk {

namespace {
// Without a clock of its own a counter reads the process-wide one.
const TimeController& ClockOr(const TimeController* clock) { return clock ? *clock : TimeController::Instance(); }
}  // namespace

void RewardCounter::Wakeup() {
    hasNewReward = false;
    lastRewardTs.reset();
    rewardedCount.reset();
    if (!IntervalValid()) {
        Logger::Error<RewardCounter>("{0}: interval {1} s is not above 0; this reward never becomes due", key, Interval());
    }
}

// The reference is typed as a plain asset, so the interface is found by a cast at run time. An
// empty reference or an asset without the interface gives null, and then no reward counts as left.
IRewardProvider* RewardCounter::Provider() const { return dynamic_cast<IRewardProvider*>(rewardProvider.Get()); }

double RewardCounter::ServerNow() const { return ClockOr(clock).CurrentServerSeconds(); }

double RewardCounter::LastRewardTs() const {
    if (!lastRewardTs) lastRewardTs = CommonDataStorageExtension::GetDouble(Settings::UniversalSettings(), key + "-ts", 0.0);
    return *lastRewardTs;
}

void RewardCounter::SetLastRewardTs(double ts) {
    lastRewardTs = ts;
    CommonDataStorageExtension::SetDouble(Settings::UniversalSettings(), key + "-ts", ts);
}

std::int32_t RewardCounter::RewardedCount() const {
    if (!rewardedCount) rewardedCount = CommonDataStorageExtension::GetInt(Settings::UniversalSettings(), key + "-count", 0);
    return *rewardedCount;
}

void RewardCounter::SetRewardedCount(std::int32_t count) {
    rewardedCount = count;
    CommonDataStorageExtension::SetInt(Settings::UniversalSettings(), key + "-count", count);
}

// Goes below 0 once overdue. With reference 1000 and interval 100 it is 0 at 1100, which Step does
// not yet take as due, and -1 at 1101.
double RewardCounter::TimeToNextReward() const { return LastRewardTs() + Interval() - ServerNow(); }

bool RewardCounter::HasNonConsumedReward() const {
    const IRewardProvider* provider = Provider();
    return provider && RewardedCount() < provider->RewardCount();
}

// Gives -1 when there is nothing to announce: a reward is already new or none is left.
double RewardCounter::NewRewardNotificationDuration() const {
    if (hasNewReward || !HasNonConsumedReward()) return -1.0;
    return TimeToNextReward();
}

void RewardCounter::SetReferenceTimestamp(double ts, bool optional) {
    // A stored time below 1 counts as never set, which covers the default of 0. An optional update
    // thus keeps an existing schedule.
    if (optional && LastRewardTs() >= 1.0) return;
    Logger::Log("Vesk.SubscriptionHandler", key + ": Update ref ts");
    SetLastRewardTs(ts);
}

// The elapsed time is ignored because the clock decides, so skipped steps lose nothing. The limit
// is not checked here: the flag can be set with no reward left, and HasPendingReward combines the
// two.
void RewardCounter::Step(float /*dt*/) {
    const bool due = IntervalValid() && TimeToNextReward() < 0.0;
    if (due == hasNewReward) return;
    hasNewReward = due;
    Changed.Invoke(*this);
}

bool RewardCounter::ConsumePendingReward() {
    if (!HasPendingReward()) {
        Logger::Error<RewardCounter>(key + ": No pending reward");
        return false;
    }
    const IRewardProvider* provider = Provider();
    Logger::Log<RewardCounter>("{0}: Consuming reward {1}/{2}", key, RewardedCount() + 1, provider ? provider->RewardCount() : 0);
    // Cleared before Changed is raised, so listeners no longer see this reward as pending.
    hasNewReward = false;
    SetRewardedCount(RewardedCount() + 1);
    // Whole periods keep the schedule on its old grid: reference 1000, interval 100 and now 1350
    // give 3 periods, a reference of 1300 and the next reward at 1400. The minimum of 1 moves the
    // reference on even if the clock has stepped back since Step. The interval is above 0 here,
    // since Step sets the flag only then.
    const double periods = std::max(1.0, std::trunc((ServerNow() - LastRewardTs()) / Interval()));
    SetLastRewardTs(LastRewardTs() + periods * Interval());
    Changed.Invoke(*this);
    return true;
}

std::vector<std::string> RewardCounter::DebugTexts() const {
    const TimeController& c = ClockOr(clock);
    std::string upper = key;
    // The character is taken as unsigned because toupper is undefined for negative values.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    const IRewardProvider* provider = Provider();
    const double next = LastRewardTs() + Interval();
    return {upper,
            Engine::Format("Consumed:    {0}/{1}", RewardedCount(), provider ? provider->RewardCount() : 0),
            Engine::Format("Has Pending: {0}", HasPendingReward()),
            Engine::Format("Has More:    {0}", HasNonConsumedReward()),
            Engine::Format("Interval:    {0}", Interval()),
            Engine::Format("Last Reward: {0} [{1}]", c.GetLocalTime(LastRewardTs()).ToString(),
                           c.GetServerTimeFromServerSeconds(LastRewardTs()).ToString()),
            Engine::Format("Counter:     {0}", TimeToNextReward()),
            Engine::Format("Next Reward: {0} [{1}]", c.GetLocalTime(next).ToString(),
                           c.GetServerTimeFromServerSeconds(next).ToString())};
}

}  // namespace Vesk
