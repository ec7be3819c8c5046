#pragma once
// SecuredDouble: every amount of the economy (gold, diamonds, experience, incomes, costs,
// multipliers, stored time stamps, parameter node values).
//
// A value never holds its plain number: it keeps a 64-bit key and the double's IEEE-754 bit
// pattern exclusive-or that key. Reading unmasks; every operation computes in plain double
// arithmetic and masks its result with the process-wide static key. A stored pair (from a data
// asset or a save record) keeps its own key, so pairs written under any key stay readable; only
// new values take the static key. The masking is obfuscation against casual memory editing, not
// protection: the key sits right beside the bits, and nothing relies on it being secret.
//
// Contract:
// - +, -, *, / and the ordering comparisons are plain IEEE double operations of the unmasked
//   values (comparisons are false when either side is NaN). Division by zero and overflow give
//   infinities or NaN, never an error. There is no equality operator of its own.
// - Round() is the nearest integer with ties to even, exact for every double. Floor, Ceiling,
//   Pow compute on the plain value; Max, Min and Clamp return one of their operands unchanged,
//   its own key included (Max of equal values gives the second, Min the first).
// - Text: the value divided by a power of ten chosen every three decimal digits (the unit: "",
//   "k", "m", "b", ... "Ce", then the "(VeryBIG)" overflow that shows all digits) and written with
//   the pattern "0.#" (or a given one) followed by the unit's name: 1,500 is "1.5k", 999.96 is
//   "1000", 999,960 is "1000k", 1e70 is all its digits and "(VeryBIG)". The number is first cut to
//   15 significant digits, then rounded half away from zero on its decimal digits (0.15 is "0.2");
//   a value that rounds to zero never shows a minus sign. Infinities and NaN read "Infinity or
//   NaN". Without an explicit number format the device's current format is used.
// - Main thread only: the static key and the unit style are process-wide state.
#include <bit>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <type_traits>

#include "foundation/binding/DataTextFills.h"
#include "platform/runtime/NumberFormatInfo.h"

namespace Vesk {

// Built-in arithmetic types that mix with secured numbers (bool excluded).
template <class T>
concept PlainNumber = std::is_arithmetic_v<T> && !std::same_as<T, bool>;

namespace Detail {
// The nearest integer, ties to even, exact for every finite value; infinities and NaN as they are.
double RoundHalfToEven(double value);
float RoundHalfToEven(float value);
}  // namespace Detail

class SecuredDouble {
public:
    // The power of ten a value is divided by for its text, and the suffix written after it.
    struct Unit {
        std::int32_t exponent = 0;
        std::string name;

        bool operator==(const Unit&) const = default;
    };

    // The mask of every value the program creates. Stored pairs carry their own key, so any
    // non-zero constant serves.
    static constexpr std::int64_t DefaultKey = 0x5A17C3E9B24D680FLL;

    SecuredDouble() : SecuredDouble(0.0) {}
    SecuredDouble(double value) : SecuredDouble(staticKey, value) {}  // NOLINT: implicit by design
    SecuredDouble(std::int64_t key, double value)
        : key(key), masked(std::bit_cast<std::uint64_t>(value) ^ static_cast<std::uint64_t>(key)) {}

    // A pair exactly as stored (a save record or data asset): the bits are taken as they are.
    static SecuredDouble FromStored(std::int64_t key, std::uint64_t maskedBits) {
        SecuredDouble d;
        d.key = key;
        d.masked = maskedBits;
        return d;
    }

    std::int64_t Key() const { return key; }
    std::uint64_t MaskedBits() const { return masked; }
    // The masked bits held in a double slot, as the stored field reads; never a number.
    double Masked() const { return std::bit_cast<double>(masked); }

    double Value() const { return std::bit_cast<double>(masked ^ static_cast<std::uint64_t>(key)); }
    operator double() const { return Value(); }  // NOLINT: implicit by design

    friend SecuredDouble operator+(SecuredDouble a, SecuredDouble b) { return SecuredDouble(a.Value() + b.Value()); }
    friend SecuredDouble operator-(SecuredDouble a, SecuredDouble b) { return SecuredDouble(a.Value() - b.Value()); }
    friend SecuredDouble operator*(SecuredDouble a, SecuredDouble b) { return SecuredDouble(a.Value() * b.Value()); }
    friend SecuredDouble operator/(SecuredDouble a, SecuredDouble b) { return SecuredDouble(a.Value() / b.Value()); }
    friend bool operator>(SecuredDouble a, SecuredDouble b) { return a.Value() > b.Value(); }
    friend bool operator>=(SecuredDouble a, SecuredDouble b) { return a.Value() >= b.Value(); }
    friend bool operator<(SecuredDouble a, SecuredDouble b) { return a.Value() < b.Value(); }
    friend bool operator<=(SecuredDouble a, SecuredDouble b) { return a.Value() <= b.Value(); }

    // Mixed with a plain number the plain side is widened to double; without these overloads the
    // two implicit conversions would make `gold + 1.0` ambiguous.
    template <PlainNumber T> friend SecuredDouble operator+(SecuredDouble a, T b) { return a + SecuredDouble(static_cast<double>(b)); }
    template <PlainNumber T> friend SecuredDouble operator+(T a, SecuredDouble b) { return SecuredDouble(static_cast<double>(a)) + b; }
    template <PlainNumber T> friend SecuredDouble operator-(SecuredDouble a, T b) { return a - SecuredDouble(static_cast<double>(b)); }
    template <PlainNumber T> friend SecuredDouble operator-(T a, SecuredDouble b) { return SecuredDouble(static_cast<double>(a)) - b; }
    template <PlainNumber T> friend SecuredDouble operator*(SecuredDouble a, T b) { return a * SecuredDouble(static_cast<double>(b)); }
    template <PlainNumber T> friend SecuredDouble operator*(T a, SecuredDouble b) { return SecuredDouble(static_cast<double>(a)) * b; }
    template <PlainNumber T> friend SecuredDouble operator/(SecuredDouble a, T b) { return a / SecuredDouble(static_cast<double>(b)); }
    template <PlainNumber T> friend SecuredDouble operator/(T a, SecuredDouble b) { return SecuredDouble(static_cast<double>(a)) / b; }
    template <PlainNumber T> friend bool operator>(SecuredDouble a, T b) { return a.Value() > static_cast<double>(b); }
    template <PlainNumber T> friend bool operator>(T a, SecuredDouble b) { return static_cast<double>(a) > b.Value(); }
    template <PlainNumber T> friend bool operator>=(SecuredDouble a, T b) { return a.Value() >= static_cast<double>(b); }
    template <PlainNumber T> friend bool operator>=(T a, SecuredDouble b) { return static_cast<double>(a) >= b.Value(); }
    template <PlainNumber T> friend bool operator<(SecuredDouble a, T b) { return a.Value() < static_cast<double>(b); }
    template <PlainNumber T> friend bool operator<(T a, SecuredDouble b) { return static_cast<double>(a) < b.Value(); }
    template <PlainNumber T> friend bool operator<=(SecuredDouble a, T b) { return a.Value() <= static_cast<double>(b); }
    template <PlainNumber T> friend bool operator<=(T a, SecuredDouble b) { return static_cast<double>(a) <= b.Value(); }

    SecuredDouble& operator+=(SecuredDouble b) { return *this = *this + b; }
    SecuredDouble& operator-=(SecuredDouble b) { return *this = *this - b; }
    SecuredDouble& operator*=(SecuredDouble b) { return *this = *this * b; }
    SecuredDouble& operator/=(SecuredDouble b) { return *this = *this / b; }

    SecuredDouble Round() const;
    SecuredDouble Floor() const;
    SecuredDouble Ceiling() const;
    SecuredDouble Ceil() const { return Ceiling(); }
    // The platform's power function of the value and p.
    SecuredDouble Pow(double p) const;
    // 1 multiplied by a, n times (1 when n <= 0): the repeated product, not the power function.
    static SecuredDouble Pow(SecuredDouble a, int n);

    static SecuredDouble Max(SecuredDouble a, SecuredDouble b) { return a > b ? a : b; }
    static SecuredDouble Min(SecuredDouble a, SecuredDouble b) { return a > b ? b : a; }
    static SecuredDouble Clamp(SecuredDouble value, SecuredDouble min, SecuredDouble max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }

    float AsFloat() const { return static_cast<float>(Value()); }
    // Truncated toward zero; NaN gives 0 and values beyond the 32-bit range saturate.
    std::int32_t AsInt() const;
    bool AsBool(float eps) const { return Value() > static_cast<double>(eps); }

    // Hash of the plain value: +0 and -0 alike, every NaN alike.
    std::int32_t GetHashCode() const;

    // Unit text with "0.#" in the device's current number format.
    std::string ToString() const;
    // Unit text with the given pattern; an empty pattern means "0.#".
    std::string ToString(std::string_view format) const;
    std::string ToString(std::string_view format, const Engine::NumberFormatInfo& provider) const;
    // The composite formatter's entry ("x{0:0.#}"): a null provider means the device's format.
    std::string ToString(std::string_view format, const Engine::NumberFormatInfo* provider) const;
    // The plain value in the default double text, no unit.
    std::string ToString(const Engine::NumberFormatInfo& provider) const;
    std::string ToString(const Unit& unit, std::string_view format) const;
    std::string ToString(const Unit& unit, std::string_view format, const Engine::NumberFormatInfo& provider) const;

    Unit FindUnit() const { return unitFinder(Value()); }

    // The named-unit styles. Unit2 is the live one; Unit0 (letter pairs) and Unit1 (exponents)
    // are selectable through SetUnit but nothing in the game does so.
    static Unit FindUnit0(double value);
    static Unit FindUnit1(double value);
    static Unit FindUnit2(double value);
    // 0 selects Unit0, 1 Unit1, anything else Unit2.
    static void SetUnit(int style);

    // Key management, unused by the game: the static key stays the constant above.
    // Replaces the static key unless k is 0.
    static void SetNewKey(std::int64_t k) {
        if (k != 0) staticKey = k;
    }
    static std::int64_t StaticKey() { return staticKey; }
    // Re-masks this value under k without changing it.
    void ApplyNewKey(std::int64_t k) {
        masked ^= static_cast<std::uint64_t>(key) ^ static_cast<std::uint64_t>(k);
        key = k;
    }
    // Eight bytes from the engine's random source, the first drawn the least significant.
    static std::int64_t RandomKey();

    // The unit suffixes of the live style, index i dividing by 10^(3i).
    static const std::string_view Signs[23];

private:
    static inline std::int64_t staticKey = DefaultKey;
    static inline Unit (*unitFinder)(double) = &SecuredDouble::FindUnit2;

    std::int64_t key;
    std::uint64_t masked;
};

namespace Detail {
// Bindings write a secured number with the format item's own format string, as a plain one.
void FillSecuredDouble(std::string& out, std::string_view format, const Engine::Any& data);
inline const bool securedDoubleFillRegistered = DataTextFills::Register(typeid(SecuredDouble), &FillSecuredDouble);
}  // namespace Detail

}  // namespace Vesk
