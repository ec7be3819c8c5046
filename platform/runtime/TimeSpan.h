#pragma once
// A signed time interval counted in ticks of 100 nanoseconds (10,000,000 ticks per second).
//
// Construction from a floating-point amount (FromDays, FromHours, FromMinutes, FromSeconds,
// FromMilliseconds) rounds to the nearest whole millisecond, halves away from zero, because the
// game's rules were tuned on a runtime whose span conversion worked that way (a saved duration of
// 0.0004 s reads as zero). Use FromTicks for exact values. A NaN amount throws
// std::invalid_argument; a result outside MinValue..MaxValue throws std::out_of_range, as does any
// arithmetic that overflows (including negating MinValue).
//
// Components (Days, Hours 0..23, Minutes 0..59, Seconds 0..59, Milliseconds 0..999) are truncated
// and carry the span's sign: -90 s has Minutes -1 and Seconds -30. Totals are ticks divided by the
// ticks of the unit, as doubles (so 15,000,000 ticks is exactly 1.5 seconds).
//
// Text (ToString(format)), invariant culture:
//   ""  "c" "t" "T"  constant form "[-][d.]hh:mm:ss[.fffffff]" (fraction only when non-zero)
//   "g"              short form "[-][d:]h:mm:ss[.FFFFFFF]" (trailing fraction zeros dropped)
//   "G"              long form "[-]d:hh:mm:ss.fffffff"
//   custom           d..dddddddd (days, at least that many digits), h hh, m mm, s ss,
//                    f..fffffff (fraction truncated to n digits), F..FFFFFFF (the same without
//                    trailing zeros, nothing when zero), '...' or "..." literal text, \c one
//                    literal character, %x a single specifier as a whole format ("%h").
//                    Custom forms print magnitudes only: a negative span needs a literal "\-".
//                    Any other character must be quoted or escaped, and a single character that
//                    is not a standard form is not a custom one either (write "%h").
// A bad format never throws: the formatter calls ToString for "{0:hh\\:mm}" items and must not
// fail on authored text, so the format text itself is returned unchanged.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 600'000'000;
    static constexpr std::int64_t TicksPerHour = 36'000'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    // Whole units; the total must fit, otherwise std::out_of_range.
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }

    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);

    constexpr std::int64_t Ticks() const { return ticks_; }

    int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    int Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }

    double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    // The magnitude; MinValue has none that fits and throws std::out_of_range.
    TimeSpan Duration() const;
    TimeSpan Negate() const;

    TimeSpan operator-() const { return Negate(); }
    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

    friend constexpr bool operator==(TimeSpan a, TimeSpan b) = default;
    friend constexpr auto operator<=>(TimeSpan a, TimeSpan b) = default;

    std::string ToString(std::string_view format = "") const;

private:
    std::int64_t ticks_ = 0;
};

}  // namespace Engine
