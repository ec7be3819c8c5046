#pragma once
// The platform's 128-bit decimal number: a 96-bit unsigned mantissa (three 32-bit words low, middle,
// high), a power-of-ten scale from 0 to 28 and a sign. The value is (sign) mantissa / 10^scale.
// Trailing zeros are significant for the text: 1.50 (mantissa 150, scale 2) prints "1.50" and still
// equals 1.5.
//
// GetBits() gives the four words as the platform lays them out: low, middle, high, and a flags word
// with the scale in bits 16 to 23 and the sign in bit 31 (all other bits zero). FromBits() accepts
// exactly that layout and throws std::invalid_argument for anything else.
//
// Conversions follow the platform's rules:
// - from an integer: exact, scale 0;
// - from a double: the value rounded to 15 significant digits, and to at most 28 decimal places
//   (one rounding of the exact binary value, halves to even), trailing zeros dropped
//   (0.1 -> 0.1, 100.0 -> 100, 1e-28 -> 0.0000000000000000000000000001); magnitudes that round
//   below 1e-28 give 0. NaN, infinities and magnitudes from 79228162514264337593543950335
//   upwards throw std::overflow_error;
// - from a float: the same with 7 significant digits (0.3f -> 0.3);
// - to a double: the nearest double of the exact value.
// Multiplication is exact while the product fits; otherwise the scale is reduced, rounding halves
// to even, until the mantissa fits in 96 bits; a product whose integer part does not fit throws
// std::overflow_error. Zero results are never negative.
// Comparison is by value. ToString() is the invariant text: "-" for negatives, "." as the point,
// exactly `scale` fraction digits.
#include <array>
#include <compare>
#include <cstdint>
#include <string>

namespace Engine {

class Decimal {
public:
    constexpr Decimal() = default;
    Decimal(int value) : Decimal(static_cast<long long>(value)) {}                 // NOLINT
    Decimal(unsigned value) : Decimal(static_cast<unsigned long long>(value)) {}   // NOLINT
    Decimal(long value) : Decimal(static_cast<long long>(value)) {}                // NOLINT
    Decimal(unsigned long value) : Decimal(static_cast<unsigned long long>(value)) {}  // NOLINT
    Decimal(long long value);                                                      // NOLINT
    Decimal(unsigned long long value);                                             // NOLINT
    explicit Decimal(double value);
    explicit Decimal(float value);

    static Decimal FromBits(std::int32_t low, std::int32_t middle, std::int32_t high, std::int32_t flags);
    static Decimal FromBits(const std::array<std::int32_t, 4>& bits) {
        return FromBits(bits[0], bits[1], bits[2], bits[3]);
    }

    std::array<std::int32_t, 4> GetBits() const;
    std::uint32_t Low() const { return low_; }
    std::uint32_t Middle() const { return middle_; }
    std::uint32_t High() const { return high_; }
    int Scale() const { return scale_; }
    bool IsNegative() const { return negative_; }
    bool IsZero() const { return low_ == 0 && middle_ == 0 && high_ == 0; }

    double ToDouble() const;
    std::string ToString() const;

    friend Decimal operator*(const Decimal& a, const Decimal& b);
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }

    friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

private:
    std::uint32_t low_ = 0;
    std::uint32_t middle_ = 0;
    std::uint32_t high_ = 0;
    std::uint8_t scale_ = 0;
    bool negative_ = false;

    friend struct DecimalAccess;
};

}  // namespace Engine
