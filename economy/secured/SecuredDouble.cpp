/*
 * Implements the text, rounding, integer conversion and hashing of secured numbers. For text,
 * ToString asks FindUnit for a unit; that calls the process-wide unitFinder, which turns the
 * value's decimal exponent into an index into a table built on first use. The last ToString
 * overload then divides by the unit's power of ten, formats the quotient and appends the name.
 * Operations that yield a new number unmask first and mask the result again through the
 * constructor.
 */
#include "economy/secured/SecuredDouble.h"

#include <cmath>
#include <limits>
#include <vector>

#include "economy/secured/SecuredText.h"
#include "platform/math/Random.h"
#include "platform/runtime/Any.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/NumberFormat.h"

namespace Vesk {

// The count 23 is repeated in the header and in Unit2Table's loop, so a new suffix changes all
// three. The last entry serves exponents 66 to 68; from 1e69 on the overflow unit takes over.
const std::string_view SecuredDouble::Signs[23] = {"",  "k",  "m",  "b",  "t",  "q",  "Q",  "s",
                                                   "S", "o",  "n",  "d",  "u",  "Du", "Tr", "Qu",
                                                   "Qi", "Sx", "Sp", "Oc", "No", "Vi", "Ce"};

namespace {

constexpr std::string_view DefaultPattern = "0.#";
constexpr std::string_view NotFiniteText = "Infinity or NaN";
constexpr std::string_view OverflowName = "(VeryBIG)";

SecuredDouble::Unit EmptyUnit() { return {0, ""}; }
// Exponent 0 makes ToString skip the division, which is why the whole number is written before
// this name.
SecuredDouble::Unit OverflowUnit() { return {0, std::string(OverflowName)}; }

// The decimal exponent of a value worth a unit, or nothing for 0, values under 1 and values
// that are not finite.
bool UnitExponent(double value, int& e) {
    // Zero has no decimal exponent, so it is turned away before the exponent is computed.
    if (!std::isfinite(value) || value == 0) return false;
    e = SecuredText::DecimalExponent(value);
    return e >= 0;
}

// A table of (exponent, name) chosen by groups of three decimal digits.
SecuredDouble::Unit ByThousands(double value, const std::vector<SecuredDouble::Unit>& table) {
    int e = 0;
    if (!UnitExponent(value, e)) return EmptyUnit();
    // 1,234,567 has exponent 6, so index 2, which is "m" in the Signs table. The choice is made
    // before the text is rounded, so a value just under a boundary keeps the smaller unit.
    const auto index = static_cast<std::size_t>(e / 3);
    if (index >= table.size()) return OverflowUnit();
    return table[index];
}

const std::vector<SecuredDouble::Unit>& Unit2Table() {
    static const std::vector<SecuredDouble::Unit> table = [] {
        std::vector<SecuredDouble::Unit> t;
        for (int i = 0; i < 23; ++i) t.push_back({3 * i, std::string(SecuredDouble::Signs[i])});
        return t;
    }();
    return table;
}

const std::vector<SecuredDouble::Unit>& Unit0Table() {
    static const std::vector<SecuredDouble::Unit> table = [] {
        std::vector<SecuredDouble::Unit> t = {{0, ""}, {3, "K"}, {6, "M"}, {9, "B"}, {12, "T"}};
        for (char first = 'a'; t.size() < 120; ++first) {
            for (char second = 'a'; second <= 'z' && t.size() < 120; ++second) {
                // The current size is the index of the entry being added, so exponent and index
                // stay in step: "aa" is entry 5 with exponent 15. The 120 entries reach exponent
                // 357, past the largest double, so this style does not overflow.
                t.push_back({static_cast<std::int32_t>(3 * t.size()), std::string{first, second}});
            }
        }
        return t;
    }();
    return table;
}

const std::vector<SecuredDouble::Unit>& Unit1Table() {
    static const std::vector<SecuredDouble::Unit> table = [] {
        std::vector<SecuredDouble::Unit> t = {{0, ""}, {3, "K"}, {6, "M"}, {9, "B"}, {12, "T"}};
        // Above "T" there is one entry per exponent, not one per three, which FindUnit1's index
        // has to allow for.
        for (int e = 15; e <= 313; ++e) t.push_back({e, "e" + std::to_string(e)});
        return t;
    }();
    return table;
}

}  // namespace

namespace Detail {

namespace {

template <class F>
F RoundHalfToEvenOf(F v) {
    if (!std::isfinite(v)) return v;
    // floor and the fraction are exact for every value (values from 2^52, or 2^23 for floats, on
    // are integers), so the tie test sees the true fraction and no addition can round.
    const F down = std::floor(v);
    const F fraction = v - down;
    F result = down;
    // Only an exact half looks at parity: 2.5 has the even floor 2 and stays 2, while 3.5 goes up
    // to 4. For -2.5 the floor is -3, and fmod gives -1, which is non-zero, so the result is -2.
    if (fraction > F(0.5) || (fraction == F(0.5) && std::fmod(down, F(2)) != 0)) result = down + 1;
    // Keeps the sign when the result is zero: -0.3 becomes -0, not +0.
    return std::copysign(result, v);
}

}  // namespace

double RoundHalfToEven(double value) { return RoundHalfToEvenOf(value); }
float RoundHalfToEven(float value) { return RoundHalfToEvenOf(value); }

}  // namespace Detail

SecuredDouble SecuredDouble::Round() const { return SecuredDouble(Detail::RoundHalfToEven(Value())); }

SecuredDouble SecuredDouble::Floor() const { return SecuredDouble(std::floor(Value())); }
SecuredDouble SecuredDouble::Ceiling() const { return SecuredDouble(std::ceil(Value())); }
SecuredDouble SecuredDouble::Pow(double p) const { return SecuredDouble(std::pow(Value(), p)); }

SecuredDouble SecuredDouble::Pow(SecuredDouble a, int n) {
    SecuredDouble result(1.0);
    // Each step masks its product anew, and the cost grows with n.
    for (int i = 0; i < n; ++i) result = result * a;
    return result;
}

std::int32_t SecuredDouble::AsInt() const {
    const double v = std::trunc(Value());
    // NaN fails both range tests below and would reach the cast, which is undefined for NaN and
    // for values outside the 32-bit range.
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

std::int32_t SecuredDouble::GetHashCode() const {
    double v = Value();
    // -0 compares equal to 0 but has a different sign bit, so it is replaced before the bits are
    // read.
    if (v == 0) v = 0.0;
    if (std::isnan(v)) v = std::numeric_limits<double>::quiet_NaN();
    const auto bits = std::bit_cast<std::uint64_t>(v);
    // Folds the upper half into the lower: 1.0 has the bits 0x3FF0000000000000 and hashes to
    // 0x3FF00000.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32));
}

std::string SecuredDouble::ToString() const { return ToString(FindUnit(), DefaultPattern, Engine::NumberFormatInfo::Current()); }

std::string SecuredDouble::ToString(std::string_view format) const {
    return ToString(FindUnit(), format, Engine::NumberFormatInfo::Current());
}

std::string SecuredDouble::ToString(std::string_view format, const Engine::NumberFormatInfo& provider) const {
    return ToString(FindUnit(), format, provider);
}

std::string SecuredDouble::ToString(std::string_view format, const Engine::NumberFormatInfo* provider) const {
    if (provider) return ToString(FindUnit(), format, *provider);
    return ToString(FindUnit(), format, Engine::NumberFormatInfo::Current());
}

std::string SecuredDouble::ToString(const Engine::NumberFormatInfo& provider) const {
    return Engine::FormatNumber(Value(), {}, provider);
}

std::string SecuredDouble::ToString(const Unit& unit, std::string_view format) const {
    return ToString(unit, format, Engine::NumberFormatInfo::Current());
}

std::string SecuredDouble::ToString(const Unit& unit, std::string_view format,
                                    const Engine::NumberFormatInfo& provider) const {
    const double v = Value();
    // Comes before the scaling, so neither pattern nor unit name is applied to such values.
    if (!std::isfinite(v)) return std::string(NotFiniteText);
    // With the unit {3, "k"}, 1,500 becomes 1.5 here and "1.5k" below.
    const double scaled = unit.exponent == 0 ? v : v / SecuredText::PowerOfTen(unit.exponent);
    return SecuredText::FormatPattern(scaled, format.empty() ? DefaultPattern : format, provider) + unit.name;
}

SecuredDouble::Unit SecuredDouble::FindUnit0(double value) { return ByThousands(value, Unit0Table()); }
SecuredDouble::Unit SecuredDouble::FindUnit2(double value) { return ByThousands(value, Unit2Table()); }

SecuredDouble::Unit SecuredDouble::FindUnit1(double value) {
    int e = 0;
    if (!UnitExponent(value, e)) return EmptyUnit();
    const auto& table = Unit1Table();
    // The first five entries go by threes; then entry 5 is exponent 15, hence e - 10. Exponent 14
    // gives index 4, "T", and exponent 20 gives index 10, "e20".
    const auto index = static_cast<std::size_t>(e < 15 ? e / 3 : e - 10);
    if (index >= table.size()) return OverflowUnit();
    return table[index];
}

// Affects later unit lookups of every secured number; text already produced stays as it was.
void SecuredDouble::SetUnit(int style) {
    switch (style) {
        case 0: unitFinder = &FindUnit0; break;
        case 1: unitFinder = &FindUnit1; break;
        default: unitFinder = &FindUnit2; break;
    }
}

std::int64_t SecuredDouble::RandomKey() {
    std::uint64_t key = 0;
    for (int i = 0; i < 8; ++i) {
        // Widened to 64 bits before the shift, which goes up to 56.
        const auto byte = static_cast<std::uint64_t>(Engine::Random::value() * 255.0f);
        key |= byte << (8 * i);
    }
    return static_cast<std::int64_t>(key);
}

// The header registers this under SecuredDouble's type id, so data is expected to hold that type.
void Detail::FillSecuredDouble(std::string& out, std::string_view format, const Engine::Any& data) {
    Engine::FormatTo(out, format, data.Get<SecuredDouble>());
}

}  // namespace Vesk
