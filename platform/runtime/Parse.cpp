/*
 * Turns text into 32- and 64-bit integers, floats and doubles, using the signs, decimal separator
 * and special symbols of a NumberFormatInfo. The TryParse functions hand over to two templates,
 * one for integers and one for floating values, which trim white space, take one optional sign and
 * must then use up the whole text. Failure is false with the output left at zero; the Parse
 * functions turn it into std::invalid_argument through ParseOrThrow. Group separators are not
 * accepted, so "1,234" fails with the invariant format.
 */
#include "platform/runtime/Parse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Engine {

namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhite(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// An empty prefix never matches; otherwise a format with an empty negativeSign would make every
// number negative.
bool ConsumePrefix(std::string_view& text, std::string_view prefix) {
    if (prefix.empty() || text.substr(0, prefix.size()) != prefix) {
        return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

// Reads the sign; true when it is negative.
bool ConsumeSign(std::string_view& text, const NumberFormatInfo& info) {
    if (ConsumePrefix(text, info.negativeSign)) {
        return true;
    }
    ConsumePrefix(text, info.positiveSign);
    return false;
}

// Folds ASCII letters only. Empty texts never match, so an empty symbol in the format cannot turn
// empty input into NaN or infinity.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size() || a.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

template <class T>
bool ParseInteger(std::string_view text, T& out, const NumberFormatInfo& info) {
    out = 0;
    text = Trim(text);
    const bool negative = ConsumeSign(text, info);
    if (text.empty()) {
        return false;
    }
    std::uint64_t magnitude = 0;
    constexpr std::uint64_t maxPositive = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    // The negative range reaches one further: for int32 the limit is 2147483648 with a minus sign,
    // 2147483647 without.
    const std::uint64_t limit = negative ? maxPositive + 1 : maxPositive;
    for (char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, so magnitude never passes the limit. For int32 "2147483648",
        // magnitude 214748364 meets digit 8: (2147483647 - 8) / 10 is 214748363, so it fails; with
        // a minus sign the bound is 214748364 and it passes.
        if (magnitude > (limit - digit) / 10) {
            return false;
        }
        magnitude = magnitude * 10 + digit;
    }
    // Unsigned negation keeps the minimum value exact.
    out = negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
    return true;
}

template <class T>
bool ParseFloating(std::string_view text, T& out, const NumberFormatInfo& info) {
    out = 0;
    text = Trim(text);
    // Whole symbols are compared before the sign is taken, since negativeInfinitySymbol need not
    // start with negativeSign. "-NaN" therefore fails with the invariant format.
    if (EqualsIgnoringCase(text, info.nanSymbol)) {
        out = std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    if (EqualsIgnoringCase(text, info.negativeInfinitySymbol)) {
        out = -std::numeric_limits<T>::infinity();
        return true;
    }
    const bool negative = ConsumeSign(text, info);
    if (EqualsIgnoringCase(text, info.positiveInfinitySymbol)) {
        out = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return true;
    }

    // Gather the significant digits and the power of ten they are scaled by, so that the
    // decimal separator of any number format reaches std::from_chars as a plain number.
    std::string digits;
    // The value is digits x 10^exponent: "12.50e3" gives digits "1250" and exponent -2 + 3 = 1,
    // thus 12500.
    long long exponent = 0;
    bool anyDigit = false;
    std::size_t i = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        anyDigit = true;
        if (!digits.empty() || text[i] != '0') {
            digits.push_back(text[i]);
        }
    }
    std::string_view rest = text.substr(i);
    if (ConsumePrefix(rest, info.decimalSeparator)) {
        std::size_t j = 0;
        for (; j < rest.size() && IsDigit(rest[j]); ++j) {
            anyDigit = true;
            // Leading zeros are left out, yet each decimal still lowers the exponent: "0.05" gives
            // "5" and -2.
            if (!digits.empty() || rest[j] != '0') {
                digits.push_back(rest[j]);
            }
            --exponent;
        }
        rest.remove_prefix(j);
    }
    // Digits on one side of the separator are enough: "5." and ".5" pass, "." does not.
    if (!anyDigit) {
        return false;
    }
    if (!rest.empty() && (rest.front() == 'e' || rest.front() == 'E')) {
        rest.remove_prefix(1);
        bool negativeExponent = false;
        // Plain '+' and '-' are accepted in the exponent whatever signs the format uses.
        if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
            negativeExponent = rest.front() == '-';
            rest.remove_prefix(1);
        } else {
            negativeExponent = ConsumeSign(rest, info);
        }
        if (rest.empty()) {
            return false;
        }
        long long written = 0;
        for (char c : rest) {
            if (!IsDigit(c)) {
                return false;
            }
            // Far beyond any representable magnitude; capping keeps the sum from overflowing.
            written = std::min(written * 10 + (c - '0'), 1'000'000'000LL);
        }
        rest = {};
        exponent += negativeExponent ? -written : written;
    }
    if (!rest.empty()) {
        return false;
    }
    // Zero is settled here, keeping its sign, because "0e999" would otherwise fail the order check
    // below.
    if (digits.empty()) {
        out = negative ? -T(0) : T(0);
        return true;
    }
    // The decimal order of magnitude decides overflow and underflow before conversion.
    const long long order = static_cast<long long>(digits.size()) + exponent;
    // With a nonzero first digit the value is at least 10^(order - 1), so an order above 400
    // exceeds even double's range.
    if (order > 400) {
        return false;
    }
    T value = 0;
    // Below -400 even a double rounds to zero, so conversion is skipped and value stays 0.
    if (order >= -400) {
        const std::string normalised = digits + "e" + std::to_string(exponent);
        const auto result = std::from_chars(normalised.data(), normalised.data() + normalised.size(), value);
        // from_chars gives the same error for too large and too small. As float, "1e39" has order
        // 40 and fails, while "1e-60" has order -59 and becomes zero.
        if (result.ec == std::errc::result_out_of_range) {
            if (order > 0) {
                return false;
            }
            value = 0;
        } else if (result.ec != std::errc{} || std::isinf(value)) {
            return false;
        }
    }
    out = negative ? -value : value;
    return true;
}

// The message ends with what: ParseInt32("12a") throws with: The text "12a" is not a 32-bit
// integer.
template <class T, class Parser>
T ParseOrThrow(std::string_view text, const NumberFormatInfo& info, Parser parser, const char* what) {
    T value{};
    if (!parser(text, value, info)) {
        throw std::invalid_argument(std::string("The text \"") + std::string(text) + "\" is not " + what);
    }
    return value;
}

}  // namespace

bool TryParseInt32(std::string_view text, std::int32_t& out, const NumberFormatInfo& info) {
    return ParseInteger(text, out, info);
}

bool TryParseInt64(std::string_view text, std::int64_t& out, const NumberFormatInfo& info) {
    return ParseInteger(text, out, info);
}

bool TryParseFloat(std::string_view text, float& out, const NumberFormatInfo& info) {
    return ParseFloating(text, out, info);
}

bool TryParseDouble(std::string_view text, double& out, const NumberFormatInfo& info) {
    return ParseFloating(text, out, info);
}

std::int32_t ParseInt32(std::string_view text, const NumberFormatInfo& info) {
    return ParseOrThrow<std::int32_t>(
        text, info, [](std::string_view t, std::int32_t& v, const NumberFormatInfo& i) { return TryParseInt32(t, v, i); },
        "a 32-bit integer");
}

std::int64_t ParseInt64(std::string_view text, const NumberFormatInfo& info) {
    return ParseOrThrow<std::int64_t>(
        text, info, [](std::string_view t, std::int64_t& v, const NumberFormatInfo& i) { return TryParseInt64(t, v, i); },
        "a 64-bit integer");
}

float ParseFloat(std::string_view text, const NumberFormatInfo& info) {
    return ParseOrThrow<float>(
        text, info, [](std::string_view t, float& v, const NumberFormatInfo& i) { return TryParseFloat(t, v, i); },
        "a single-precision number");
}

double ParseDouble(std::string_view text, const NumberFormatInfo& info) {
    return ParseOrThrow<double>(
        text, info, [](std::string_view t, double& v, const NumberFormatInfo& i) { return TryParseDouble(t, v, i); },
        "a double-precision number");
}

}  // namespace Engine
