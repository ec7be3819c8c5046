#pragma once
// Arbitrary-precision signed integer, the platform's big integer as the game uses it for incomes
// and costs that outgrow 64 bits.
//
// Division and remainder truncate toward zero (-7 / 2 = -3, -7 % 2 = -1); dividing by zero throws
// std::domain_error. Pow with a negative exponent throws std::out_of_range. From a double (or float)
// the integer part is kept (truncation toward zero); NaN and infinities throw std::overflow_error.
// From a decimal the same truncation applies. ToDouble gives the nearest double, or an infinity of
// the right sign beyond the double range. The text form is plain decimal digits with "-" for
// negatives; parsing accepts an optional sign ("+" or "-") followed by at least one digit and
// nothing else.
#include <boost/multiprecision/cpp_int.hpp>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Decimal;

class BigInteger {
public:
    using Raw = boost::multiprecision::cpp_int;

    BigInteger() = default;
    BigInteger(int value) : value_(value) {}                  // NOLINT
    BigInteger(long value) : value_(value) {}                 // NOLINT
    BigInteger(long long value) : value_(value) {}            // NOLINT
    BigInteger(unsigned value) : value_(value) {}             // NOLINT
    BigInteger(unsigned long value) : value_(value) {}        // NOLINT
    BigInteger(unsigned long long value) : value_(value) {}   // NOLINT
    explicit BigInteger(double value);
    explicit BigInteger(float value) : BigInteger(static_cast<double>(value)) {}
    explicit BigInteger(const Decimal& value);
    explicit BigInteger(Raw value) : value_(std::move(value)) {}

    static std::optional<BigInteger> TryParse(std::string_view text);
    // Throws std::invalid_argument naming the text when it is not an integer.
    static BigInteger Parse(std::string_view text);

    static BigInteger Pow(const BigInteger& base, int exponent);
    static BigInteger Abs(const BigInteger& value);
    static const BigInteger& Min(const BigInteger& a, const BigInteger& b) { return b < a ? b : a; }
    static const BigInteger& Max(const BigInteger& a, const BigInteger& b) { return a < b ? b : a; }

    // -1, 0 or 1.
    int Sign() const { return value_.sign(); }
    bool IsZero() const { return value_.is_zero(); }

    std::string ToString() const { return value_.str(); }
    double ToDouble() const;
    // Throws std::overflow_error when the value does not fit.
    std::int64_t ToInt64() const;

    const Raw& Value() const { return value_; }

    BigInteger operator-() const { return BigInteger(Raw(-value_)); }
    friend BigInteger operator+(const BigInteger& a, const BigInteger& b) { return BigInteger(Raw(a.value_ + b.value_)); }
    friend BigInteger operator-(const BigInteger& a, const BigInteger& b) { return BigInteger(Raw(a.value_ - b.value_)); }
    friend BigInteger operator*(const BigInteger& a, const BigInteger& b) { return BigInteger(Raw(a.value_ * b.value_)); }
    friend BigInteger operator/(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator%(const BigInteger& a, const BigInteger& b);
    BigInteger& operator+=(const BigInteger& o) { value_ += o.value_; return *this; }
    BigInteger& operator-=(const BigInteger& o) { value_ -= o.value_; return *this; }
    BigInteger& operator*=(const BigInteger& o) { value_ *= o.value_; return *this; }
    BigInteger& operator/=(const BigInteger& o) { return *this = *this / o; }
    BigInteger& operator%=(const BigInteger& o) { return *this = *this % o; }

    friend bool operator==(const BigInteger& a, const BigInteger& b) { return a.value_ == b.value_; }
    friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
        int c = a.value_.compare(b.value_);
        return c < 0 ? std::strong_ordering::less : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
    }

private:
    Raw value_;
};

}  // namespace Engine
