/*
 * Moves values between the arbitrary-precision integer and doubles, decimals, text and 64-bit
 * integers, and guards the operations that have invalid operands. The double and decimal
 * constructors rebuild the number from a mantissa and a scale, while Parse leaves the reading to
 * TryParse and turns its empty result into an exception. The compound division operators in the
 * header go through the two operators here, so they share the zero checks.
 */
#include "platform/runtime/BigInteger.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/runtime/Decimal.h"

namespace Engine {

BigInteger::BigInteger(double value) {
    if (!std::isfinite(value)) throw std::overflow_error("BigInteger: value is not a finite number");
    // Every finite double is an integer times a power of two: build it exactly from its parts.
    int exponent = 0;
    double fraction = std::frexp(std::trunc(value), &exponent);  // |fraction| in [0.5, 1)
    // Also taken by values such as 0.7, which truncate to zero; value_ keeps its default of zero.
    if (fraction == 0.0) return;
    constexpr int kBits = std::numeric_limits<double>::digits;
    // Scaling by 2^53 makes the fraction a whole number below 2^53 in magnitude, so the cast to 64
    // bits loses nothing.
    auto mantissa = static_cast<std::int64_t>(std::ldexp(fraction, kBits));
    value_ = mantissa;
    int shift = exponent - kBits;
    if (shift > 0) value_ <<= shift;
    // For 5.0, frexp gives 0.625 and exponent 3: the mantissa is 5 * 2^50, the shift is -50, and
    // the division leaves 5.
    if (shift < 0) value_ /= Raw(1) << -shift;  // exact: the truncated value has no fraction bits
}

BigInteger::BigInteger(const Decimal& value) {
    auto bits = value.GetBits();
    // Each word is taken as unsigned 32 bits, so a set top bit counts as magnitude and not as a
    // sign.
    Raw mantissa = (Raw(static_cast<std::uint32_t>(bits[2])) << 64) | (Raw(static_cast<std::uint32_t>(bits[1])) << 32) |
                   Raw(static_cast<std::uint32_t>(bits[0]));
    Raw divisor = 1;
    for (int i = 0; i < value.Scale(); ++i) divisor *= 10;
    // A mantissa of 1275 with scale 2 gives 1275 / 100 = 12. The sign is applied afterwards.
    value_ = mantissa / divisor;
    if (value.IsNegative()) value_ = -value_;
}

std::optional<BigInteger> BigInteger::TryParse(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        i = 1;
    }
    // Rejects both empty text and a lone sign.
    if (i == text.size()) return std::nullopt;
    for (std::size_t j = i; j < text.size(); ++j) {
        if (text[j] < '0' || text[j] > '9') return std::nullopt;
    }
    // cpp_int reads a leading zero as an octal prefix.
    auto digits = text.substr(i);
    // "-007" leaves "7" and becomes -7; "000" has no other digit to start from, so a single "0"
    // stands in.
    auto firstDigit = digits.find_first_not_of('0');
    Raw value(firstDigit == std::string_view::npos ? std::string("0") : std::string(digits.substr(firstDigit)));
    if (negative) value = -value;
    return BigInteger(std::move(value));
}

BigInteger BigInteger::Parse(std::string_view text) {
    auto parsed = TryParse(text);
    if (!parsed) throw std::invalid_argument("not an integer: \"" + std::string(text) + "\"");
    return *parsed;
}

BigInteger BigInteger::Pow(const BigInteger& base, int exponent) {
    // Must precede the cast to unsigned, which would turn -1 into a huge exponent.
    if (exponent < 0) throw std::out_of_range("BigInteger::Pow: negative exponent");
    return BigInteger(Raw(boost::multiprecision::pow(base.value_, static_cast<unsigned>(exponent))));
}

BigInteger BigInteger::Abs(const BigInteger& value) { return BigInteger(Raw(boost::multiprecision::abs(value.value_))); }

double BigInteger::ToDouble() const {
    // cpp_int's conversion rounds to nearest and gives an infinity when the value is too large.
    return value_.convert_to<double>();
}

std::int64_t BigInteger::ToInt64() const {
    // Compared as big integers, so the test itself cannot overflow; both 64-bit limits are still
    // accepted.
    if (value_ > std::numeric_limits<std::int64_t>::max() || value_ < std::numeric_limits<std::int64_t>::min()) {
        throw std::overflow_error("BigInteger: value does not fit in 64 bits");
    }
    return value_.convert_to<std::int64_t>();
}

BigInteger operator/(const BigInteger& a, const BigInteger& b) {
    if (b.IsZero()) throw std::domain_error("BigInteger: division by zero");
    return BigInteger(BigInteger::Raw(a.value_ / b.value_));
}

BigInteger operator%(const BigInteger& a, const BigInteger& b) {
    if (b.IsZero()) throw std::domain_error("BigInteger: division by zero");
    return BigInteger(BigInteger::Raw(a.value_ % b.value_));
}

}  // namespace Engine
