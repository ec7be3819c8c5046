/*
 * Derives tick and second counts from the device's UTC clock and turns such counts into dates,
 * spans and display text. The clock is read in one place, CurrentTicksUtc, and the other
 * current-time readings go through it. Both formatters pass their seconds through SecondsToTicks,
 * so its handling of NaN and huge values covers them too.
 */
#include "economy/time/TimeUtils.h"

#include <cmath>
#include <limits>

#include "platform/runtime/DeviceClock.h"
#include "platform/runtime/Format.h"

std::int64_t TimeUtils::CurrentTicks() { return CurrentTicksUtc(); }

double TimeUtils::CurrentSeconds() { return TicksToSeconds(CurrentTicks()); }

std::int64_t TimeUtils::CurrentTicksUtc() { return Engine::DeviceClock::UtcNow().Ticks() - EpochUtc.Ticks(); }

double TimeUtils::CurrentSecondsUtc() { return TicksToSeconds(CurrentTicksUtc()); }

double TimeUtils::TicksToSeconds(std::int64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(Engine::TimeSpan::TicksPerSecond);
}

std::int64_t TimeUtils::SecondsToTicks(double seconds) {
    // A corrupted saved time must not turn into undefined behaviour in the conversion.
    if (std::isnan(seconds)) return 0;
    // The fraction of a tick is dropped before the range checks: 1.5 s gives 15,000,000 ticks.
    double ticks = std::trunc(seconds * static_cast<double>(Engine::TimeSpan::TicksPerSecond));
    constexpr double limit = 9.2233720368547758e18;  // 2^63
    // The largest 64-bit integer has no exact double, so 2^63 itself must already saturate; -2^63
    // is exact and may still be cast, hence the strict comparison below.
    if (ticks >= limit) return std::numeric_limits<std::int64_t>::max();
    if (ticks < -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(ticks);
}

Engine::DateTime TimeUtils::TicksToDateTime(std::int64_t ticks) {
    return Engine::DateTime(Epoch.Ticks() + ticks, Engine::DateTimeKind::Utc).ToLocalTime();
}

Engine::DateTime TimeUtils::SecondsToDateTime(double seconds) { return Epoch.AddSeconds(seconds); }

std::int64_t TimeUtils::DateTimeToTicks(const Engine::DateTime& dateTime) {
    // A date of any kind but local is counted as it stands.
    Engine::DateTime value = dateTime.Kind() == Engine::DateTimeKind::Local ? dateTime.ToUniversalTime() : dateTime;
    return value.Ticks() - Epoch.Ticks();
}

double TimeUtils::TimespanSeconds(std::int64_t ticks, std::int64_t lastTicks) {
    // Negative when ticks lies before lastTicks.
    return Engine::TimeSpan(ticks - lastTicks).TotalSeconds();
}

double TimeUtils::TimespanHours(std::int64_t ticks, std::int64_t lastTicks) {
    return Engine::TimeSpan(ticks - lastTicks).TotalHours();
}

double TimeUtils::DayOffset(const Engine::DateTime& dateTime) { return dateTime.TimeOfDay().TotalSeconds(); }

// For 01:02:05 the day offset is 3,725 s, which leaves 125 here and 5 in MinuteOffset.
double TimeUtils::HourOffset(const Engine::DateTime& dateTime) { return std::fmod(DayOffset(dateTime), 3600.0); }

double TimeUtils::MinuteOffset(const Engine::DateTime& dateTime) { return std::fmod(DayOffset(dateTime), 60.0); }

namespace {
// Whole hours of the span, days included: a power-up of 30 hours or a wheel refill a day away must
// not read as a few hours or as "00:00".
std::int64_t WholeHours(const Engine::TimeSpan& span) { return span.Ticks() / Engine::TimeSpan::TicksPerHour; }
}  // namespace

std::string TimeUtils::FormatTimeSpan(double seconds) {
    Engine::TimeSpan span(SecondsToTicks(seconds));
    const std::int64_t hours = WholeHours(span);
    // 3,599 s still has zero whole hours and reads 59:59; 3,600 s reads 01:00:00.
    if (hours <= 0) return Engine::Format("{0:00}:{1:00}", span.Minutes(), span.Seconds());
    return Engine::Format("{0:00}:{1:00}:{2:00}", hours, span.Minutes(), span.Seconds());
}

std::string TimeUtils::FormatTimeSpanExcludeSecond(double seconds) {
    Engine::TimeSpan span(SecondsToTicks(seconds));
    const std::int64_t hours = WholeHours(span);
    // Seconds are dropped, not rounded: 119 s reads 01min, and 5,400 s reads 01h:30min.
    if (hours <= 0) return Engine::Format("{0:00}min", span.Minutes());
    return Engine::Format("{0:00}h:{1:00}min", hours, span.Minutes());
}
