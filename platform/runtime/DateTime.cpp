/*
 * Turns a single count of 100 ns ticks into calendar fields, text and Unix times, and back again.
 * The public constructors reduce their arguments to ticks and end in the tick constructor, whose
 * range check lets the helpers assume non-negative ticks. Date parts are worked out from the ticks
 * on demand by ToCivil, and nothing is cached. Additions end in AddTicks or in a constructor,
 * which reject results off the calendar, while the local/UTC conversions clamp instead and take
 * their offsets from DeviceClock. ToString maps one-letter formats to patterns and hands them to
 * FormatCustom.
 */
#include "platform/runtime/DateTime.h"

#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "platform/runtime/DeviceClock.h"

namespace Engine {

namespace {

// Leap days are included: 400 years hold 97 of them, so 400 * 365 + 97 = 146,097.
constexpr std::int64_t DaysPer400Years = 146'097;
constexpr std::int64_t DaysPer100Years = 36'524;
constexpr std::int64_t DaysPer4Years = 1'461;
constexpr std::int64_t DaysPerYear = 365;
// Bounds the amount in AddRounded so that turning milliseconds back into ticks cannot overflow 64
// bits.
constexpr std::int64_t MaxMillisecondsToAdd = DateTime::MaxTicks / TimeSpan::TicksPerMillisecond;

// Entry m - 1 is the number of days before month m and entry m the number up to its end, so their
// difference is the month's length. The leading 0 and the final year total keep both lookups valid
// for months 1 to 12.
constexpr std::array<int, 13> DaysToMonth365 = {0,   31,  59,  90,  120, 151, 181,
                                                212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> DaysToMonth366 = {0,   31,  60,  91,  121, 152, 182,
                                                213, 244, 274, 305, 335, 366};

// Indexed by the DayOfWeek enum's value, so the order must stay in step with it, Sunday first.
constexpr std::array<const char*, 7> DayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> MonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Does no range check; 2024 and 2000 are leap years, 1900 is not.
bool Leap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

const std::array<int, 13>& MonthTable(int year) { return Leap(year) ? DaysToMonth366 : DaysToMonth365; }

void CheckYear(int year) {
    if (year < 1 || year > 9999) throw std::out_of_range("DateTime: the year must be 1..9999");
}

// Checks run from year to month to day, because the day check indexes the table with the month and
// needs the year to choose the table.
std::int64_t DateToTicks(int year, int month, int day) {
    CheckYear(year);
    if (month < 1 || month > 12) throw std::out_of_range("DateTime: the month must be 1..12");
    const auto& table = MonthTable(year);
    if (day < 1 || day > table[month] - table[month - 1]) {
        throw std::out_of_range("DateTime: the day does not exist in that month");
    }
    const std::int64_t y = year - 1;
    // Counts whole days before the date, with leap days taken from the completed years only. For
    // 1970-01-01, y is 1969: 718,685 + 492 - 19 + 4 = 719,162 days, which times the ticks per day
    // gives UnixEpochTicks.
    const std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + table[month - 1] + day - 1;
    return days * TimeSpan::TicksPerDay;
}

// The result stays below one full day, so adding it to a date's ticks never moves the date. Hour
// 24 and second 60 are rejected.
std::int64_t TimeToTicks(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw std::out_of_range("DateTime: the time of day is not valid");
    }
    if (millisecond < 0 || millisecond > 999) {
        throw std::out_of_range("DateTime: the millisecond must be 0..999");
    }
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
           second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

struct Civil {
    int year;
    int month;
    int day;
    int dayOfYear;
};

// Inverse of DateToTicks: peels off 400-, 100-, 4- and 1-year blocks from a zero-based day number.
// Needs ticks of at least 0, since division of negatives would truncate the wrong way.
Civil ToCivil(std::int64_t ticks) {
    std::int64_t n = ticks / TimeSpan::TicksPerDay;
    const std::int64_t y400 = n / DaysPer400Years;
    n -= y400 * DaysPer400Years;
    std::int64_t y100 = n / DaysPer100Years;
    // The fourth century of a cycle is one day longer than the divisor. For 0400-12-31, n is
    // 146,096 and the division gives 4, which would roll over into year 401; with 3 the remaining
    // steps reach day 366 of year 400.
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * DaysPer100Years;
    const std::int64_t y4 = n / DaysPer4Years;
    n -= y4 * DaysPer4Years;
    std::int64_t y1 = n / DaysPerYear;
    // Same correction for the fourth year of a block: 0004-12-31 has n = 1,460, and 1,460 / 365 =
    // 4 would name year 5.
    if (y1 == 4) y1 = 3;  // the last day of a leap year
    n -= y1 * DaysPerYear;
    Civil c{};
    c.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    c.dayOfYear = static_cast<int>(n) + 1;
    const auto& table = MonthTable(c.year);
    // Finds the first month whose end lies beyond n; the year total in the last entry stops the
    // search at 12. In a leap year n = 59 passes 31 but not 60, giving February, day 59 - 31 + 1 =
    // 29.
    int month = 1;
    while (n >= table[month]) ++month;
    c.month = month;
    c.day = static_cast<int>(n) - table[month - 1] + 1;
    return c;
}

// Used by the time zone conversions, since the tick constructor would throw when an offset pushes
// a value past either end.
std::int64_t ClampTicks(std::int64_t ticks) {
    if (ticks < DateTime::MinTicks) return DateTime::MinTicks;
    if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
    return ticks;
}

DateTime AddRounded(const DateTime& value, double amount, double millisecondsPerUnit) {
    // NaN has to be caught first: it compares false with both limits below, and converting it to
    // an integer is undefined.
    if (std::isnan(amount)) throw std::invalid_argument("DateTime: the amount is not a number");
    // The half added here and the truncating cast below together round halves away from zero: 2.5
    // becomes 3.0 and then 3, -2.5 becomes -3.0 and then -3, and 1.4 becomes 1.9 and then 1.
    const double milliseconds = amount * millisecondsPerUnit + (amount >= 0 ? 0.5 : -0.5);
    // Also stops infinities. Passing here only means the cast and multiplication fit; AddTicks
    // still decides whether the resulting date exists.
    if (milliseconds <= -static_cast<double>(MaxMillisecondsToAdd) ||
        milliseconds >= static_cast<double>(MaxMillisecondsToAdd)) {
        throw std::out_of_range("DateTime: the amount to add is out of range");
    }
    return value.AddTicks(static_cast<std::int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond);
}

// C++ division truncates towards zero, so a negative inexact quotient is lowered by one: -1 /
// 10,000,000 gives -1 rather than 0, while -10,000,000 / 10,000,000 stays -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Pads but never cuts: 2024 with a minimum of 3 stays "2024". Values must not be negative, as the
// minus sign would count as a digit and follow the zeros.
void AppendPadded(std::string& out, std::int64_t value, int minDigits) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minDigits) {
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    }
    out += digits;
}

// DeviceClock is asked about a UTC instant, so the wall-clock value is converted first. An
// unspecified value counts as local, as in ToUniversalTime.
TimeSpan OffsetFor(const DateTime& value) {
    if (value.Kind() == DateTimeKind::Utc) return TimeSpan::Zero();
    return DeviceClock::LocalOffsetAt(value.ToUniversalTime());
}

// The sign is written first and the minutes made positive, so the division and remainder carry no
// sign of their own. An offset of -330 minutes gives "-5", "-05" or "-05:30" for one, two or three
// letters; the shorter forms drop the minutes.
void AppendOffset(std::string& out, TimeSpan offset, int letters) {
    std::int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
    out += minutes < 0 ? '-' : '+';
    if (minutes < 0) minutes = -minutes;
    AppendPadded(out, minutes / 60, letters == 1 ? 1 : 2);
    if (letters >= 3) {
        out += ':';
        AppendPadded(out, minutes % 60, 2);
    }
}

// Counts the equal characters starting at pos. With pos inside the format the result is at least
// 1, which keeps the loop in FormatCustom moving.
int RunLength(std::string_view format, std::size_t pos) {
    std::size_t end = pos;
    while (end < format.size() && format[end] == format[pos]) ++end;
    return static_cast<int>(end - pos);
}

// Walks the format once, with each case leaving in n the number of characters it consumed. A
// malformed format gives nullopt, and the partial output is dropped so that ToString can fall back
// to the format text.
std::optional<std::string> FormatCustom(const DateTime& value, std::string_view format) {
    const Civil civil = ToCivil(value.Ticks());
    const int hour = value.Hour();
    // Ticks within the current second, 0 to 9,999,999, so seven decimal digits.
    const std::int64_t fraction = value.Ticks() % TimeSpan::TicksPerSecond;
    std::string out;
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        int n = 1;
        switch (c) {
        case 'd':
            n = RunLength(format, i);
            if (n <= 2) {
                AppendPadded(out, civil.day, n);
            } else {
                const std::string name = DayNames[static_cast<std::size_t>(value.DayOfWeek())];
                out += n == 3 ? name.substr(0, 3) : name;
            }
            break;
        case 'M':
            n = RunLength(format, i);
            if (n <= 2) {
                AppendPadded(out, civil.month, n);
            } else {
                const std::string name = MonthNames[static_cast<std::size_t>(civil.month - 1)];
                out += n == 3 ? name.substr(0, 3) : name;
            }
            break;
        case 'y':
            n = RunLength(format, i);
            if (n <= 2) {
                // For 2005, "y" gives "5" and "yy" gives "05"; longer runs print the full year.
                AppendPadded(out, civil.year % 100, n);
            } else {
                AppendPadded(out, civil.year, n);
            }
            break;
        case 'h':
            n = RunLength(format, i);
            // Hours 0 and 12 both read 12 on a 12-hour clock, and 13 reads 1.
            AppendPadded(out, hour % 12 == 0 ? 12 : hour % 12, n == 1 ? 1 : 2);
            break;
        case 'H':
            n = RunLength(format, i);
            AppendPadded(out, hour, n == 1 ? 1 : 2);
            break;
        case 'm':
            n = RunLength(format, i);
            AppendPadded(out, value.Minute(), n == 1 ? 1 : 2);
            break;
        case 's':
            n = RunLength(format, i);
            AppendPadded(out, value.Second(), n == 1 ? 1 : 2);
            break;
        case 't':
            n = RunLength(format, i);
            out += n == 1 ? (hour < 12 ? "A" : "P") : (hour < 12 ? "AM" : "PM");
            break;
        case 'f':
        case 'F': {
            n = RunLength(format, i);
            // A tick is the seventh decimal place, so there are no further digits to print.
            if (n > 7) return std::nullopt;
            std::int64_t digits = fraction;
            // Drops the lowest digits without rounding: 1,234,567 ticks with "fff" is divided down
            // to 123.
            for (int k = n; k < 7; ++k) digits /= 10;
            int width = n;
            if (c == 'F') {
                // The width shrinks with each zero removed, so leading zeros survive. A fraction
                // of 500,000 ticks with "FFF" starts as 50 at width 3 and ends as 5 at width 2,
                // printed "05".
                while (width > 0 && digits % 10 == 0) {
                    digits /= 10;
                    --width;
                }
                if (width == 0) {
                    // "ss.FFF" on a whole second reads "05", not "05."
                    if (!out.empty() && out.back() == '.') out.pop_back();
                    // Leaves the switch only; n still holds the run length, so the letters are
                    // skipped.
                    break;
                }
            }
            AppendPadded(out, digits, width);
            break;
        }
        case 'g':
            n = RunLength(format, i);
            out += "A.D.";
            break;
        // Takes one letter at a time, so "KK" writes the zone twice. An unspecified value writes
        // nothing here, whereas 'z' gives it the local offset.
        case 'K':
            if (value.Kind() == DateTimeKind::Utc) {
                out += 'Z';
            } else if (value.Kind() == DateTimeKind::Local) {
                AppendOffset(out, OffsetFor(value), 3);
            }
            break;
        case 'z':
            n = RunLength(format, i);
            AppendOffset(out, OffsetFor(value), n);
            break;
        case ':':
            out += ':';
            break;
        case '/':
            out += '/';
            break;
        case '\'':
        case '"': {
            // The text ends at the same kind of quote that opened it, so the other kind is plain
            // text inside. A backslash copies the next character, even the closing quote.
            std::size_t j = i + 1;
            for (; j < format.size() && format[j] != c; ++j) {
                if (format[j] == '\\') {
                    if (++j >= format.size()) return std::nullopt;
                }
                out += format[j];
            }
            if (j >= format.size()) return std::nullopt;
            // Counts both quotes: for 'T' at i = 0 the closing quote is at j = 2, so three
            // characters are consumed.
            n = static_cast<int>(j - i + 1);
            break;
        }
        case '%':
            // The '%' writes nothing and consumes only itself, leaving the next character to be
            // read as usual. It lets "%d" mean the day number, where "d" alone is a standard form
            // in ToString.
            if (i + 1 >= format.size() || format[i + 1] == '%') return std::nullopt;
            break;
        case '\\':
            if (i + 1 >= format.size()) return std::nullopt;
            out += format[i + 1];
            n = 2;
            break;
        default:
            out += c;
            break;
        }
        i += static_cast<std::size_t>(n);
    }
    return out;
}

}  // namespace

// The other non-default constructors delegate here, so this check upholds the tick range that
// ToCivil and the time-of-day getters depend on.
DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < MinTicks || ticks > MaxTicks) {
        throw std::out_of_range("DateTime: the ticks are outside the calendar's range");
    }
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : DateTime(DateToTicks(year, month, day), kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

// Each half is validated by its own helper before the sum reaches the tick constructor.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   int millisecond, DateTimeKind kind)
    : DateTime(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, millisecond),
               kind) {}

// Unlike the internal Leap, rejects years outside the calendar.
bool DateTime::IsLeapYear(int year) {
    CheckYear(year);
    return Leap(year);
}

int DateTime::DaysInMonth(int year, int month) {
    CheckYear(year);
    if (month < 1 || month > 12) throw std::out_of_range("DateTime: the month must be 1..12");
    const auto& table = MonthTable(year);
    return table[month] - table[month - 1];
}

// Changes the label only; the ticks, and so the wall-clock reading, stay the same. ToLocalTime and
// ToUniversalTime do the shifting.
DateTime DateTime::SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }

// Each of these date getters repeats the whole ToCivil breakdown; code needing several parts can
// call it once, as FormatCustom and AddMonths do.
int DateTime::Year() const { return ToCivil(ticks_).year; }
int DateTime::Month() const { return ToCivil(ticks_).month; }
int DateTime::Day() const { return ToCivil(ticks_).day; }
int DateTime::DayOfYear() const { return ToCivil(ticks_).dayOfYear; }
// Ticks start at midnight and are never negative, so division and remainder give the clock fields
// without working out the date.
int DateTime::Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
int DateTime::Millisecond() const {
    return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000);
}

// Day 0 must map to Monday, which is 1, hence the added one. For 1970-01-01, (719,162 + 1) % 7 =
// 4, Thursday.
Engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<Engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }

TimeSpan DateTime::TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

DateTime DateTime::Add(TimeSpan span) const { return AddTicks(span.Ticks()); }

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Both operands are bounded well inside int64 only for the date; the span may be anything.
    std::int64_t result = 0;
    // The overflow test comes first because a wrapped sum could land back inside the valid range.
    if (__builtin_add_overflow(ticks_, ticks, &result) || result < MinTicks || result > MaxTicks) {
        throw std::out_of_range("DateTime: the result is outside the calendar's range");
    }
    return DateTime(result, kind_);
}

// The factor passed by this and the next four methods is the number of milliseconds in one unit.
DateTime DateTime::AddMilliseconds(double milliseconds) const { return AddRounded(*this, milliseconds, 1.0); }
DateTime DateTime::AddSeconds(double seconds) const { return AddRounded(*this, seconds, 1'000.0); }
DateTime DateTime::AddMinutes(double minutes) const { return AddRounded(*this, minutes, 60'000.0); }
DateTime DateTime::AddHours(double hours) const { return AddRounded(*this, hours, 3'600'000.0); }
DateTime DateTime::AddDays(double days) const { return AddRounded(*this, days, 86'400'000.0); }

DateTime DateTime::AddMonths(int months) const {
    // The whole calendar spans fewer than 120,000 months, so no reachable result is refused, and
    // the sum below cannot overflow an int.
    if (months < -120'000 || months > 120'000) {
        throw std::out_of_range("DateTime: the number of months must be -120000..120000");
    }
    const Civil civil = ToCivil(ticks_);
    // Zero-based month counted from January of the current year; negative values reach into
    // earlier years.
    const int index = civil.month - 1 + months;
    int year = civil.year;
    int month = 0;
    if (index >= 0) {
        month = index % 12 + 1;
        year += index / 12;
    } else {
        // Division truncates towards zero, so negative indexes are shifted to land in the right
        // year. From January, -1 month gives index -1, December of the year before; -12 gives
        // January of that year; -13 gives December two years back.
        month = 12 + (index + 1) % 12;
        year += (index - 11) / 12;
    }
    if (year < 1 || year > 9999) {
        throw std::out_of_range("DateTime: the result is outside the calendar's range");
    }
    // Clamping loses the original day, so steps do not add up: 31 January plus one month twice
    // ends on 28 March in a common year, while plus two months gives 31 March.
    const int day = std::min(civil.day, DaysInMonth(year, month));
    return DateTime(DateToTicks(year, month, day) + ticks_ % TimeSpan::TicksPerDay, kind_);
}

DateTime DateTime::AddYears(int years) const {
    // Checked before multiplying so that years * 12 cannot overflow; the limit matches the 120,000
    // months AddMonths accepts. 29 February plus one year becomes 28 February.
    if (years < -10'000 || years > 10'000) {
        throw std::out_of_range("DateTime: the number of years must be -10000..10000");
    }
    return AddMonths(years * 12);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    // The ticks are relabelled as UTC so that an unspecified value is looked up as a UTC instant
    // too.
    const TimeSpan offset = DeviceClock::LocalOffsetAt(DateTime(ticks_, DateTimeKind::Utc));
    return DateTime(ClampTicks(ticks_ + offset.Ticks()), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // The offset depends on the UTC instant we are looking for: guess with the offset of the
    // wall-clock reading taken as UTC, then settle on the offset in force at the guess.
    const TimeSpan first = DeviceClock::LocalOffsetAt(DateTime(ticks_, DateTimeKind::Utc));
    // Clamped because a reading near either end of the calendar, once shifted, would make the
    // constructor throw.
    const DateTime guess(ClampTicks(ticks_ - first.Ticks()), DateTimeKind::Utc);
    // Take a zone that moves from +1 to +2 at 01:00 UTC, and a local reading of 01:30 just before
    // the change. Read as UTC it gets +2, so the guess is 23:30 the day before; there the offset
    // is +1, which gives the right answer, 00:30 UTC.
    const TimeSpan offset = DeviceClock::LocalOffsetAt(guess);
    return DateTime(ClampTicks(ticks_ - offset.Ticks()), DateTimeKind::Utc);
}

DateTime DateTime::FromUnixTimeSeconds(std::int64_t seconds) {
    constexpr std::int64_t MinSeconds = -UnixEpochTicks / TimeSpan::TicksPerSecond;
    constexpr std::int64_t MaxSeconds = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
    // Must precede the multiplication, which could overflow for an arbitrary 64-bit count. The
    // accepted range is -62,135,596,800 to 253,402,300,799.
    if (seconds < MinSeconds || seconds > MaxSeconds) {
        throw std::out_of_range("DateTime: the Unix seconds are outside the calendar's range");
    }
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixTimeMilliseconds(std::int64_t milliseconds) {
    constexpr std::int64_t MinMs = -UnixEpochTicks / TimeSpan::TicksPerMillisecond;
    constexpr std::int64_t MaxMs = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    // Same guard as for seconds, with limits in milliseconds.
    if (milliseconds < MinMs || milliseconds > MaxMs) {
        throw std::out_of_range("DateTime: the Unix milliseconds are outside the calendar's range");
    }
    return DateTime(UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

std::int64_t DateTime::ToUnixTimeSeconds() const {
    // Only the Local kind is converted. Calling ToUniversalTime regardless would shift an
    // unspecified value as though it were local.
    const DateTime utc = kind_ == DateTimeKind::Local ? ToUniversalTime() : *this;
    // Half a second before 1970 gives -1, not 0, so instants on either side of the epoch do not
    // share a second.
    return FloorDiv(utc.ticks_ - UnixEpochTicks, TimeSpan::TicksPerSecond);
}

std::int64_t DateTime::ToUnixTimeMilliseconds() const {
    const DateTime utc = kind_ == DateTimeKind::Local ? ToUniversalTime() : *this;
    return FloorDiv(utc.ticks_ - UnixEpochTicks, TimeSpan::TicksPerMillisecond);
}

// An empty format gets the general pattern, a single character is looked up as a standard form,
// and anything longer goes to FormatCustom as a custom pattern.
std::string DateTime::ToString(std::string_view format) const {
    DateTime value = *this;
    // The UTC forms label their text as UTC: only a local value needs converting for that.
    const auto utc = [this] { return kind_ == DateTimeKind::Local ? ToUniversalTime() : *this; };
    std::string_view pattern = format;
    if (format.empty()) {
        pattern = "MM/dd/yyyy HH:mm:ss";
    } else if (format.size() == 1) {
        switch (format[0]) {
        case 'd': pattern = "MM/dd/yyyy"; break;
        case 'D': pattern = "dddd, dd MMMM yyyy"; break;
        case 'f': pattern = "dddd, dd MMMM yyyy HH:mm"; break;
        case 'F': pattern = "dddd, dd MMMM yyyy HH:mm:ss"; break;
        case 'g': pattern = "MM/dd/yyyy HH:mm"; break;
        case 'G': pattern = "MM/dd/yyyy HH:mm:ss"; break;
        case 'm':
        case 'M': pattern = "MMMM dd"; break;
        case 'o':
        case 'O': pattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK"; break;
        case 'r':
        case 'R':
            value = utc();
            // GMT is quoted because a bare 'M' would print the month number.
            pattern = "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
            break;
        case 's': pattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss"; break;
        case 't': pattern = "HH:mm"; break;
        case 'T': pattern = "HH:mm:ss"; break;
        case 'u':
            value = utc();
            pattern = "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
            break;
        // Same pattern as 'F'; the difference is the conversion of a local value to UTC.
        case 'U':
            value = utc();
            pattern = "dddd, dd MMMM yyyy HH:mm:ss";
            break;
        case 'y':
        case 'Y': pattern = "yyyy MMMM"; break;
        default: return std::string(format);
        }
    }
    std::optional<std::string> text = FormatCustom(value, pattern);
    // A malformed custom format comes back unchanged rather than as partly formatted text.
    return text ? std::move(*text) : std::string(format);
}

}  // namespace Engine
