#pragma once
// SecuredInt: levels and counters, masked like SecuredDouble (obfuscation only, see there) with a
// 32-bit key: the plain value is `masked` XOR `key`.
//
// Contract:
// - Arithmetic is 32-bit two's complement and wraps on overflow without undefined behaviour;
//   division truncates toward zero, and division by zero gives 0 rather than failing, because a
//   counter must never bring the game down. Results are masked with the static key.
// - Comparisons (all six, and Equals) look at the plain values only; keys are ignored.
// - The serialised text is "key@masked" in decimal. A text that is not exactly two decimal 32-bit
//   integers joined by one "@" gives the value 0 (both fields the static key).
// - Max, Min and Clamp return one of their operands unchanged, key included.
// - Mixed with a plain integer of at most 32 bits the result stays secured; mixed with a wider
//   integer or a floating value the plain value takes part in ordinary arithmetic.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "economy/secured/SecuredDouble.h"
#include "platform/runtime/NumberFormatInfo.h"

namespace Vesk {

class SecuredInt {
public:
    static constexpr std::int32_t DefaultKey = 0x6B3D91A5;

    SecuredInt() : SecuredInt(0) {}
    SecuredInt(std::int32_t value) : SecuredInt(staticKey, value) {}  // NOLINT: implicit by design
    SecuredInt(std::int32_t key, std::int32_t value) : key(key), masked(value ^ key) {}
    explicit SecuredInt(std::string_view serialized);

    // A pair exactly as stored.
    static SecuredInt FromStored(std::int32_t key, std::int32_t masked) {
        SecuredInt s;
        s.key = key;
        s.masked = masked;
        return s;
    }

    std::int32_t Key() const { return key; }
    std::int32_t Masked() const { return masked; }
    std::int32_t Value() const { return masked ^ key; }
    operator std::int32_t() const { return Value(); }  // NOLINT: implicit by design

    std::string ToSerializedString() const;

    SecuredInt& operator++() { return *this = *this + SecuredInt(1); }
    SecuredInt& operator--() { return *this = *this - SecuredInt(1); }
    SecuredInt operator++(int) {
        SecuredInt before = *this;
        ++*this;
        return before;
    }
    SecuredInt operator--(int) {
        SecuredInt before = *this;
        --*this;
        return before;
    }

    friend SecuredInt operator+(SecuredInt a, SecuredInt b) { return SecuredInt(Wrap(Unsigned(a) + Unsigned(b))); }
    friend SecuredInt operator-(SecuredInt a, SecuredInt b) { return SecuredInt(Wrap(Unsigned(a) - Unsigned(b))); }
    friend SecuredInt operator*(SecuredInt a, SecuredInt b) { return SecuredInt(Wrap(Unsigned(a) * Unsigned(b))); }
    friend SecuredInt operator/(SecuredInt a, SecuredInt b) {
        if (b.Value() == 0) return SecuredInt(0);
        // In 64 bits the one overflowing case (minimum / -1) is exact and then wraps.
        const std::int64_t q = static_cast<std::int64_t>(a.Value()) / b.Value();
        return SecuredInt(Wrap(static_cast<std::uint32_t>(static_cast<std::uint64_t>(q))));
    }
    SecuredInt& operator+=(SecuredInt b) { return *this = *this + b; }
    SecuredInt& operator-=(SecuredInt b) { return *this = *this - b; }
    SecuredInt& operator*=(SecuredInt b) { return *this = *this * b; }
    SecuredInt& operator/=(SecuredInt b) { return *this = *this / b; }

    friend bool operator==(SecuredInt a, SecuredInt b) { return a.Value() == b.Value(); }
    friend auto operator<=>(SecuredInt a, SecuredInt b) { return a.Value() <=> b.Value(); }
    bool Equals(SecuredInt other) const { return *this == other; }

    // Plain integers up to 32 bits join the secured arithmetic; anything wider or floating
    // computes on the plain value. Without these the implicit conversions would be ambiguous.
    template <PlainNumber T> friend auto operator+(SecuredInt a, T b) { return Mixed(a, b, [](auto x, auto y) { return x + y; }); }
    template <PlainNumber T> friend auto operator+(T a, SecuredInt b) { return Mixed(a, b, [](auto x, auto y) { return x + y; }); }
    template <PlainNumber T> friend auto operator-(SecuredInt a, T b) { return Mixed(a, b, [](auto x, auto y) { return x - y; }); }
    template <PlainNumber T> friend auto operator-(T a, SecuredInt b) { return Mixed(a, b, [](auto x, auto y) { return x - y; }); }
    template <PlainNumber T> friend auto operator*(SecuredInt a, T b) { return Mixed(a, b, [](auto x, auto y) { return x * y; }); }
    template <PlainNumber T> friend auto operator*(T a, SecuredInt b) { return Mixed(a, b, [](auto x, auto y) { return x * y; }); }
    template <PlainNumber T> friend auto operator/(SecuredInt a, T b) { return Mixed(a, b, [](auto x, auto y) { return x / y; }); }
    template <PlainNumber T> friend auto operator/(T a, SecuredInt b) { return Mixed(a, b, [](auto x, auto y) { return x / y; }); }
    template <PlainNumber T> friend bool operator==(SecuredInt a, T b) { return PlainEqual(a.Value(), b); }
    template <PlainNumber T> friend bool operator<(SecuredInt a, T b) { return PlainLess(a.Value(), b); }
    template <PlainNumber T> friend bool operator<(T a, SecuredInt b) { return PlainLess(a, b.Value()); }
    template <PlainNumber T> friend bool operator>(SecuredInt a, T b) { return PlainLess(b, a.Value()); }
    template <PlainNumber T> friend bool operator>(T a, SecuredInt b) { return PlainLess(b.Value(), a); }
    template <PlainNumber T> friend bool operator<=(SecuredInt a, T b) { return PlainLessEqual(a.Value(), b); }
    template <PlainNumber T> friend bool operator<=(T a, SecuredInt b) { return PlainLessEqual(a, b.Value()); }
    template <PlainNumber T> friend bool operator>=(SecuredInt a, T b) { return PlainLessEqual(b, a.Value()); }
    template <PlainNumber T> friend bool operator>=(T a, SecuredInt b) { return PlainLessEqual(b.Value(), a); }

    static SecuredInt Max(SecuredInt a, SecuredInt b) { return a > b ? a : b; }
    static SecuredInt Min(SecuredInt a, SecuredInt b) { return a > b ? b : a; }
    static SecuredInt Clamp(SecuredInt value, SecuredInt min, SecuredInt max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }

    std::int32_t GetHashCode() const { return Value(); }

    std::string ToString() const;
    std::string ToString(std::string_view format) const;
    std::string ToString(const Engine::NumberFormatInfo& provider) const;
    std::string ToString(std::string_view format, const Engine::NumberFormatInfo& provider) const;

    // Key management, unused by the game.
    static void SetNewKey(std::int32_t k) {
        if (k != 0) staticKey = k;
    }
    static std::int32_t StaticKey() { return staticKey; }
    void ApplyNewKey(std::int32_t k) {
        masked = masked ^ key ^ k;
        key = k;
    }
    // Four bytes from the engine's random source, the first drawn the least significant.
    static std::int32_t RandomKey();

private:
    static std::uint32_t Unsigned(SecuredInt s) { return static_cast<std::uint32_t>(s.Value()); }
    static std::int32_t Wrap(std::uint32_t bits) { return static_cast<std::int32_t>(bits); }

    template <class T>
    static constexpr bool JoinsSecured = std::is_integral_v<T> && sizeof(T) <= 4 &&
                                         !(std::is_unsigned_v<T> && sizeof(T) == 4);

    template <class A, class B, class Op>
    static auto Mixed(A a, B b, Op op) {
        if constexpr (std::is_same_v<A, SecuredInt>) {
            if constexpr (JoinsSecured<B>) {
                return op(a, SecuredInt(static_cast<std::int32_t>(b)));
            } else {
                return op(a.Value(), b);
            }
        } else {
            if constexpr (JoinsSecured<A>) {
                return op(SecuredInt(static_cast<std::int32_t>(a)), b);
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

    static inline std::int32_t staticKey = DefaultKey;

    std::int32_t key;
    std::int32_t masked;
};

}  // namespace Vesk
