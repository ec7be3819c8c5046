/*
 * Does decimal arithmetic by lifting the three mantissa words into an arbitrary-width integer,
 * working exactly there, and packing the result back into 96 bits. Products and nonzero float or
 * double input end in DecimalAccess::Make, which does the narrowing and throws when the integer
 * part cannot fit. The binary conversions go through printed text, so the C library does their
 * rounding. Comparison and text output only read the mantissa.
 */
#include "platform/runtime/Decimal.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace Engine {

using boost::multiprecision::cpp_int;

namespace {

constexpr int kMaxScale = 28;

const cpp_int& MantissaLimit() {
    static const cpp_int limit = cpp_int(1) << 96;
    return limit;
}

cpp_int PowerOfTen(int exponent) {
    cpp_int p = 1;
    for (int i = 0; i < exponent; ++i) p *= 10;
    return p;
}

// value / divisor rounded to the nearest integer, halves to the even neighbour.
cpp_int DivideRoundingHalfEven(const cpp_int& value, const cpp_int& divisor) {
    // Both operands must be non-negative, since % takes the sign of the dividend. 25 / 10 is a tie
    // at 2, which is even and stays 2; 35 / 10 is a tie at 3, which is odd and becomes 4.
    cpp_int quotient = value / divisor;
    cpp_int twiceRemainder = (value % divisor) * 2;
    if (twiceRemainder > divisor || (twiceRemainder == divisor && (quotient & 1) != 0)) ++quotient;
    return quotient;
}

}  // namespace

struct DecimalAccess {
    static cpp_int Mantissa(const Decimal& d) {
        return (cpp_int(d.high_) << 64) | (cpp_int(d.middle_) << 32) | cpp_int(d.low_);
    }

    // Builds the decimal of (negative ? -1 : 1) * mantissa / 10^scale, reducing the scale with
    // one rounding when the mantissa is too wide or the scale too large.
    static Decimal Make(const cpp_int& mantissa, int scale, bool negative) {
        cpp_int m = mantissa;
        if (scale > kMaxScale || m >= MantissaLimit()) {
            int drop = scale > kMaxScale ? scale - kMaxScale : 0;
            // Each pass divides the original mantissa again, so the result is rounded once: 149
            // cut by two digits gives 1, while going through 15 would give 2. The limit is checked
            // after rounding because rounding up can carry to 2^96.
            for (;; ++drop) {
                // Dropping more digits than the scale holds would cut into the integer part.
                if (drop > scale) throw std::overflow_error("Decimal: value was either too large or too small");
                m = DivideRoundingHalfEven(mantissa, PowerOfTen(drop));
                if (m < MantissaLimit()) break;
            }
            scale -= drop;
        }
        Decimal d;
        d.low_ = static_cast<std::uint32_t>(m & 0xFFFFFFFFu);
        d.middle_ = static_cast<std::uint32_t>((m >> 32) & 0xFFFFFFFFu);
        d.high_ = static_cast<std::uint32_t>((m >> 64) & 0xFFFFFFFFu);
        d.scale_ = static_cast<std::uint8_t>(scale);
        // Needs the mantissa words already stored, since IsZero reads them; a product that rounds
        // to zero loses its sign here.
        d.negative_ = negative && !d.IsZero();
        return d;
    }

    // The double (or float, widened) rounded to `digits` significant digits and at most 28 places.
    static Decimal FromBinary(double value, int digits) {
        if (!std::isfinite(value)) throw std::overflow_error("Decimal: value is not a finite number");
        bool negative = std::signbit(value);
        double magnitude = std::fabs(value);
        if (magnitude >= 79228162514264337593543950336.0) {
            throw std::overflow_error("Decimal: value was either too large or too small");
        }
        if (magnitude == 0.0) return Decimal();

        // glibc prints the exact binary value rounded once, halves to even.
        char text[64];
        std::snprintf(text, sizeof text, "%.*e", digits - 1, magnitude);
        std::string_view view(text);
        auto ePos = view.find('e');
        int exponent = std::atoi(text + ePos + 1);
        std::string mantissaDigits;
        for (char c : view.substr(0, ePos)) {
            if (c != '.') mantissaDigits.push_back(c);
        }
        // 100.0 prints as 1.00000000000000e+02, so fifteen digits with exponent 2 give scale 12;
        // the loop further down strips twelve zeros and leaves 100 with scale 0.
        int scale = digits - 1 - exponent;
        if (scale > kMaxScale) {
            // Fewer significant digits fit: round the original value at the 28th place instead.
            std::snprintf(text, sizeof text, "%.*f", kMaxScale, magnitude);
            mantissaDigits.clear();
            for (char c : std::string_view(text)) {
                if (c != '.') mantissaDigits.push_back(c);
            }
            scale = kMaxScale;
        }
        // cpp_int reads a leading zero as an octal prefix.
        auto firstDigit = mantissaDigits.find_first_not_of('0');
        // Text made only of zeros, from a magnitude that rounds away at the 28th place, has no
        // such digit and becomes a plain 0.
        cpp_int mantissa(firstDigit == std::string::npos ? std::string("0") : mantissaDigits.substr(firstDigit));
        if (scale < 0) {
            mantissa *= PowerOfTen(-scale);
            scale = 0;
        }
        while (scale > 0 && mantissa % 10 == 0) {
            mantissa /= 10;
            --scale;
        }
        if (mantissa >= MantissaLimit()) throw std::overflow_error("Decimal: value was either too large or too small");
        return Make(mantissa, scale, negative);
    }
};

Decimal::Decimal(long long value) {
    // Negating in unsigned arithmetic covers the smallest long long, whose magnitude 2^63 has no
    // signed counterpart.
    auto magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    *this = Decimal(magnitude);
    negative_ = value < 0;
}

Decimal::Decimal(unsigned long long value)
    : low_(static_cast<std::uint32_t>(value)), middle_(static_cast<std::uint32_t>(value >> 32)) {}

Decimal::Decimal(double value) { *this = DecimalAccess::FromBinary(value, 15); }

// Widening is exact, so 0.3f arrives as about 0.3000000119; seven digits cut that back to 0.3.
Decimal::Decimal(float value) { *this = DecimalAccess::FromBinary(static_cast<double>(value), 7); }

Decimal Decimal::FromBits(std::int32_t low, std::int32_t middle, std::int32_t high, std::int32_t flags) {
    auto f = static_cast<std::uint32_t>(flags);
    int scale = static_cast<int>((f >> 16) & 0xFF);
    if ((f & ~0x80FF0000u) != 0 || scale > kMaxScale) {
        throw std::invalid_argument("Decimal: invalid flags word in decimal bits");
    }
    Decimal d;
    d.low_ = static_cast<std::uint32_t>(low);
    d.middle_ = static_cast<std::uint32_t>(middle);
    d.high_ = static_cast<std::uint32_t>(high);
    d.scale_ = static_cast<std::uint8_t>(scale);
    // A zero mantissa keeps its sign bit here, so GetBits returns the same flags; ToString and the
    // comparison ignore the sign of a zero.
    d.negative_ = (f & 0x80000000u) != 0;
    return d;
}

std::array<std::int32_t, 4> Decimal::GetBits() const {
    std::uint32_t flags = (static_cast<std::uint32_t>(scale_) << 16) | (negative_ ? 0x80000000u : 0u);
    return {static_cast<std::int32_t>(low_), static_cast<std::int32_t>(middle_), static_cast<std::int32_t>(high_),
            static_cast<std::int32_t>(flags)};
}

std::string Decimal::ToString() const {
    std::string digits = DecimalAccess::Mantissa(*this).str();
    // Mantissa 5 with scale 2 becomes "005", so the point has a digit before it: "0.05".
    if (digits.size() <= scale_) digits.insert(0, scale_ + 1 - digits.size(), '0');
    if (scale_ > 0) digits.insert(digits.size() - scale_, 1, '.');
    if (negative_ && !IsZero()) digits.insert(0, 1, '-');
    return digits;
}

double Decimal::ToDouble() const {
    // strtod rounds the exact decimal text correctly.
    return std::strtod(ToString().c_str(), nullptr);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    // Two 96-bit mantissas can need 192 bits and the scales can add up to 56; both stay exact
    // until Make narrows them.
    cpp_int product = DecimalAccess::Mantissa(a) * DecimalAccess::Mantissa(b);
    return DecimalAccess::Make(product, a.scale_ + b.scale_, a.negative_ != b.negative_);
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    bool aNegative = a.negative_ && !a.IsZero();
    bool bNegative = b.negative_ && !b.IsZero();
    if (aNegative != bNegative) return aNegative ? std::strong_ordering::less : std::strong_ordering::greater;
    cpp_int ma = DecimalAccess::Mantissa(a);
    cpp_int mb = DecimalAccess::Mantissa(b);
    // Bringing both to the larger scale keeps the comparison exact: 1.5 against 1.50 becomes 150
    // against 150.
    if (a.scale_ < b.scale_) ma *= PowerOfTen(b.scale_ - a.scale_);
    if (b.scale_ < a.scale_) mb *= PowerOfTen(a.scale_ - b.scale_);
    auto magnitude = ma < mb ? std::strong_ordering::less
                             : (ma > mb ? std::strong_ordering::greater : std::strong_ordering::equal);
    if (!aNegative) return magnitude;
    // Reverses the order for two negatives: -2 has the larger magnitude, so it is less than -1.
    return 0 <=> magnitude;
}

}  // namespace Engine
