#pragma once
// Texts of numbers: default texts, standard formats and custom patterns.
//
// Default texts (an empty format, "G" or "G0", and "R"): the shortest digits that read back to the
// same value of the argument's own type, so 0.1f reads "0.1" and 0.1 + 0.2 reads
// "0.30000000000000004". Scientific form ("1E+15", "1.5E-05": mantissa, "E", a sign and at least
// two exponent digits) is used when the decimal exponent is below -4 or at least the larger of the
// digit count and 15 for double (7 for float); otherwise plain digits. Negative zero reads "-0"
// here (so that the text reads back as the same value); NaN and the infinities read as the format
// info's symbols ("NaN", "Infinity", "-Infinity") in every format. Integers read as their decimal
// digits.
//
// Standard formats: one letter and an optional precision of one or two digits.
//   D[n]  integers only: at least n digits, zero-padded.                      -42 D5 -> "-00042"
//   X[n]  integers only: hexadecimal of the two's complement at the argument's width, upper case
//         for X, lower case for x, at least n digits.                         -1 (int32) X -> "FFFFFFFF"
//   F[n]  fixed point with n decimals (default 2).                            1234.5 F1 -> "1234.5"
//   N[n]  as F with group separators.                                         1234.5 N0 -> "1,235"
//   E[n]  scientific with n decimals (default 6), exponent sign and at least three digits:
//         1234.5 E2 -> "1.23E+003"; e writes a lower-case e.
//   G[n]  at most n significant digits, trailing zeros dropped, scientific form when the exponent
//         is below -4 or at least n (G or G0: the default text). 12345 G3 -> "1.23E+04".
//   P[n]  the value times 100 with n decimals (default 2) and groups, then " %".   0.5 P0 -> "50 %"
//   R     the default text (shortest round trip).
// Letters are case-insensitive except for the case of X and E in the output.
//
// Custom patterns (anything that is not a standard format): "0" a digit or a zero, "#" a digit
// if there is one, "." the decimal separator (written only when a decimal follows), "," between
// digit placeholders turns group separators on and right before the decimal point (or at the end
// of the digits) divides by 1000 each, "%" multiplies by 100 and writes the percent symbol,
// "E0" / "E+0" / "E-0" (or lower-case e) scientific form with at least as many exponent digits as
// zeros, '...' or "..." literal text, "\" escapes the next character, ";" separates the sections
// for positive (and zero), negative and zero values. Other characters are copied. Integer digits
// that do not fit the placeholders are all written. With one section a negative value gets the
// negative sign; with two or three the chosen section supplies any sign. A value that is zero
// after rounding is written by the zero section if there is one, else by the first, and never
// with a minus sign ("0.#" of -0.04 is "0").
//
// Rounding: every format that cuts digits (custom patterns, F, N, E, G with a precision, P)
// rounds the exact decimal expansion of the binary value half away from zero: 0.125 with "0.##"
// is "0.13", 2.5 with "0" is "3", and 1.005 with "F2" is "1.00" because the double nearest to
// 1.005 lies below it. Float arguments are expanded as the float's own value.
//
// A standard format the argument's type does not have (D or X for a floating value, an unknown
// letter, a precision of three digits or more) is malformed: TryFormatNumber returns no text and
// FormatNumber returns the format as it stands. Nothing here throws except on allocation failure.
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/runtime/NumberFormatInfo.h"

namespace Engine {

namespace Detail {

// An integer of any width reduced to what the formats need: its magnitude and sign, and its bits
// at the original width for hexadecimal.
struct IntegerArgument {
    std::uint64_t magnitude = 0;
    bool negative = false;
    std::uint64_t bits = 0;
    int bytes = 8;
};

template <class T>
IntegerArgument MakeIntegerArgument(T value) {
    IntegerArgument arg;
    arg.bytes = static_cast<int>(sizeof(T));
    if constexpr (std::is_signed_v<T>) {
        const auto wide = static_cast<std::int64_t>(value);
        arg.negative = wide < 0;
        // Negating in unsigned arithmetic keeps the minimum value exact.
        arg.magnitude = arg.negative ? 0 - static_cast<std::uint64_t>(wide) : static_cast<std::uint64_t>(wide);
        arg.bits = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
    } else {
        arg.magnitude = static_cast<std::uint64_t>(value);
        arg.bits = arg.magnitude;
    }
    return arg;
}

std::optional<std::string> TryFormatInteger(const IntegerArgument& value, std::string_view format,
                                            const NumberFormatInfo& info);
bool TryAppendInteger(std::string& out, const IntegerArgument& value, std::string_view format,
                      const NumberFormatInfo& info);

// A non-negative decimal: 0.d1 d2 d3 ... x 10^scale, without trailing zeros. No digits is zero.
// The sign is kept apart because rounding may turn a negative value into zero. Open to the game's
// own number texts that prepare their digits differently but round them the same way.
struct Decimal {
    std::string digits;
    int scale = 0;
    bool negative = false;

    bool IsZero() const { return digits.empty(); }
};

// Reads the "d.ddddde+XX" text of std::to_chars' (or printf's) scientific form.
Decimal FromScientificText(std::string_view text, bool negative);

// Keeps the first `keep` digits, rounding half away from zero on the digits dropped (all of them
// when keep is negative); the result has no trailing zeros, and zero has scale 0.
void RoundToDigits(Decimal& d, int keep);

}  // namespace Detail

// Integer types that format as numbers: every standard integer type except bool and the
// character types (signed char and unsigned char count as 8-bit integers).
template <class T>
concept FormattableInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                             !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> &&
                             !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

std::optional<std::string> TryFormatNumber(double value, std::string_view format = {},
                                           const NumberFormatInfo& info = NumberFormatInfo::Invariant());
std::optional<std::string> TryFormatNumber(float value, std::string_view format = {},
                                           const NumberFormatInfo& info = NumberFormatInfo::Invariant());

template <FormattableInteger T>
std::optional<std::string> TryFormatNumber(T value, std::string_view format = {},
                                           const NumberFormatInfo& info = NumberFormatInfo::Invariant()) {
    return Detail::TryFormatInteger(Detail::MakeIntegerArgument(value), format, info);
}

// As TryFormatNumber, appending the text to `out` (whose capacity a caller may keep); false, with
// `out` as it was, for a malformed format.
bool TryAppendNumber(std::string& out, double value, std::string_view format = {},
                     const NumberFormatInfo& info = NumberFormatInfo::Invariant());
bool TryAppendNumber(std::string& out, float value, std::string_view format = {},
                     const NumberFormatInfo& info = NumberFormatInfo::Invariant());

template <FormattableInteger T>
bool TryAppendNumber(std::string& out, T value, std::string_view format = {},
                     const NumberFormatInfo& info = NumberFormatInfo::Invariant()) {
    return Detail::TryAppendInteger(out, Detail::MakeIntegerArgument(value), format, info);
}

// As TryFormatNumber, with a malformed format giving the format text itself.
template <class T>
    requires FormattableInteger<T> || std::same_as<T, double> || std::same_as<T, float>
std::string FormatNumber(T value, std::string_view format = {},
                         const NumberFormatInfo& info = NumberFormatInfo::Invariant()) {
    if (auto text = TryFormatNumber(value, format, info)) {
        return std::move(*text);
    }
    return std::string(format);
}

}  // namespace Engine
