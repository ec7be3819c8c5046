/*
 * Builds time spans from components or fractional units, does overflow-checked arithmetic on them
 * and turns them into text. The factories and component constructors go through whole milliseconds
 * and check the range before scaling to ticks. For text, ToString splits the tick count into Parts
 * once, then passes them to the constant, general or custom writer. A custom format that can't be
 * parsed comes back unchanged as the result instead of throwing.
 */
#include "platform/runtime/TimeSpan.h"

#include <cmath>
#include <optional>
#include <stdexcept>

namespace Engine {

namespace {

// Division truncates toward zero, so any millisecond count within these two bounds can be
// multiplied back to ticks without overflow.
constexpr std::int64_t MaxMilliseconds = INT64_MAX / TimeSpan::TicksPerMillisecond;
constexpr std::int64_t MinMilliseconds = INT64_MIN / TimeSpan::TicksPerMillisecond;

TimeSpan Interval(double value, double millisecondsPerUnit) {
    // NaN must be caught first: it compares false with both bounds below and would reach the
    // integer cast, which is undefined for it.
    if (std::isnan(value)) {
        throw std::invalid_argument("TimeSpan: the amount is not a number");
    }
    // Adding half with the value's sign and then truncating rounds halves away from zero: 1.5 ms
    // becomes 2 ms and -1.5 ms becomes -2 ms.
    const double milliseconds = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    if (milliseconds > static_cast<double>(MaxMilliseconds) ||
        milliseconds < static_cast<double>(MinMilliseconds)) {
        throw std::out_of_range("TimeSpan: the amount is too large for a time span");
    }
    return TimeSpan(static_cast<std::int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond);
}

// Components needn't stay within their usual ranges and may differ in sign, since only the total
// counts: 1 hour and 90 minutes make 9,000 seconds, or 2:30:00.
TimeSpan FromMillisecondTotal(std::int64_t days, std::int64_t hours, std::int64_t minutes,
                              std::int64_t seconds, std::int64_t milliseconds) {
    // Every factor is at most 32 bits, so the sum fits in 64 bits before the range check.
    const std::int64_t total =
        (days * 86'400 + hours * 3'600 + minutes * 60 + seconds) * 1'000 + milliseconds;
    if (total > MaxMilliseconds || total < MinMilliseconds) {
        throw std::out_of_range("TimeSpan: the components are too large for a time span");
    }
    return TimeSpan(total * TimeSpan::TicksPerMillisecond);
}

// Pads but never cuts: 123 with two digits stays "123". Values must not be negative, or the zeros
// would land before the minus sign; Split provides magnitudes.
void AppendPadded(std::string& out, std::int64_t value, int minDigits) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minDigits) {
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    }
    out += digits;
}

// The fraction of a second (0..9,999,999) cut to `digits` digits; trimmed drops trailing zeros
// and writes nothing for zero.
void AppendFraction(std::string& out, std::int64_t fraction, int digits, bool trimmed) {
    // The input stands for seven digits, so each digit not wanted costs one division, which
    // truncates: 1,234,567 cut to three digits is 123.
    for (int i = digits; i < 7; ++i) {
        fraction /= 10;
    }
    if (trimmed) {
        // digits shrinks along with the fraction so that leading zeros survive: 50,000 ticks at
        // seven digits becomes 5 with three digits left, written as "005".
        while (digits > 0 && fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        if (digits == 0) {
            return;
        }
    }
    AppendPadded(out, fraction, digits);
}

struct Parts {
    bool negative;
    std::int64_t days;
    int hours;
    int minutes;
    int seconds;
    std::int64_t fraction;  // ticks within the second
};

Parts Split(std::int64_t ticks) {
    // Work on the magnitude as unsigned so that MinValue has one too.
    const bool negative = ticks < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    const auto perDay = static_cast<std::uint64_t>(TimeSpan::TicksPerDay);
    const auto perHour = static_cast<std::uint64_t>(TimeSpan::TicksPerHour);
    const auto perMinute = static_cast<std::uint64_t>(TimeSpan::TicksPerMinute);
    const auto perSecond = static_cast<std::uint64_t>(TimeSpan::TicksPerSecond);
    // Each field divides the whole magnitude and then drops what the next larger unit holds. For
    // 937,845,000,000 ticks that is 1 day, 26 % 24 = 2 hours, 1,563 % 60 = 3 minutes, 93,784 % 60
    // = 4 seconds and a fraction of 5,000,000.
    return Parts{negative,
                 static_cast<std::int64_t>(magnitude / perDay),
                 static_cast<int>(magnitude / perHour % 24),
                 static_cast<int>(magnitude / perMinute % 60),
                 static_cast<int>(magnitude / perSecond % 60),
                 static_cast<std::int64_t>(magnitude % perSecond)};
}

// Days and fraction appear only when nonzero, and the fraction always has seven digits: the span
// split above reads "1.02:03:04.5000000".
std::string Constant(const Parts& p) {
    std::string out;
    if (p.negative) out += '-';
    if (p.days != 0) {
        out += std::to_string(p.days);
        out += '.';
    }
    AppendPadded(out, p.hours, 2);
    out += ':';
    AppendPadded(out, p.minutes, 2);
    out += ':';
    AppendPadded(out, p.seconds, 2);
    if (p.fraction != 0) {
        out += '.';
        AppendPadded(out, p.fraction, 7);
    }
    return out;
}

// The same span reads "1:2:03:04.5" in the short form and "1:02:03:04.5000000" in the long one,
// which writes days and fraction even when they are zero.
std::string General(const Parts& p, bool longForm) {
    std::string out;
    if (p.negative) out += '-';
    if (longForm || p.days != 0) {
        out += std::to_string(p.days);
        out += ':';
    }
    AppendPadded(out, p.hours, longForm ? 2 : 1);
    out += ':';
    AppendPadded(out, p.minutes, 2);
    out += ':';
    AppendPadded(out, p.seconds, 2);
    if (longForm) {
        out += '.';
        AppendPadded(out, p.fraction, 7);
    } else if (p.fraction != 0) {
        out += '.';
        AppendFraction(out, p.fraction, 7, true);
    }
    return out;
}

// Counts how often the character at pos repeats from there. pos must be inside the format; the
// result is then at least 1, so Custom always advances.
int RunLength(std::string_view format, std::size_t pos) {
    std::size_t end = pos;
    while (end < format.size() && format[end] == format[pos]) ++end;
    return static_cast<int>(end - pos);
}

// The custom form, or nothing when the format is malformed.
std::optional<std::string> Custom(const Parts& p, std::string_view format) {
    std::string out;
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        switch (c) {
        case 'd': {
            const int n = RunLength(format, i);
            if (n > 8) return std::nullopt;
            // The run length is a minimum width: 12 days under "ddd" gives "012", under "d" still
            // "12".
            AppendPadded(out, p.days, n);
            i += static_cast<std::size_t>(n);
            break;
        }
        case 'h':
        case 'm':
        case 's': {
            const int n = RunLength(format, i);
            if (n > 2) return std::nullopt;
            const int value = c == 'h' ? p.hours : c == 'm' ? p.minutes : p.seconds;
            AppendPadded(out, value, n);
            i += static_cast<std::size_t>(n);
            break;
        }
        case 'f':
        case 'F': {
            const int n = RunLength(format, i);
            if (n > 7) return std::nullopt;
            // Half a second gives "50" for "ff" but "5" for "FF", and a zero fraction writes
            // nothing under 'F'.
            AppendFraction(out, p.fraction, n, c == 'F');
            i += static_cast<std::size_t>(n);
            break;
        }
        case '\'':
        case '"': {
            // Only the same quote character closes the literal, so the other kind can appear
            // inside it.
            const std::size_t close = format.find(c, i + 1);
            if (close == std::string_view::npos) return std::nullopt;
            out.append(format.substr(i + 1, close - i - 1));
            i = close + 1;
            break;
        }
        case '\\':
            if (i + 1 >= format.size()) return std::nullopt;
            out += format[i + 1];
            i += 2;
            break;
        case '%':
            // Only meaningful as the prefix that turns one specifier into a whole format.
            if (i + 1 >= format.size() || format[i + 1] == '%') return std::nullopt;
            // Skips just the percent sign; the next pass handles the specifier. This is how "%h"
            // reaches this function, as ToString treats a lone "h" as a standard format.
            ++i;
            break;
        default:
            // Separators need quoting or a backslash: a bare ':' as in "hh:mm" makes the whole
            // format malformed.
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds)
    : TimeSpan(FromMillisecondTotal(0, hours, minutes, seconds, 0)) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : TimeSpan(FromMillisecondTotal(days, hours, minutes, seconds, milliseconds)) {}

TimeSpan TimeSpan::FromDays(double days) { return Interval(days, 86'400'000.0); }
TimeSpan TimeSpan::FromHours(double hours) { return Interval(hours, 3'600'000.0); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return Interval(minutes, 60'000.0); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return Interval(seconds, 1'000.0); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return Interval(milliseconds, 1.0); }

// Throws for the minimum value, through Negate.
TimeSpan TimeSpan::Duration() const { return ticks_ < 0 ? Negate() : *this; }

TimeSpan TimeSpan::Negate() const {
    if (ticks_ == INT64_MIN) {
        throw std::out_of_range("TimeSpan: the minimum value has no positive counterpart");
    }
    return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    std::int64_t result = 0;
    // The builtin reports overflow through its return value, avoiding the undefined behaviour of a
    // plain signed addition.
    if (__builtin_add_overflow(ticks_, other.ticks_, &result)) {
        throw std::out_of_range("TimeSpan: the sum is too large for a time span");
    }
    return TimeSpan(result);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    std::int64_t result = 0;
    if (__builtin_sub_overflow(ticks_, other.ticks_, &result)) {
        throw std::out_of_range("TimeSpan: the difference is too large for a time span");
    }
    return TimeSpan(result);
}

std::string TimeSpan::ToString(std::string_view format) const {
    const Parts parts = Split(ticks_);
    if (format.empty()) return Constant(parts);
    if (format.size() == 1) {
        switch (format[0]) {
        case 'c':
        case 't':
        case 'T':
            return Constant(parts);
        case 'g':
            return General(parts, false);
        case 'G':
            return General(parts, true);
        default:
            return std::string(format);
        }
    }
    std::optional<std::string> text = Custom(parts, format);
    // Text already built before the malformed part is dropped, so the caller gets either a full
    // result or the format itself.
    return text ? std::move(*text) : std::string(format);
}

}  // namespace Engine
