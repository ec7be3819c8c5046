#pragma once
// SecuredInteger: the masking scheme SecuredInt (32-bit) and SecuredLong (64-bit) share, masked
// like SecuredDouble (obfuscation only, see there): a key of the value's own width, and the plain
// value is `masked` XOR `key`. Derived is the concrete type every operation takes and returns,
// so the two widths never mix by accident; Rep is its signed width and DefaultKeyValue the mask
// of every value the program creates.
//
// Contract:
// - Arithmetic is two's complement at Rep's width and wraps on overflow without undefined
//   behaviour; division truncates toward zero, and division by zero gives 0 rather than failing,
//   because a counter must never bring the game down. Results are masked with the static key,
//   which is one per Derived type.
// - Comparisons (all six, and Equals) look at the plain values only; keys are ignored.
// - Max, Min and Clamp return one of their operands unchanged, key included.
// - Mixed with a plain integer no wider than Rep the result stays secured (an unsigned one of
//   Rep's width excepted: it does not fit); mixed with a wider integer or a floating value the
//   plain value takes part in ordinary arithmetic.
// - Texts are the plain value's number texts (the engine's integer formats).
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "economy/secured/SecuredDouble.h"
#include "platform/runtime/NumberFormat.h"
#include "platform/runtime/NumberFormatInfo.h"

namespace Vesk {

namespace Detail {
// `count` bytes from the engine's random source, the first drawn the least significant.
std::uint64_t RandomKeyBytes(std::size_t count);
}  // namespace Detail

template <class Derived, std::signed_integral Rep, Rep DefaultKeyValue>
class SecuredInteger {
    using URep = std::make_unsigned_t<Rep>;

public:
    static constexpr Rep DefaultKey = DefaultKeyValue;

    SecuredInteger() : SecuredInteger(Rep{0}) {}
    SecuredInteger(Rep value) : SecuredInteger(staticKey, value) {}  // NOLINT: implicit by design
    SecuredInteger(Rep key, Rep value) : key(key), masked(value ^ key) {}

    // A pair exactly as stored.
    static Derived FromStored(Rep key, Rep masked) {
        Derived s;
        SecuredInteger& bits = s;
        bits.key = key;
        bits.masked = masked;
        return s;
    }

    Rep Key() const { return key; }
    Rep Masked() const { return masked; }
    Rep Value() const { return masked ^ key; }
    operator Rep() const { return Value(); }  // NOLINT: implicit by design

    Derived& operator++() { return Self() = Self() + Derived(Rep{1}); }
    Derived& operator--() { return Self() = Self() - Derived(Rep{1}); }
    Derived operator++(int) {
        Derived before = Self();
        ++*this;
        return before;
    }
    Derived operator--(int) {
        Derived before = Self();
        --*this;
        return before;
    }

    friend Derived operator+(Derived a, Derived b) { return Derived(Wrap(Unsigned(a) + Unsigned(b))); }
    friend Derived operator-(Derived a, Derived b) { return Derived(Wrap(Unsigned(a) - Unsigned(b))); }
    friend Derived operator*(Derived a, Derived b) { return Derived(Wrap(Unsigned(a) * Unsigned(b))); }
    friend Derived operator/(Derived a, Derived b) {
        if (b.Value() == 0) return Derived(Rep{0});
        // The one overflowing quotient (minimum / -1) wraps back to the minimum.
        if (b.Value() == -1) return Derived(Wrap(URep{0} - Unsigned(a)));
        return Derived(static_cast<Rep>(a.Value() / b.Value()));
    }
    Derived& operator+=(Derived b) { return Self() = Self() + b; }
    Derived& operator-=(Derived b) { return Self() = Self() - b; }
    Derived& operator*=(Derived b) { return Self() = Self() * b; }
    Derived& operator/=(Derived b) { return Self() = Self() / b; }

    friend bool operator==(Derived a, Derived b) { return a.Value() == b.Value(); }
    friend auto operator<=>(Derived a, Derived b) { return a.Value() <=> b.Value(); }
    bool Equals(Derived other) const { return Self() == other; }

    // Plain integers that fit join the secured arithmetic; anything wider or floating computes on
    // the plain value. Without these the implicit conversions would be ambiguous.
    template <PlainNumber T> friend auto operator+(Derived a, T b) { return Mixed(a, b, [](auto x, auto y) { return x + y; }); }
    template <PlainNumber T> friend auto operator+(T a, Derived b) { return Mixed(a, b, [](auto x, auto y) { return x + y; }); }
    template <PlainNumber T> friend auto operator-(Derived a, T b) { return Mixed(a, b, [](auto x, auto y) { return x - y; }); }
    template <PlainNumber T> friend auto operator-(T a, Derived b) { return Mixed(a, b, [](auto x, auto y) { return x - y; }); }
    template <PlainNumber T> friend auto operator*(Derived a, T b) { return Mixed(a, b, [](auto x, auto y) { return x * y; }); }
    template <PlainNumber T> friend auto operator*(T a, Derived b) { return Mixed(a, b, [](auto x, auto y) { return x * y; }); }
    template <PlainNumber T> friend auto operator/(Derived a, T b) { return Mixed(a, b, [](auto x, auto y) { return x / y; }); }
    template <PlainNumber T> friend auto operator/(T a, Derived b) { return Mixed(a, b, [](auto x, auto y) { return x / y; }); }
    template <PlainNumber T> friend bool operator==(Derived a, T b) { return PlainEqual(a.Value(), b); }
    template <PlainNumber T> friend bool operator<(Derived a, T b) { return PlainLess(a.Value(), b); }
    template <PlainNumber T> friend bool operator<(T a, Derived b) { return PlainLess(a, b.Value()); }
    template <PlainNumber T> friend bool operator>(Derived a, T b) { return PlainLess(b, a.Value()); }
    template <PlainNumber T> friend bool operator>(T a, Derived b) { return PlainLess(b.Value(), a); }
    template <PlainNumber T> friend bool operator<=(Derived a, T b) { return PlainLessEqual(a.Value(), b); }
    template <PlainNumber T> friend bool operator<=(T a, Derived b) { return PlainLessEqual(a, b.Value()); }
    template <PlainNumber T> friend bool operator>=(Derived a, T b) { return PlainLessEqual(b, a.Value()); }
    template <PlainNumber T> friend bool operator>=(T a, Derived b) { return PlainLessEqual(b.Value(), a); }

    static Derived Max(Derived a, Derived b) { return a > b ? a : b; }
    static Derived Min(Derived a, Derived b) { return a > b ? b : a; }
    static Derived Clamp(Derived value, Derived min, Derived max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }

    std::string ToString() const { return Engine::FormatNumber(Value()); }
    std::string ToString(std::string_view format) const { return Engine::FormatNumber(Value(), format); }
    std::string ToString(const Engine::NumberFormatInfo& provider) const {
        return Engine::FormatNumber(Value(), {}, provider);
    }
    std::string ToString(std::string_view format, const Engine::NumberFormatInfo& provider) const {
        return Engine::FormatNumber(Value(), format, provider);
    }

    // Key management, unused by the game.
    static void SetNewKey(Rep k) {
        if (k != 0) staticKey = k;
    }
    static Rep StaticKey() { return staticKey; }
    void ApplyNewKey(Rep k) {
        masked = masked ^ key ^ k;
        key = k;
    }
    // sizeof(Rep) bytes from the engine's random source, the first drawn the least significant.
    static Rep RandomKey() { return static_cast<Rep>(static_cast<URep>(Detail::RandomKeyBytes(sizeof(Rep)))); }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
    const Derived& Self() const { return static_cast<const Derived&>(*this); }

    static URep Unsigned(Derived s) { return static_cast<URep>(s.Value()); }
    static Rep Wrap(URep bits) { return static_cast<Rep>(bits); }

    template <class T>
    static constexpr bool JoinsSecured = std::is_integral_v<T> && sizeof(T) <= sizeof(Rep) &&
                                         !(std::is_unsigned_v<T> && sizeof(T) == sizeof(Rep));

    template <class A, class B, class Op>
    static auto Mixed(A a, B b, Op op) {
        if constexpr (std::is_same_v<A, Derived>) {
            if constexpr (JoinsSecured<B>) {
                return op(a, Derived(static_cast<Rep>(b)));
            } else {
                return op(a.Value(), b);
            }
        } else {
            if constexpr (JoinsSecured<A>) {
                return op(Derived(static_cast<Rep>(a)), b);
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

    static inline Rep staticKey = DefaultKeyValue;

    Rep key;
    Rep masked;
};

}  // namespace Vesk
