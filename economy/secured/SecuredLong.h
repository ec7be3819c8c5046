#pragma once
// SecuredLong: the stored tap counter, masked like SecuredDouble (obfuscation only, see there)
// with a 64-bit key: the plain value is `masked` XOR `key`. No game rule computes with it; it
// offers the same operations as SecuredInt on 64-bit values.
//
// Contract:
// - Arithmetic is 64-bit two's complement and wraps on overflow without undefined behaviour;
//   division truncates toward zero, and division by zero gives 0 rather than failing, because a
//   counter must never bring the game down. Results are masked with the static key.
// - Comparisons (all six, and Equals) look at the plain values only; keys are ignored.
// - Max, Min and Clamp return one of their operands unchanged, key included.
// - Mixed with a plain integer the result stays secured (an unsigned 64-bit one excepted); mixed
//   with a floating value the plain value takes part in ordinary arithmetic.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "economy/secured/SecuredDouble.h"
#include "economy/secured/SecuredInt.h"
#include "platform/runtime/NumberFormatInfo.h"

namespace Vesk {

class SecuredLong {
public:
    static constexpr std::int64_t DefaultKey = 0x3C9E1B7D46A2F015LL;

    SecuredLong() : SecuredLong(std::int64_t{0}) {}
    SecuredLong(std::int64_t value) : SecuredLong(staticKey, value) {}  // NOLINT: implicit by design
    SecuredLong(std::int64_t key, std::int64_t value) : key(key), masked(value ^ key) {}
    SecuredLong(SecuredInt value) : SecuredLong(static_cast<std::int64_t>(value.Value())) {}  // NOLINT

    // A pair exactly as stored.
    static SecuredLong FromStored(std::int64_t key, std::int64_t masked) {
        SecuredLong s;
        s.key = key;
        s.masked = masked;
        return s;
    }

    std::int64_t Key() const { return key; }
    std::int64_t Masked() const { return masked; }
    std::int64_t Value() const { return masked ^ key; }
    operator std::int64_t() const { return Value(); }  // NOLINT: implicit by design

    SecuredLong& operator++() { return *this = *this + SecuredLong(std::int64_t{1}); }
    SecuredLong& operator--() { return *this = *this - SecuredLong(std::int64_t{1}); }
    SecuredLong operator++(int) {
        SecuredLong before = *this;
        ++*this;
        return before;
    }
    SecuredLong operator--(int) {
        SecuredLong before = *this;
        --*this;
        return before;
    }

    friend SecuredLong operator+(SecuredLong a, SecuredLong b) { return SecuredLong(Wrap(Unsigned(a) + Unsigned(b))); }
    friend SecuredLong operator-(SecuredLong a, SecuredLong b) { return SecuredLong(Wrap(Unsigned(a) - Unsigned(b))); }
    friend SecuredLong operator*(SecuredLong a, SecuredLong b) { return SecuredLong(Wrap(Unsigned(a) * Unsigned(b))); }
    friend SecuredLong operator/(SecuredLong a, SecuredLong b) {
        if (b.Value() == 0) return SecuredLong(0);
        // The one overflowing quotient (minimum / -1) wraps back to the minimum.
        if (b.Value() == -1) return SecuredLong(Wrap(0 - Unsigned(a)));
        return SecuredLong(a.Value() / b.Value());
    }
    SecuredLong& operator+=(SecuredLong b) { return *this = *this + b; }
    SecuredLong& operator-=(SecuredLong b) { return *this = *this - b; }
    SecuredLong& operator*=(SecuredLong b) { return *this = *this * b; }
    SecuredLong& operator/=(SecuredLong b) { return *this = *this / b; }

    friend bool operator==(SecuredLong a, SecuredLong b) { return a.Value() == b.Value(); }
    friend auto operator<=>(SecuredLong a, SecuredLong b) { return a.Value() <=> b.Value(); }
    bool Equals(SecuredLong other) const { return *this == other; }

    // Plain integers up to 32 bits join the secured arithmetic; anything wider or floating
    // computes on the plain value. Without these the implicit conversions would be ambiguous.
    template <PlainNumber T> friend auto operator+(SecuredLong a, T b) { return Mixed(a, b, [](auto x, auto y) { return x + y; }); }
    template <PlainNumber T> friend auto operator+(T a, SecuredLong b) { return Mixed(a, b, [](auto x, auto y) { return x + y; }); }
    template <PlainNumber T> friend auto operator-(SecuredLong a, T b) { return Mixed(a, b, [](auto x, auto y) { return x - y; }); }
    template <PlainNumber T> friend auto operator-(T a, SecuredLong b) { return Mixed(a, b, [](auto x, auto y) { return x - y; }); }
    template <PlainNumber T> friend auto operator*(SecuredLong a, T b) { return Mixed(a, b, [](auto x, auto y) { return x * y; }); }
    template <PlainNumber T> friend auto operator*(T a, SecuredLong b) { return Mixed(a, b, [](auto x, auto y) { return x * y; }); }
    template <PlainNumber T> friend auto operator/(SecuredLong a, T b) { return Mixed(a, b, [](auto x, auto y) { return x / y; }); }
    template <PlainNumber T> friend auto operator/(T a, SecuredLong b) { return Mixed(a, b, [](auto x, auto y) { return x / y; }); }
    template <PlainNumber T> friend bool operator==(SecuredLong a, T b) { return PlainEqual(a.Value(), b); }
    template <PlainNumber T> friend bool operator<(SecuredLong a, T b) { return PlainLess(a.Value(), b); }
    template <PlainNumber T> friend bool operator<(T a, SecuredLong b) { return PlainLess(a, b.Value()); }
    template <PlainNumber T> friend bool operator>(SecuredLong a, T b) { return PlainLess(b, a.Value()); }
    template <PlainNumber T> friend bool operator>(T a, SecuredLong b) { return PlainLess(b.Value(), a); }
    template <PlainNumber T> friend bool operator<=(SecuredLong a, T b) { return PlainLessEqual(a.Value(), b); }
    template <PlainNumber T> friend bool operator<=(T a, SecuredLong b) { return PlainLessEqual(a, b.Value()); }
    template <PlainNumber T> friend bool operator>=(SecuredLong a, T b) { return PlainLessEqual(b, a.Value()); }
    template <PlainNumber T> friend bool operator>=(T a, SecuredLong b) { return PlainLessEqual(b.Value(), a); }

    static SecuredLong Max(SecuredLong a, SecuredLong b) { return a > b ? a : b; }
    static SecuredLong Min(SecuredLong a, SecuredLong b) { return a > b ? b : a; }
    static SecuredLong Clamp(SecuredLong value, SecuredLong min, SecuredLong max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }

    // Low 32 bits XOR high 32 bits of the plain value.
    std::int32_t GetHashCode() const {
        const auto bits = static_cast<std::uint64_t>(Value());
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32));
    }

    std::string ToString() const;
    std::string ToString(std::string_view format) const;
    std::string ToString(const Engine::NumberFormatInfo& provider) const;
    std::string ToString(std::string_view format, const Engine::NumberFormatInfo& provider) const;

    // Key management, unused by the game.
    static void SetNewKey(std::int64_t k) {
        if (k != 0) staticKey = k;
    }
    static std::int64_t StaticKey() { return staticKey; }
    void ApplyNewKey(std::int64_t k) {
        masked = masked ^ key ^ k;
        key = k;
    }
    // Eight bytes from the engine's random source, the first drawn the least significant.
    static std::int64_t RandomKey();

private:
    static std::uint64_t Unsigned(SecuredLong s) { return static_cast<std::uint64_t>(s.Value()); }
    static std::int64_t Wrap(std::uint64_t bits) { return static_cast<std::int64_t>(bits); }

    template <class T>
    static constexpr bool JoinsSecured = std::is_integral_v<T> && !(std::is_unsigned_v<T> && sizeof(T) == 8);

    template <class A, class B, class Op>
    static auto Mixed(A a, B b, Op op) {
        if constexpr (std::is_same_v<A, SecuredLong>) {
            if constexpr (JoinsSecured<B>) {
                return op(a, SecuredLong(static_cast<std::int64_t>(b)));
            } else {
                return op(a.Value(), b);
            }
        } else {
            if constexpr (JoinsSecured<A>) {
                return op(SecuredLong(static_cast<std::int64_t>(a)), b);
            } else {
                return op(a, b.Value());
            }
        }
    }

    // Comparisons of two plain numbers without sign-compare surprises; a floating side compares
    // in floating point (NaN is neither less, equal nor greater).
    template <class X, class Y>
    static bool PlainLess(X x, Y y) {
        if constexpr (std::is_integral_v<X> && std::is_integral_v<Y>) {
            return std::cmp_less(x, y);
        } else {
            using C = std::common_type_t<X, Y, double>;
            return static_cast<C>(x) < static_cast<C>(y);
        }
    }
    template <class X, class Y>
    static bool PlainLessEqual(X x, Y y) {
        if constexpr (std::is_integral_v<X> && std::is_integral_v<Y>) {
            return std::cmp_less_equal(x, y);
        } else {
            using C = std::common_type_t<X, Y, double>;
            return static_cast<C>(x) <= static_cast<C>(y);
        }
    }
    template <class X, class Y>
    static bool PlainEqual(X x, Y y) {
        if constexpr (std::is_integral_v<X> && std::is_integral_v<Y>) {
            return std::cmp_equal(x, y);
        } else {
            using C = std::common_type_t<X, Y, double>;
            return static_cast<C>(x) == static_cast<C>(y);
        }
    }

    static inline std::int64_t staticKey = DefaultKey;

    std::int64_t key;
    std::int64_t masked;
};

}  // namespace Vesk
