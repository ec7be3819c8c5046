#pragma once
// SecuredFloat: the storage extension's float slots, masked like SecuredDouble (obfuscation
// only, see there): a 64-bit key whose low 32 bits are XOR-ed with the float's bit pattern. Its
// static key is the same constant as SecuredDouble's. No game rule computes with it.
//
// Contract: arithmetic and comparisons in plain float (comparisons false with NaN), Round with
// ties to even, Max/Min/Clamp returning an operand unchanged (Max of equals gives the second, Min
// the first), texts of the plain float without units. Mixed with an integer or a float the
// result stays secured; mixed with a double the plain value takes part in double arithmetic.
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <type_traits>

#include "economy/secured/SecuredDouble.h"
#include "foundation/binding/DataTextFills.h"
#include "platform/runtime/NumberFormatInfo.h"

namespace Vesk {

class SecuredFloat {
public:
    static constexpr std::int64_t DefaultKey = SecuredDouble::DefaultKey;

    SecuredFloat() : SecuredFloat(0.0f) {}
    SecuredFloat(float value) : SecuredFloat(staticKey, value) {}  // NOLINT: implicit by design
    SecuredFloat(std::int64_t key, float value) : key(key), masked(std::bit_cast<std::uint32_t>(value) ^ Low(key)) {}

    // A pair exactly as stored.
    static SecuredFloat FromStored(std::int64_t key, std::uint32_t maskedBits) {
        SecuredFloat f;
        f.key = key;
        f.masked = maskedBits;
        return f;
    }

    std::int64_t Key() const { return key; }
    std::uint32_t MaskedBits() const { return masked; }
    // The masked bits held in a float slot, as the stored field reads; never a number.
    float Masked() const { return std::bit_cast<float>(masked); }

    float Value() const { return std::bit_cast<float>(masked ^ Low(key)); }
    operator float() const { return Value(); }  // NOLINT: implicit by design

    friend SecuredFloat operator+(SecuredFloat a, SecuredFloat b) { return SecuredFloat(a.Value() + b.Value()); }
    friend SecuredFloat operator-(SecuredFloat a, SecuredFloat b) { return SecuredFloat(a.Value() - b.Value()); }
    friend SecuredFloat operator*(SecuredFloat a, SecuredFloat b) { return SecuredFloat(a.Value() * b.Value()); }
    friend SecuredFloat operator/(SecuredFloat a, SecuredFloat b) { return SecuredFloat(a.Value() / b.Value()); }
    friend bool operator>(SecuredFloat a, SecuredFloat b) { return a.Value() > b.Value(); }
    friend bool operator>=(SecuredFloat a, SecuredFloat b) { return a.Value() >= b.Value(); }
    friend bool operator<(SecuredFloat a, SecuredFloat b) { return a.Value() < b.Value(); }
    friend bool operator<=(SecuredFloat a, SecuredFloat b) { return a.Value() <= b.Value(); }

    template <PlainNumber T> friend auto operator+(SecuredFloat a, T b) { return Mixed(a, b, [](auto x, auto y) { return x + y; }); }
    template <PlainNumber T> friend auto operator+(T a, SecuredFloat b) { return Mixed(a, b, [](auto x, auto y) { return x + y; }); }
    template <PlainNumber T> friend auto operator-(SecuredFloat a, T b) { return Mixed(a, b, [](auto x, auto y) { return x - y; }); }
    template <PlainNumber T> friend auto operator-(T a, SecuredFloat b) { return Mixed(a, b, [](auto x, auto y) { return x - y; }); }
    template <PlainNumber T> friend auto operator*(SecuredFloat a, T b) { return Mixed(a, b, [](auto x, auto y) { return x * y; }); }
    template <PlainNumber T> friend auto operator*(T a, SecuredFloat b) { return Mixed(a, b, [](auto x, auto y) { return x * y; }); }
    template <PlainNumber T> friend auto operator/(SecuredFloat a, T b) { return Mixed(a, b, [](auto x, auto y) { return x / y; }); }
    template <PlainNumber T> friend auto operator/(T a, SecuredFloat b) { return Mixed(a, b, [](auto x, auto y) { return x / y; }); }
    template <PlainNumber T> friend bool operator>(SecuredFloat a, T b) { return a.Value() > b; }
    template <PlainNumber T> friend bool operator>(T a, SecuredFloat b) { return a > b.Value(); }
    template <PlainNumber T> friend bool operator>=(SecuredFloat a, T b) { return a.Value() >= b; }
    template <PlainNumber T> friend bool operator>=(T a, SecuredFloat b) { return a >= b.Value(); }
    template <PlainNumber T> friend bool operator<(SecuredFloat a, T b) { return a.Value() < b; }
    template <PlainNumber T> friend bool operator<(T a, SecuredFloat b) { return a < b.Value(); }
    template <PlainNumber T> friend bool operator<=(SecuredFloat a, T b) { return a.Value() <= b; }
    template <PlainNumber T> friend bool operator<=(T a, SecuredFloat b) { return a <= b.Value(); }

    SecuredFloat& operator+=(SecuredFloat b) { return *this = *this + b; }
    SecuredFloat& operator-=(SecuredFloat b) { return *this = *this - b; }
    SecuredFloat& operator*=(SecuredFloat b) { return *this = *this * b; }
    SecuredFloat& operator/=(SecuredFloat b) { return *this = *this / b; }

    SecuredFloat Round() const;
    SecuredFloat Floor() const;
    SecuredFloat Ceiling() const;
    SecuredFloat Pow(float p) const;

    static SecuredFloat Max(SecuredFloat a, SecuredFloat b) { return a > b ? a : b; }
    static SecuredFloat Min(SecuredFloat a, SecuredFloat b) { return a > b ? b : a; }
    static SecuredFloat Clamp(SecuredFloat value, SecuredFloat min, SecuredFloat max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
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
        masked = masked ^ Low(key) ^ Low(k);
        key = k;
    }
    static std::int64_t RandomKey() { return SecuredDouble::RandomKey(); }

private:
    static std::uint32_t Low(std::int64_t k) { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(k)); }

    template <class T>
    static constexpr bool JoinsSecured = std::is_integral_v<T> || std::is_same_v<T, float>;

    template <class A, class B, class Op>
    static auto Mixed(A a, B b, Op op) {
        if constexpr (std::is_same_v<A, SecuredFloat>) {
            if constexpr (JoinsSecured<B>) {
                return op(a, SecuredFloat(static_cast<float>(b)));
            } else {
                return op(a.Value(), b);
            }
        } else {
            if constexpr (JoinsSecured<A>) {
                return op(SecuredFloat(static_cast<float>(a)), b);
            } else {
                return op(a, b.Value());
            }
        }
    }

    static inline std::int64_t staticKey = DefaultKey;

    std::int64_t key;
    std::uint32_t masked;
};

namespace Detail {
// Bindings write a secured number with the format item's own format string, as a plain one.
void FillSecuredFloat(std::string& out, std::string_view format, const Engine::Any& data);
inline const bool securedFloatFillRegistered = DataTextFills::Register(typeid(SecuredFloat), &FillSecuredFloat);
}  // namespace Detail

}  // namespace Vesk
