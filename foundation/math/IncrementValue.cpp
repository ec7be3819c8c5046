/*
 * Computes a value after n growth steps on three separate numeric paths: float, double and big
 * integer. Each path switches on the growth type, builds the raw value from start and delta, and
 * hands it to the clamp of its own number type as the last step. GetFormula renders the same
 * settings as text without computing anything. All methods are const and read the public fields
 * directly, so they can be called in any order and a changed field takes effect on the next call.
 */
#include "foundation/math/IncrementValue.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "foundation/math/MathExtensions.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/NumberFormat.h"

namespace Tolvane {

using Engine::BigInteger;
using Engine::Decimal;

namespace {

// A comparison with NaN is false, so the bare ternary would return b whichever side was NaN. The
// explicit test makes the result NaN regardless of argument order.
double MinPropagatingNaN(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
    return a < b ? a : b;
}

double MaxPropagatingNaN(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
    return a > b ? a : b;
}

// A float power as a 32-bit exponent, truncated; C++ leaves the conversion of anything outside
// the int range undefined, so such a power is refused like other powers the numbers cannot hold.
int ExponentOf(float power) {
    // The bounds are asymmetric because 2147483648 is exactly representable as a float while
    // 2147483647 is not. The upper test therefore excludes 2^31 itself, and the lower test still
    // admits -2^31, which an int can hold.
    if (!std::isfinite(power) || power >= 2147483648.0f || power < -2147483648.0f) {
        throw std::overflow_error("IncrementValue: the power " + Engine::FormatNumber(power) +
                                  " is not a 32-bit exponent");
    }
    return static_cast<int>(power);
}

}  // namespace

float IncrementValue::GetValue(std::int32_t n) const {
    const auto steps = static_cast<float>(n);
    float value = start;
    switch (type) {
        // With start 2, delta 0.5 and n 4, the exponent is 2 and the value is 4. Mult with start
        // 3, delta 2 and n 4 gives 3 * 16 = 48.
        case Type::Pow: value = Engine::Mathf::Pow(start, delta * steps); break;
        case Type::Mult: value = start * Engine::Mathf::Pow(delta, steps); break;
        case Type::Add: value = start + delta * steps; break;
    }
    return ClampValue(value);
}

// The outcome for a NaN input depends on the clamp type. Both fails its two comparisons and
// returns the NaN, whereas Max falls through to hi and Min to lo. Keep the comparison directions
// when editing, since swapping operands changes this.
float IncrementValue::ClampValue(float val) const {
    const float lo = range.Min();
    const float hi = range.Max();
    switch (clampType) {
        case ClampType::Both:
            if (val < lo) return lo;
            if (val > hi) return hi;
            return val;
        case ClampType::Max: return val < hi ? val : hi;
        case ClampType::Min: return lo < val ? val : lo;
        case ClampType::None: break;
    }
    return val;
}

double IncrementValue::GetValueDouble(std::int32_t n) const {
    const auto steps = static_cast<float>(n);
    const auto from = static_cast<double>(start);
    double value = from;
    switch (type) {
        case Type::Pow: value = std::pow(from, static_cast<double>(delta * steps)); break;
        // The exponent comes from n itself, which a double holds exactly. The float steps used by
        // the other two cases start to round above 2^24.
        case Type::Mult: value = std::pow(static_cast<double>(delta), static_cast<double>(n)) * from; break;
        case Type::Add: value = from + static_cast<double>(delta * steps); break;
    }
    return ClampValueDouble(value);
}

double IncrementValue::ClampValueDouble(double val) const {
    const auto lo = static_cast<double>(range.Min());
    const auto hi = static_cast<double>(range.Max());
    switch (clampType) {
        case ClampType::Both: return MinPropagatingNaN(hi, MaxPropagatingNaN(val, lo));
        case ClampType::Max: return MinPropagatingNaN(val, hi);
        case ClampType::Min: return MaxPropagatingNaN(val, lo);
        case ClampType::None: break;
    }
    return val;
}

BigInteger IncrementValue::GetValueBigInt(std::int64_t n) const {
    // For a non-negative start this splits off the part that big(start) truncates away: 2.75
    // leaves 0.75. Mult and Add use it so that the fraction can still grow into whole units.
    const float frac = start - std::floor(start);
    BigInteger value;
    switch (type) {
        case Type::Pow:
            value = BigInteger::Pow(BigInteger(start), ExponentOf(delta * static_cast<float>(n)));
            break;
        case Type::Mult: {
            // Start 2.5, delta 2 and n 3 give p = 8. The whole part contributes 2 * 8 = 16 and the
            // fraction 0.5 * 8 = 4, for a total of 20.
            const Decimal p(std::pow(static_cast<double>(delta), static_cast<double>(n)));
            value = MathExtensions::Multiply(BigInteger(start), p) + BigInteger(Decimal(frac) * p);
            break;
        }
        case Type::Add: {
            value = BigInteger(start);
            float g = frac;
            // Start 1.5, delta 0.75 and n 2 run as follows: value 1 and g 0.5, then g 1.25 carries
            // one unit and leaves 0.25, then g 1.0 carries another, ending at 3. The cost is
            // linear in n, and a zero or negative n takes no steps.
            for (std::int64_t i = 0; i < n; ++i) {
                g += delta;
                if (g >= 1.0f) {
                    value += BigInteger(g);
                    g -= std::floor(g);
                }
            }
            // Adds what the carry did not move. With a negative delta g stays below 1, so the
            // whole decrease collects in g and enters the integer here, truncated.
            value += BigInteger(g);
            break;
        }
        default: break;
    }
    return ClampValueBigInt(value);
}

BigInteger IncrementValue::ClampValueBigInt(const BigInteger& val) const {
    switch (clampType) {
        case ClampType::Min: return BigInteger::Max(val, BigInteger(range.Min()));
        case ClampType::Max: return BigInteger::Min(val, BigInteger(range.Max()));
        case ClampType::Both:
            return BigInteger::Max(BigInteger::Min(val, BigInteger(range.Max())), BigInteger(range.Min()));
        case ClampType::None: break;
    }
    return val;
}

std::string IncrementValue::GetFormula() const {
    const auto text = [](float v) { return Engine::FormatNumber(v); };
    std::string op;
    std::string term;
    switch (type) {
        case Type::Pow:
            op = "^";
            term = "(" + text(delta) + "*x)";
            break;
        case Type::Mult:
            op = "*";
            term = text(delta) + "^x";
            break;
        case Type::Add:
            // The sign is moved into the operator, so the term prints the magnitude of delta. A
            // delta of zero takes the minus branch.
            op = delta > 0.0f ? "+" : "-";
            term = text(std::fabs(delta)) + "*x";
            break;
    }
    // Each clamp text begins with its own blank, in addition to the one in the format. Add with
    // start 1, delta 2 and a minimum of 0 therefore shows two blanks before the comma.
    std::string clamp;
    switch (clampType) {
        case ClampType::Min: clamp = " , " + text(range.Min()) + " <= " + "f(x)"; break;
        case ClampType::Max: clamp = " , " + std::string("f(x)") + " <= " + text(range.Max()); break;
        case ClampType::Both:
            clamp = " , " + text(range.Min()) + " <= " + "f(x)" + " <= " + text(range.Max());
            break;
        case ClampType::None: break;
    }
    return Engine::Format("{0} = {1} {2} {3} {4}", "f(x)", start, op, term, clamp);
}

}  // namespace Tolvane
