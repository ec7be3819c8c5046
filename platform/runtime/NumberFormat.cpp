/*
 * Formats numbers from their decimal digits, not with floating-point arithmetic, so rounding sees
 * the exact value. A number becomes a Decimal: a digit string read as 0.digits times ten to the
 * power of scale. The format is classified as a letter with an optional precision or as a custom
 * pattern, the digits are rounded to suit, and the Append functions write them with the signs and
 * separators of NumberFormatInfo. Floating-point and integer entry points build the Decimal
 * differently and accept different letters, but share the rounding and writing.
 */
#include "platform/runtime/NumberFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>

namespace Engine {

namespace {

using Detail::Decimal;

// Brings the digits to the form the other functions count on: no zero at either end, and for zero
// no digits and scale 0. Trailing zeros go without touching the scale, while each leading zero
// removed lowers it by one: "0050" with scale 4 becomes "5" with scale 2, still 50.
void Normalise(Decimal& d) {
    const auto last = d.digits.find_last_not_of('0');
    if (last == std::string::npos) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    d.digits.resize(last + 1);
    const auto first = d.digits.find_first_not_of('0');
    if (first > 0) {
        d.digits.erase(0, first);
        d.scale -= static_cast<int>(first);
    }
}

}  // namespace

namespace Detail {

// Reads the "d.ddddde+XX" text of std::to_chars' (or printf's) scientific form.
Decimal FromScientificText(std::string_view text, bool negative) {
    Decimal d;
    d.negative = negative;
    const auto e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (c >= '0' && c <= '9') {
            d.digits.push_back(c);
        }
    }
    int exponent = 0;
    std::string_view expText = text.substr(e + 1);
    // std::from_chars accepts a minus sign but no plus; with the plus left in, "+05" would leave
    // the exponent at 0.
    if (!expText.empty() && expText.front() == '+') {
        expText.remove_prefix(1);
    }
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    // The text has one digit before its point and a Decimal has none, hence the 1: "1.25e+01"
    // gives "125" with scale 2, which is 12.5.
    d.scale = exponent + 1;
    Normalise(d);
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the digits dropped. The digits
// are exact, so looking at the first dropped digit decides the rounding.
void RoundToDigits(Decimal& d, int keep) {
    // Nothing to drop. Returning here also guarantees that digits[keep] below exists.
    if (keep >= static_cast<int>(d.digits.size())) {
        return;
    }
    // A negative count means the value is less than a tenth of the last place kept, so it cannot
    // round up: 0.05 to no decimals asks for -1 digits and becomes zero.
    if (keep < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            // The carry ran through all the kept digits: 99.5 kept to two digits goes from "99" to
            // "00", then to "100" with scale 3. With keep 0 there is no digit to raise, and 0.5
            // becomes "1" with scale 1 in the same way.
            d.digits.insert(d.digits.begin(), '1');
            d.scale += 1;
        } else {
            d.digits[static_cast<std::size_t>(i)] += 1;
        }
    }
    Normalise(d);
}

}  // namespace Detail

namespace {

using Detail::FromScientificText;
using Detail::RoundToDigits;

// Every binary double m x 2^e has a finite decimal expansion: -e decimals when e < 0, at most
// 767 significant digits. Asking std::to_chars for at least that many digits gives it exactly;
// asking for no more than needed keeps pattern formatting cheap.
int ExactSignificantDigits(double magnitude) {
    if (magnitude == 0.0) {
        return 1;
    }
    int binaryExponent = 0;
    const double fraction = std::frexp(magnitude, &binaryExponent);
    // frexp gives a fraction from 0.5 up to 1 with at most 53 significant bits, so this is a whole
    // number and the cast loses nothing.
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    binaryExponent -= 53;
    // Moving the trailing zero bits into the exponent avoids counting decimals that do not exist:
    // 0.5 ends as 1 x 2^-1, which needs one decimal. The mantissa is not zero here, as zero
    // returned above.
    const int trailing = std::countr_zero(mantissa);
    binaryExponent += trailing;
    const int decimals = binaryExponent < 0 ? -binaryExponent : 0;
    const int decimalExponent = static_cast<int>(std::floor(std::log10(magnitude)));
    // to_chars counts the digits after the first; the slack covers a log10 one off near a power
    // of ten.
    return std::clamp(decimalExponent + 1 + decimals + 2, 1, 800);
}

Decimal ExactDecimal(double value) {
    // Large enough for the 800 digits that ExactSignificantDigits may ask for, plus the leading
    // digit, the point and the exponent, so to_chars does not run out of room.
    std::array<char, 1024> buffer{};
    const double magnitude = std::fabs(value);
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::scientific, ExactSignificantDigits(magnitude));
    // The digits come from the absolute value, so the sign travels separately; signbit also
    // catches -0.0, which a comparison with 0 would miss.
    return FromScientificText(std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())),
                              std::signbit(value));
}

// T has to stay the caller's own type: the shortest digits that identify the float 0.1 are "1",
// but after widening to double they would be "10000000149011612".
template <class T>
Decimal ShortestDecimal(T value) {
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value), std::chars_format::scientific);
    return FromScientificText(std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())),
                              std::signbit(value));
}

Decimal IntegerDecimal(const Detail::IntegerArgument& value) {
    Decimal d;
    d.negative = value.negative;
    d.digits = std::to_string(value.magnitude);
    // All the digits of a whole number stand before the point, so the scale is their count: 1200
    // gives "1200" with scale 4, then "12" with scale 4.
    d.scale = static_cast<int>(d.digits.size());
    Normalise(d);
    return d;
}

void RoundToDecimals(Decimal& d, int decimals) {
    if (!d.IsZero()) {
        // Turns decimals into a count of digits to keep: 12.345 has scale 2, so two decimals keep
        // four digits of "12345" and give 12.35.
        RoundToDigits(d, d.scale + decimals);
    }
}

// Multiplies by a power of ten by moving the point only, so no digit changes. Zero keeps its scale
// of 0.
void Shift(Decimal& d, int powerOfTen) {
    if (!d.IsZero()) {
        d.scale += powerOfTen;
    }
}

// The digit of 10^position (position 0 is the units, -1 the tenths).
char DigitAt(const Decimal& d, int position) {
    // In 12.5, held as "125" with scale 2, position 0 is index 1 and position -1 is index 2.
    // Positions outside the stored digits read as '0', which is how padding on either side comes
    // about.
    const int index = d.scale - 1 - position;
    if (index < 0 || index >= static_cast<int>(d.digits.size())) {
        return '0';
    }
    return d.digits[static_cast<std::size_t>(index)];
}

void AppendSign(std::string& out, const Decimal& d, const NumberFormatInfo& info) {
    // The negative flag can still be set on a value that was rounded to zero, so zero is tested as
    // well.
    if (d.negative && !d.IsZero()) {
        out += info.negativeSign;
    }
}

void AppendIntegerDigits(std::string& out, const Decimal& d, int minDigits, bool grouped,
                         const NumberFormatInfo& info) {
    // A value below one has a scale of 0 or less; minDigits then supplies the "0" in front of the
    // separator.
    const int count = std::max({d.IsZero() ? 0 : d.scale, minDigits, 0});
    for (int position = count - 1; position >= 0; --position) {
        out.push_back(DigitAt(d, position));
        // Positions count from the units, so groups line up from the right: 1234567 with group
        // size 3 gets separators after positions 6 and 3. Position 0 is left out, or one would
        // trail the number.
        if (grouped && info.groupSize > 0 && position > 0 && position % info.groupSize == 0) {
            out += info.groupSeparator;
        }
    }
}

void AppendFixed(std::string& out, Decimal d, int decimals, bool grouped, const NumberFormatInfo& info) {
    // Rounds its own copy, and before the sign is written: -0.004 with two decimals gives zero and
    // so has no minus.
    RoundToDecimals(d, decimals);
    AppendSign(out, d, info);
    AppendIntegerDigits(out, d, 1, grouped, info);
    if (decimals > 0) {
        out += info.decimalSeparator;
        for (int i = 1; i <= decimals; ++i) {
            out.push_back(DigitAt(d, -i));
        }
    }
}

void AppendExponent(std::string& out, int exponent, char letter, int minDigits, bool alwaysSign,
                    const NumberFormatInfo& info) {
    out.push_back(letter);
    if (exponent < 0) {
        out += info.negativeSign;
    } else if (alwaysSign) {
        out += info.positiveSign;
    }
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < minDigits) {
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    }
    out += digits;
}

// "E" format: one integer digit, exactly `decimals` decimals.
void AppendScientific(std::string& out, Decimal d, int decimals, char letter, const NumberFormatInfo& info) {
    // Keeps one digit before the separator plus the decimals. A carry can raise the exponent, so
    // it is read from the scale afterwards: 9.996 with two decimals becomes "1" with scale 2,
    // exponent 1, written as 1.00E+001.
    RoundToDigits(d, decimals + 1);
    AppendSign(out, d, info);
    const int exponent = d.IsZero() ? 0 : d.scale - 1;
    out.push_back(d.IsZero() ? '0' : d.digits[0]);
    if (decimals > 0) {
        out += info.decimalSeparator;
        for (int i = 1; i <= decimals; ++i) {
            // Normalising dropped the trailing zeros, so the missing decimals are filled in again.
            out.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0');
        }
    }
    AppendExponent(out, exponent, letter, 3, true, info);
}

// The general form of already rounded digits: plain unless the exponent is below -4 or at
// least `limit`.
void AppendGeneral(std::string& out, const Decimal& d, int limit, char letter, bool signedZero,
                   const NumberFormatInfo& info) {
    if (d.IsZero()) {
        // The shortest form asks for this so that -0.0 is told apart from 0; with a given
        // precision the minus is dropped.
        if (signedZero && d.negative) {
            out += info.negativeSign;
        }
        out.push_back('0');
        return;
    }
    AppendSign(out, d, info);
    const int exponent = d.scale - 1;
    const int digitCount = static_cast<int>(d.digits.size());
    // 0.0001 has exponent -4 and stays plain; 0.00001 has -5 and becomes 1E-05.
    if (exponent < -4 || exponent >= limit) {
        out.push_back(d.digits[0]);
        if (digitCount > 1) {
            out += info.decimalSeparator;
            out.append(d.digits, 1);
        }
        AppendExponent(out, exponent, letter, 2, true, info);
        return;
    }
    AppendIntegerDigits(out, d, 1, false, info);
    // Digits beyond the scale are decimals: 12.5 has 3 - 2 = 1, and 0.0001, held as "1" with scale
    // -3, has 1 + 3 = 4.
    const int decimals = digitCount - d.scale;
    if (decimals > 0) {
        out += info.decimalSeparator;
        for (int i = 1; i <= decimals; ++i) {
            out.push_back(DigitAt(d, -i));
        }
    }
}

// ---- Standard formats -------------------------------------------------------------------------

struct StandardFormat {
    char letter = 'G';  // as written
    int precision = -1;  // -1 when none is given
};

// These helpers test plain ASCII, so the C locale has no influence on how a format is read.
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

enum class FormatKind { Standard, Custom, Malformed };

// A letter followed by digits only is a standard format; one with three or more digits is
// malformed rather than silently read as a pattern of literal characters.
FormatKind Classify(std::string_view format, StandardFormat& standard) {
    // An empty format means the general form without a precision. `standard` is filled in only
    // when the result is Standard.
    if (format.empty()) {
        standard = StandardFormat{};
        return FormatKind::Standard;
    }
    if (!IsAsciiLetter(format[0]) ||
        !std::all_of(format.begin() + 1, format.end(), [](char c) { return IsAsciiDigit(c); })) {
        return FormatKind::Custom;
    }
    if (format.size() > 3) {
        return FormatKind::Malformed;
    }
    standard.letter = format[0];
    standard.precision = -1;
    if (format.size() > 1) {
        // A written precision starts from 0, so "N0" asks for no decimals, while "N" keeps -1 and
        // gets the default of 2.
        standard.precision = 0;
        for (char c : format.substr(1)) {
            standard.precision = standard.precision * 10 + (c - '0');
        }
    }
    return FormatKind::Standard;
}

int OrDefault(int precision, int fallback) { return precision < 0 ? fallback : precision; }

// F, N, E, G with a precision and P: the same for every numeric type once the value is exact
// decimal digits. Returns false for letters this group does not know.
bool AppendRounded(std::string& out, const Decimal& exact, const StandardFormat& standard,
                   const NumberFormatInfo& info) {
    switch (Upper(standard.letter)) {
        case 'F':
            AppendFixed(out, exact, OrDefault(standard.precision, 2), false, info);
            return true;
        case 'N':
            AppendFixed(out, exact, OrDefault(standard.precision, 2), true, info);
            return true;
        case 'E':
            AppendScientific(out, exact, OrDefault(standard.precision, 6), standard.letter, info);
            return true;
        case 'P': {
            Decimal scaled = exact;
            // Scaling before the rounding makes the decimals count on the percentage: 0.125
            // becomes 12.5 and is written as 12.50 with the symbol after a space.
            Shift(scaled, 2);
            AppendFixed(out, scaled, OrDefault(standard.precision, 2), true, info);
            out += ' ';
            out += info.percentSymbol;
            return true;
        }
        case 'G': {
            Decimal rounded = exact;
            // Both callers deal with a missing or zero precision themselves, so it is at least 1
            // here. It is the digit count and also the limit for plain notation: 12345 with "G3"
            // keeps "123", its exponent 4 reaches 3, and the result is 1.23E+04.
            RoundToDigits(rounded, standard.precision);
            AppendGeneral(out, rounded, standard.precision, standard.letter == 'g' ? 'e' : 'E', false, info);
            return true;
        }
        default:
            return false;
    }
}

// ---- Custom patterns --------------------------------------------------------------------------

struct Pattern {
    // A view into the format string, which has to outlive the Pattern.
    std::string_view text;
    int integerPlaces = 0;
    int firstIntegerZero = -1;  // index among the integer placeholders
    int fractionPlaces = 0;
    int lastFractionZero = -1;  // index among the fraction placeholders
    bool grouped = false;
    // Commas standing directly after the integer placeholders; each divides the value by 1000.
    int thousandsScale = 0;
    // Each one multiplies the value by 100.
    int percents = 0;
    bool scientific = false;
};

// Length of an exponent marker at `i` ("E0", "e+00", ...), or 0 when the letter is literal.
std::size_t ExponentLength(std::string_view text, std::size_t i) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
        ++j;
    }
    std::size_t zeros = 0;
    while (j + zeros < text.size() && text[j + zeros] == '0') {
        ++zeros;
    }
    // Without a zero after the letter and its optional sign there is no marker: "E+00" gives 4,
    // the "E" of "Each" gives 0.
    return zeros == 0 ? 0 : (j + zeros) - i;
}

// Skips a quoted literal or an escape starting at `i`; returns the index after it.
std::size_t SkipLiteral(std::string_view text, std::size_t i) {
    const char c = text[i];
    if (c == '\\') {
        return std::min(i + 2, text.size());
    }
    const auto close = text.find(c, i + 1);
    // A quote that is not closed takes the rest of the text as its literal.
    return close == std::string_view::npos ? text.size() : close + 1;
}

// Counts the placeholders and settles scaling and grouping before anything is written, as the
// output depends on what comes later in the text. "#,##0.00" gives four integer places with the
// first zero at index 3, two fraction places with the last zero at index 1, and grouping.
Pattern Analyse(std::string_view text) {
    Pattern p;
    p.text = text;
    bool afterPoint = false;
    int pendingCommas = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\\' || c == '\'' || c == '"') {
            i = SkipLiteral(text, i);
            continue;
        }
        if (c == '0' || c == '#') {
            if (afterPoint) {
                if (c == '0') {
                    p.lastFractionZero = p.fractionPlaces;
                }
                ++p.fractionPlaces;
            } else {
                // What a comma means shows only in what follows it: another integer placeholder
                // makes it a request for grouping, the point or the end of the text makes it a
                // division by 1000. Until then it stays pending.
                if (pendingCommas > 0) {
                    p.grouped = true;
                    pendingCommas = 0;
                }
                if (c == '0' && p.firstIntegerZero < 0) {
                    p.firstIntegerZero = p.integerPlaces;
                }
                ++p.integerPlaces;
            }
        } else if (c == '.' && !afterPoint && !p.scientific) {
            afterPoint = true;
            p.thousandsScale += pendingCommas;
            pendingCommas = 0;
        } else if (c == ',' && !afterPoint && p.integerPlaces > 0) {
            ++pendingCommas;
        } else if (c == '%') {
            ++p.percents;
        } else if ((c == 'E' || c == 'e') && !p.scientific) {
            if (const auto length = ExponentLength(text, i); length > 0) {
                p.scientific = true;
                i += length;
                continue;
            }
        }
        ++i;
    }
    p.thousandsScale += pendingCommas;
    return p;
}

// Rounds the value as the pattern asks; for scientific patterns also returns the exponent and
// leaves the digits scaled so that the integer placeholders take the leading digits.
int RoundForPattern(Decimal& d, const Pattern& p) {
    // "0,," has two scaling commas, so 12345678 is shifted by -6 to 12.345678 before rounding and
    // shows as 12.
    Shift(d, 2 * p.percents - 3 * p.thousandsScale);
    if (!p.scientific) {
        RoundToDecimals(d, p.fractionPlaces);
        return 0;
    }
    RoundToDigits(d, std::max(1, p.integerPlaces + p.fractionPlaces));
    if (d.IsZero()) {
        return 0;
    }
    // With two integer places and one fraction place, 12345 is rounded to "123" with scale 5; the
    // exponent returned is 3 and the scale becomes 2, so the digits read 12.3.
    const int exponent = d.scale - p.integerPlaces;
    d.scale = p.integerPlaces;
    return exponent;
}

void AppendPattern(std::string& out, const Decimal& d, int exponent, const Pattern& p, bool withSign,
                   const NumberFormatInfo& info) {
    if (withSign) {
        AppendSign(out, d, info);
    }
    const std::string_view text = p.text;
    const int integerDigits = d.IsZero() ? 0 : std::max(d.scale, 0);
    // From the first '0' on, each integer place shows a digit even when the value has none there:
    // "#,##0" forces 1, "0000" forces 4.
    const int minInteger = p.firstIntegerZero < 0 ? 0 : p.integerPlaces - p.firstIntegerZero;
    const int shownInteger = std::max(integerDigits, minInteger);
    const int fractionDigits = d.IsZero() ? 0 : std::max(0, static_cast<int>(d.digits.size()) - d.scale);
    // Decimals appear as far as the value has them and the pattern has places, but at least up to
    // the last '0': "0.0##" writes 1.25 as 1.25 and 1 as 1.0.
    const int shownFraction = std::max(std::min(fractionDigits, p.fractionPlaces), p.lastFractionZero + 1);

    auto emitDigit = [&](int position) {
        out.push_back(DigitAt(d, position));
        if (p.grouped && info.groupSize > 0 && position > 0 && position % info.groupSize == 0) {
            out += info.groupSeparator;
        }
    };
    // Without integer placeholders the integer digits still have to appear, before the point.
    auto emitLooseInteger = [&]() {
        for (int position = integerDigits - 1; position >= 0; --position) {
            emitDigit(position);
        }
    };

    bool afterPoint = false;
    bool looseIntegerDone = p.integerPlaces > 0;
    int integerIndex = 0;
    int fractionIndex = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\\') {
            if (i + 1 < text.size()) {
                // The escaped character is copied as it is; a backslash at the very end writes
                // nothing.
                out.push_back(text[i + 1]);
            }
            i += 2;
            continue;
        }
        if (c == '\'' || c == '"') {
            const auto end = SkipLiteral(text, i);
            // Leaves the closing quote out of the copied text. The test end > i + 1 keeps an
            // opening quote that is the last character from being taken for its own closing one.
            const auto close = (end > i + 1 && end <= text.size() && text[end - 1] == c) ? end - 1 : end;
            out.append(text.substr(i + 1, close - (i + 1)));
            i = end;
            continue;
        }
        if (c == '0' || c == '#') {
            if (afterPoint) {
                if (fractionIndex < shownFraction) {
                    out.push_back(DigitAt(d, -(fractionIndex + 1)));
                }
                ++fractionIndex;
            } else {
                const int position = p.integerPlaces - 1 - integerIndex;
                if (integerIndex == 0) {
                    // The first placeholder also writes the digits that have no placeholder of
                    // their own: 12345 with "00-00" puts 123 before the dash and 45 after it.
                    for (int extra = shownInteger - 1; extra > position; --extra) {
                        emitDigit(extra);
                    }
                }
                // A place above the shown digits writes nothing, so "#" leaves no trace of a zero.
                if (position < shownInteger) {
                    emitDigit(position);
                }
                ++integerIndex;
            }
        } else if (c == '.' && !afterPoint && !p.scientific) {
            afterPoint = true;
            if (!looseIntegerDone) {
                emitLooseInteger();
                looseIntegerDone = true;
            }
            // Without decimals to show there is no separator either: 5 with "0.##" is written as
            // 5.
            if (shownFraction > 0) {
                out += info.decimalSeparator;
            }
        } else if (c == ',') {
            // Group separators and scaling were settled by the analysis.
        } else if (c == '%') {
            out += info.percentSymbol;
        } else if ((c == 'E' || c == 'e') && p.scientific && ExponentLength(text, i) > 0) {
            const auto length = ExponentLength(text, i);
            const bool alwaysSign = text[i + 1] == '+';
            // The zeros set the least number of exponent digits: "E+00" is 4 long, and without the
            // letter and the sign 2 remain. A '-' or no sign at all shows the sign only for
            // negative exponents.
            const std::size_t zeros = length - ((text[i + 1] == '+' || text[i + 1] == '-') ? 2 : 1);
            AppendExponent(out, exponent, c, static_cast<int>(zeros), alwaysSign, info);
            i += length;
            continue;
        } else {
            out.push_back(c);
        }
        ++i;
    }
}

// At most three sections: positive (and zero), negative, zero.
struct Sections {
    std::array<std::string_view, 3> parts{};
    std::size_t count = 0;

    std::size_t size() const { return count; }
    std::string_view operator[](std::size_t i) const { return parts[i]; }
};

Sections SplitSections(std::string_view format) {
    Sections sections;
    std::size_t start = 0;
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        // Semicolons inside quotes or after a backslash are text and do not split the format.
        if (c == '\\' || c == '\'' || c == '"') {
            i = SkipLiteral(format, i);
            continue;
        }
        // After two splits the rest is the third section, further semicolons included, so the
        // count cannot pass the array's three entries.
        if (c == ';' && sections.count < 2) {
            sections.parts[sections.count++] = format.substr(start, i - start);
            start = i + 1;
        }
        ++i;
    }
    sections.parts[sections.count++] = format.substr(start);
    return sections;
}

void AppendCustom(std::string& out, const Decimal& exact, std::string_view format, const NumberFormatInfo& info) {
    const Sections sections = SplitSections(format);
    std::string_view chosen = sections[0];
    bool withSign = true;
    // An empty section counts as not given, and the first one is used in its place.
    if (exact.IsZero() && sections.size() > 2 && !sections[2].empty()) {
        chosen = sections[2];
        withSign = false;
    } else if (exact.negative && !exact.IsZero() && sections.size() > 1 && !sections[1].empty()) {
        // The negative section shows the sign in its own way, so none is added: -5 with "0;(0)"
        // gives (5).
        chosen = sections[1];
        withSign = false;
    }
    Pattern pattern = Analyse(chosen);
    Decimal d = exact;
    // Rounding has to wait for the section, since its placeholders decide the number of decimals.
    // The check after it therefore covers values that only become zero here, such as -0.01 with
    // "0.0;(0.0)", which ends as 0.0 from the first section.
    int exponent = RoundForPattern(d, pattern);
    if (d.IsZero() && !exact.IsZero()) {
        // A value that rounds to zero is written as zero: by the zero section when there is one,
        // else by the first section, without a sign.
        chosen = sections.size() > 2 && !sections[2].empty() ? sections[2] : sections[0];
        withSign = false;
        pattern = Analyse(chosen);
        d = Decimal{};
        exponent = RoundForPattern(d, pattern);
    }
    if (!withSign) {
        d.negative = false;
    }
    AppendPattern(out, d, exponent, pattern, withSign, info);
}

// Every check that can refuse the format comes before the first character is appended, so a
// refused format leaves `out` as it was.
template <class T>
bool AppendFloating(std::string& out, T value, std::string_view format, const NumberFormatInfo& info,
                    int plainDigitLimit) {
    StandardFormat standard;
    const FormatKind kind = Classify(format, standard);
    if (kind == FormatKind::Malformed) {
        return false;
    }
    if (kind == FormatKind::Standard) {
        const char letter = Upper(standard.letter);
        if (letter != 'G' && letter != 'R' && letter != 'F' && letter != 'N' && letter != 'E' && letter != 'P') {
            return false;
        }
    }
    // Tested after the format, so an unknown letter is refused for NaN and infinity as well. These
    // values have no digits, and their symbols ignore precision and pattern.
    if (std::isnan(value)) {
        out += info.nanSymbol;
        return true;
    }
    if (std::isinf(value)) {
        out += value < 0 ? info.negativeInfinitySymbol : info.positiveInfinitySymbol;
        return true;
    }
    if (kind == FormatKind::Custom) {
        // Widening a float to double is exact, so the digits are those of the float's true value.
        AppendCustom(out, ExactDecimal(static_cast<double>(value)), format, info);
        return true;
    }
    const char letter = Upper(standard.letter);
    if (letter == 'R' || (letter == 'G' && standard.precision <= 0)) {
        const Decimal shortest = ShortestDecimal(value);
        // The limit grows with the digits there are: the double 1234567890123456 has 16 digits and
        // exponent 15 and stays plain, while 1e15 has one digit, reaches the limit of 15 and
        // becomes 1E+15.
        const int limit = std::max(plainDigitLimit, static_cast<int>(shortest.digits.size()));
        AppendGeneral(out, shortest, limit, standard.letter == 'g' || standard.letter == 'r' ? 'e' : 'E', true, info);
        return true;
    }
    // The result needs no check: the letters let through above are either handled already or known
    // to AppendRounded.
    AppendRounded(out, ExactDecimal(static_cast<double>(value)), standard, info);
    return true;
}

void AppendHexadecimal(std::string& out, std::uint64_t bits, int bytes, int minDigits, bool upper) {
    // Cuts the bits to the width of the argument's type, so a one-byte -1 gives FF and not sixteen
    // digits. Eight bytes need no mask, and shifting by 64 would be undefined.
    if (bytes < 8) {
        bits &= (std::uint64_t{1} << (bytes * 8)) - 1;
    }
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::array<char, 16> digits{};
    std::size_t count = 0;
    // Runs at least once so that zero gives "0". The digits come out lowest first and are written
    // back in reverse.
    do {
        digits[count++] = alphabet[bits & 0xF];
        bits >>= 4;
    } while (bits != 0);
    if (static_cast<int>(count) < minDigits) {
        out.append(static_cast<std::size_t>(minDigits) - count, '0');
    }
    while (count > 0) {
        out.push_back(digits[--count]);
    }
}

template <class T>
std::optional<std::string> Formatted(bool (*append)(std::string&, T, std::string_view, const NumberFormatInfo&),
                                     T value, std::string_view format, const NumberFormatInfo& info) {
    // Starts from an empty string of its own, so a refused format yields nullopt and no partial
    // text.
    std::string out;
    if (!append(out, value, format, info)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

bool TryAppendNumber(std::string& out, double value, std::string_view format, const NumberFormatInfo& info) {
    return AppendFloating(out, value, format, info, 15);
}

bool TryAppendNumber(std::string& out, float value, std::string_view format, const NumberFormatInfo& info) {
    return AppendFloating(out, value, format, info, 7);
}

std::optional<std::string> TryFormatNumber(double value, std::string_view format, const NumberFormatInfo& info) {
    // Naming the type explicitly picks the matching TryAppendNumber overload for the function
    // pointer.
    return Formatted<double>(&TryAppendNumber, value, format, info);
}

std::optional<std::string> TryFormatNumber(float value, std::string_view format, const NumberFormatInfo& info) {
    return Formatted<float>(&TryAppendNumber, value, format, info);
}

namespace Detail {

bool TryAppendInteger(std::string& out, const IntegerArgument& value, std::string_view format,
                      const NumberFormatInfo& info) {
    StandardFormat standard;
    const FormatKind kind = Classify(format, standard);
    if (kind == FormatKind::Malformed) {
        return false;
    }
    const Decimal exact = IntegerDecimal(value);
    if (kind == FormatKind::Custom) {
        AppendCustom(out, exact, format, info);
        return true;
    }
    switch (Upper(standard.letter)) {
        case 'R':
        case 'D':
            AppendSign(out, exact, info);
            // The precision is a least number of digits, not counting the sign: -42 with "D5"
            // gives -00042. Without one, the -1 is raised to 1 so that zero still shows a digit.
            AppendIntegerDigits(out, exact, std::max(1, standard.precision), false, info);
            return true;
        case 'X':
            // Works on the raw bits and not on the Decimal, so a negative value gets no minus. The
            // case of the letter picks the case of the digits.
            AppendHexadecimal(out, value.bits, value.bytes, standard.precision, standard.letter == 'X');
            return true;
        case 'G':
            // Without a precision an integer shows all its digits and has no exponent, however
            // long it is; with one it is rounded by AppendRounded.
            if (standard.precision <= 0) {
                AppendSign(out, exact, info);
                AppendIntegerDigits(out, exact, 1, false, info);
                return true;
            }
            break;
        default:
            break;
    }
    // Letters unknown there too give false, with nothing appended to `out`.
    return AppendRounded(out, exact, standard, info);
}

std::optional<std::string> TryFormatInteger(const IntegerArgument& value, std::string_view format,
                                            const NumberFormatInfo& info) {
    std::string out;
    if (!TryAppendInteger(out, value, format, info)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace Detail

}  // namespace Engine
