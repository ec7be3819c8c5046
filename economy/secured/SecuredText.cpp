/*
 * Formats doubles by simple digit patterns and answers questions about powers of ten.
 * FormatPattern splits the pattern into literals and digit counts, rounds the value's decimal
 * digits to fit, then pads, groups and joins them; a pattern outside that subset goes to the
 * engine's formatter instead. PowerOfTen and DecimalExponent share one table, built on first use.
 */
#include "economy/secured/SecuredText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/runtime/NumberFormat.h"

namespace Vesk::SecuredText {

namespace {

constexpr int MaxPower = 308;

const std::array<double, MaxPower + 1>& Powers() {
    static const std::array<double, MaxPower + 1> table = [] {
        std::array<double, MaxPower + 1> t{};
        for (int k = 0; k <= MaxPower; ++k) {
            char text[16];
            std::snprintf(text, sizeof text, "1e%d", k);
            // Parsing each power from text avoids the rounding error that repeated multiplication
            // by ten would pile up.
            t[static_cast<std::size_t>(k)] = std::strtod(text, nullptr);
        }
        return t;
    }();
    return table;
}

struct DigitPattern {
    std::string prefix;
    std::string suffix;
    int minInt = 0;
    bool grouped = false;
    int minFrac = 0;
    int maxFrac = 0;
};

bool IsPlaceholder(char c) { return c == '0' || c == '#'; }

// False when the pattern needs more than the digit subset.
bool ParseDigitPattern(std::string_view pattern, DigitPattern& out) {
    // This also rejects literal text containing the letter e, such as a suffix "gems".
    if (pattern.find_first_of("%'\";\\Ee") != std::string_view::npos) return false;
    const auto first = pattern.find_first_of("0#.,");
    if (first == std::string_view::npos) return false;
    const auto last = pattern.find_last_of("0#.,");
    out.prefix = std::string(pattern.substr(0, first));
    out.suffix = std::string(pattern.substr(last + 1));
    // The body runs to the last pattern character, so a literal between placeholders, as in "0-0",
    // ends up inside it and is rejected below.
    const std::string_view body = pattern.substr(first, last - first + 1);
    const auto point = body.find('.');
    const std::string_view integer = body.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : body.substr(point + 1);

    int placeholders = 0;
    int firstZero = -1;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        const char c = integer[i];
        if (IsPlaceholder(c)) {
            if (c == '0' && firstZero < 0) firstZero = placeholders;
            ++placeholders;
        } else if (c == ',') {
            // Only a comma between placeholders groups; one at the end would scale by 1000.
            const bool before = integer.substr(0, i).find_first_of("0#") != std::string_view::npos;
            const bool after = integer.substr(i + 1).find_first_of("0#") != std::string_view::npos;
            if (!before || !after) return false;
            out.grouped = true;
        } else {
            return false;
        }
    }
    // Every placeholder from the first '0' on is a required digit: "#,##0" has four with three
    // before the zero, so minInt is 1.
    out.minInt = firstZero < 0 ? 0 : placeholders - firstZero;

    int lastZero = -1;
    int count = 0;
    for (char c : fraction) {
        if (!IsPlaceholder(c)) return false;
        if (c == '0') lastZero = count;
        ++count;
    }
    out.maxFrac = count;
    // Digits up to the last '0' are required and the rest optional: ".0#" gives minFrac 1 and
    // maxFrac 2.
    out.minFrac = lastZero + 1;
    return true;
}

// |value| with at most 15 significant digits, as the engine's decimal digits.
Engine::Detail::Decimal FifteenDigits(double magnitude) {
    if (magnitude == 0) return {};
    char text[40];
    // One digit before the point and 14 after make 15, which drops binary noise: 0.1 + 0.2 prints
    // as 3.00000000000000e-01.
    std::snprintf(text, sizeof text, "%.14e", magnitude);
    return Engine::Detail::FromScientificText(text, false);
}

std::string Group(const std::string& integer, const Engine::NumberFormatInfo& info) {
    if (info.groupSize <= 0 || integer.size() <= static_cast<std::size_t>(info.groupSize)) return integer;
    const auto size = static_cast<std::size_t>(info.groupSize);
    std::string out;
    std::size_t lead = integer.size() % size;
    // An even split starts with a full group, or the text would begin with a separator; seven
    // digits in threes lead with one, as in 1,234,567.
    if (lead == 0) lead = size;
    out.append(integer, 0, lead);
    for (std::size_t i = lead; i < integer.size(); i += size) {
        out += info.groupSeparator;
        out.append(integer, i, size);
    }
    return out;
}

}  // namespace

double PowerOfTen(int k) {
    // Powers above 308 exceed the range of double and come out as infinity.
    if (k < 0 || k > MaxPower) return std::pow(10.0, k);
    return Powers()[static_cast<std::size_t>(k)];
}

int DecimalExponent(double value) {
    const double magnitude = std::fabs(value);
    const auto& table = Powers();
    // The first power above the value; the exponent is the one before it.
    const auto above = std::upper_bound(table.begin(), table.end(), magnitude);
    // 1000 gives 3 and 999 gives 2; anything below 1, zero included, gives -1.
    return static_cast<int>(above - table.begin()) - 1;
}

std::string FormatPattern(double value, std::string_view pattern, const Engine::NumberFormatInfo& info) {
    DigitPattern p;
    if (!ParseDigitPattern(pattern, p)) {
        return Engine::FormatNumber(value, pattern, info);
    }
    Engine::Detail::Decimal d = FifteenDigits(std::fabs(value));
    // Keeps the digits before the point plus maxFrac after it: 1234.5 has scale 4, so "0.0" asks
    // for 5 digits.
    Engine::Detail::RoundToDigits(d, d.scale + p.maxFrac);

    const int length = static_cast<int>(d.digits.size());
    std::string integer;
    std::string fraction;
    if (d.scale > 0) {
        integer = d.digits.substr(0, static_cast<std::size_t>(std::min(d.scale, length)));
        if (d.scale > length) integer.append(static_cast<std::size_t>(d.scale - length), '0');
        if (d.scale < length) fraction = d.digits.substr(static_cast<std::size_t>(d.scale));
    } else {
        // A scale of zero or less counts the zeros between the point and the first digit: 0.05 has
        // scale -1 and digit 5, giving "05".
        fraction = std::string(static_cast<std::size_t>(-d.scale), '0') + d.digits;
        if (d.digits.empty()) fraction.clear();
    }
    if (static_cast<int>(integer.size()) < p.minInt) {
        integer.insert(0, static_cast<std::size_t>(p.minInt) - integer.size(), '0');
    }
    if (static_cast<int>(fraction.size()) < p.minFrac) {
        fraction.append(static_cast<std::size_t>(p.minFrac) - fraction.size(), '0');
    }
    // Grouping must follow the zero padding so that padded zeros are grouped too: 5 under "0,000"
    // becomes "0,005".
    if (p.grouped) integer = Group(integer, info);

    std::string text;
    // The sign goes before the prefix, so -5 under "x0" reads "-x5"; a value with no digits left
    // after rounding gets none.
    if (std::signbit(value) && !d.digits.empty()) text += info.negativeSign;
    text += p.prefix;
    text += integer;
    if (!fraction.empty()) {
        text += info.decimalSeparator;
        text += fraction;
    }
    text += p.suffix;
    return text;
}

}  // namespace Vesk::SecuredText
