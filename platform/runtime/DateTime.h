#pragma once
// A calendar date and time of day: ticks of 100 ns since 0001-01-01 00:00:00 in the proleptic
// Gregorian calendar, up to 9999-12-31 23:59:59.9999999, with a kind telling whether the value is
// UTC, the device's local time, or unspecified.
//
// Contract:
// - Every operation whose result falls outside MinValue..MaxValue, and every constructor given an
//   impossible date or time, throws std::out_of_range. A NaN amount throws std::invalid_argument.
// - AddMilliseconds/AddSeconds/AddMinutes/AddHours/AddDays round the amount to the nearest whole
//   millisecond (halves away from zero) before adding, as the game's original runtime did;
//   AddTicks and Add(TimeSpan) are exact. AddMonths keeps the time of day and clamps the day to
//   the target month's length (Jan 31 + 1 month = Feb 28 or 29); AddYears is AddMonths(12 * n).
//   All of them keep the kind.
// - Equality, ordering and subtraction look at ticks only and ignore the kind, so a UTC and a
//   local value with the same wall-clock reading compare equal. Convert first when that matters.
// - ToLocalTime: UTC and unspecified values are taken as UTC and shifted by the device's local
//   offset at that instant (DeviceClock::LocalOffsetAt); local values are returned unchanged.
//   ToUniversalTime: local and unspecified values are taken as local time; UTC ones are
//   unchanged. Both clamp to MinValue/MaxValue instead of throwing, because an offset can push a
//   valid extreme date just out of range and a conversion is not an arithmetic request.
// - Unix conversions: FromUnixTimeSeconds/Milliseconds give UTC values; ToUnixTimeSeconds/
//   Milliseconds count from 1970-01-01 00:00:00 (rounding down for earlier instants), converting
//   local values to UTC first and taking UTC and unspecified values as they stand.
//
// Text (ToString(format)), invariant culture:
//   "" and "G"  "MM/dd/yyyy HH:mm:ss"          "g"  "MM/dd/yyyy HH:mm"
//   "d"  "MM/dd/yyyy"     "D"  "dddd, dd MMMM yyyy"     "f"/"F"  "D" plus " HH:mm" / " HH:mm:ss"
//   "t"  "HH:mm"          "T"  "HH:mm:ss"               "M"/"m"  "MMMM dd"   "Y"/"y"  "yyyy MMMM"
//   "o"/"O"  round trip "yyyy-MM-ddTHH:mm:ss.fffffffK" (K: "Z" for UTC, "+hh:mm" offset for local,
//            nothing for unspecified)
//   "s"  sortable "yyyy-MM-ddTHH:mm:ss"
//   "u"  "yyyy-MM-dd HH:mm:ssZ", "r"/"R" "ddd, dd MMM yyyy HH:mm:ss GMT" and "U"
//        "dddd, dd MMMM yyyy HH:mm:ss": a local value is converted to UTC first, UTC and
//        unspecified values are written as they stand
//   custom: d dd (day), ddd dddd (day name), M MM (month), MMM MMMM (month name), y yy (year in
//   century), yyy.. (year with at least that many digits), h hh (12-hour), H HH, m mm, s ss,
//   t tt (A/P, AM/PM), f..fffffff (fraction truncated), F..FFFFFFF (without trailing zeros; an
//   empty one also drops a '.' written just before it), g (era "A.D."), K (as above), z zz zzz
//   (offset "+h", "+hh", "+hh:mm": zero for UTC, the local offset otherwise), ':' and '/' (the
//   invariant separators), '...' or "..." quoted text, \c one literal character, %x a single
//   specifier as a whole format. Other characters are copied.
// A bad format (unknown single-letter form, unclosed quote, trailing '\' or '%', more than seven
// fraction letters) never throws: the format text itself is returned, for the same reason as
// TimeSpan::ToString.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/TimeSpan.h"

namespace Engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    // Ticks of 1970-01-01 00:00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // 0001-01-01 00:00:00, unspecified.
    constexpr DateTime() = default;
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    // 1970-01-01 00:00:00 UTC.
    static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }

    static bool IsLeapYear(int year);    // year 1..9999, else std::out_of_range
    static int DaysInMonth(int year, int month);
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind);

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    Engine::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;   // 1..366
    DateTime Date() const;   // midnight of the same day, same kind
    TimeSpan TimeOfDay() const;

    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddMilliseconds(double milliseconds) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;
    DateTime AddMonths(int months) const;   // -120,000..120,000
    DateTime AddYears(int years) const;     // -10,000..10,000

    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    static DateTime FromUnixTimeSeconds(std::int64_t seconds);
    static DateTime FromUnixTimeMilliseconds(std::int64_t milliseconds);
    std::int64_t ToUnixTimeSeconds() const;
    std::int64_t ToUnixTimeMilliseconds() const;

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = Add(-span); }

    friend bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
    friend std::strong_ordering operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

    std::string ToString(std::string_view format = "") const;

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace Engine
