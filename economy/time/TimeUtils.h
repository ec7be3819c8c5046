#pragma once
// TimeUtils: the device clock of the game rules, in ticks (100 ns) and seconds since 1970-01-01.
//
// Every rule that compares moments (power-up end times, last active time and offline income, the
// time-cheat check, advert intervals, offers, once-per-interval stamps) reads CurrentSeconds.
// It counts UTC seconds since 1970 (Unix time), not local wall-clock seconds: a daylight-saving
// change or a trip across time zones moves the local reading by hours without any time passing,
// which would look like a time cheat one way and give free offline income the other way. So
// CurrentTicks and CurrentTicksUtc are the same count.
//
// Conversions:
// - TicksToDateTime(ticks): Epoch plus ticks, taken as UTC and shown in the device's local time.
// - SecondsToDateTime(seconds): Epoch plus the seconds (rounded to the millisecond), no conversion.
// - DateTimeToTicks(dateTime): ticks since Epoch; a local value is converted to UTC first so that
//   it inverts TicksToDateTime and agrees with CurrentTicks.
// - SecondsToTicks truncates toward zero (NaN gives 0, values beyond the 64-bit range saturate).
// - DayOffset: the time of day in seconds; HourOffset and MinuteOffset are it modulo 3600 and 60.
// Texts:
// - FormatTimeSpan(seconds): "mm:ss" under one hour, else "hh:mm:ss" with the whole hours of the
//   span, days included: 3,725 s reads 01:02:05, 125 s 02:05, 90,061 s 25:01:01.
// - FormatTimeSpanExcludeSecond(seconds): "mm" + "min", or "hh" + "h:" + "mm" + "min".
// Thread-safe (reads only the engine's device clock).
#include <cstdint>
#include <string>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/TimeSpan.h"

class TimeUtils {
public:
    TimeUtils() = delete;

    static inline const Engine::DateTime Epoch{1970, 1, 1};
    static inline const Engine::DateTime EpochUtc{1970, 1, 1, Engine::DateTimeKind::Utc};

    static std::int64_t CurrentTicks();
    static double CurrentSeconds();
    static std::int64_t CurrentTicksUtc();
    static double CurrentSecondsUtc();

    static double TicksToSeconds(std::int64_t ticks);
    static std::int64_t SecondsToTicks(double seconds);
    static Engine::DateTime TicksToDateTime(std::int64_t ticks);
    static Engine::DateTime SecondsToDateTime(double seconds);
    static std::int64_t DateTimeToTicks(const Engine::DateTime& dateTime);

    static double TimespanSeconds(std::int64_t ticks, std::int64_t lastTicks);
    static double TimespanHours(std::int64_t ticks, std::int64_t lastTicks);

    static double DayOffset(const Engine::DateTime& dateTime);
    static double HourOffset(const Engine::DateTime& dateTime);
    static double MinuteOffset(const Engine::DateTime& dateTime);

    static std::string FormatTimeSpan(double seconds);
    static std::string FormatTimeSpanExcludeSecond(double seconds);
};
