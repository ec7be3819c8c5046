#pragma once
// IncrementValue: an authored value that grows with a step count n by addition, multiplication or
// exponentiation, clamped to an authored range, as a float, a double or a big integer.
//
// - GetValue(n) (float): Pow start^(delta * n); Mult start * delta^n; Add start + delta * n; any
//   other type start; then ClampValue.
// - GetValueDouble(n): the same from start in double precision, the products delta * n taken in
//   single precision; the double clamp propagates NaN.
// - GetValueBigInt(n): whole units are kept in the big integer, so large sums do not lose their
//   integer part to float rounding:
//     Pow   big(start) ^ (int)(delta * n);
//     Mult  p = delta^n (double) as a decimal; big(start) scaled by p plus big(frac(start) * p);
//     Add   n float steps of delta on the fraction of start, each whole unit moved to the big
//           integer as it appears.
//   big(f) truncates toward zero. A start, step or power that is not finite (or a power beyond
//   the decimal or int range), or a negative Pow exponent, throws the number library's error
//   (std::overflow_error, std::out_of_range) to the caller.
// - Clamps: None leaves the value, Min and Max limit one end, Both both; the ends are range.Min()
//   and range.Max() whatever the order of the authored pair.
// - GetFormula(): "{0} = {1} {2} {3} {4}" with "f(x)", start, an operator, a term and a clamp
//   text; empty parts keep their blanks ("f(x) = 1 - 2*x " for Add, start 1, delta -2).
#include <cstdint>
#include <string>

#include "foundation/math/RangeFloat.h"
#include "platform/runtime/BigInteger.h"

namespace Tolvane {

class IncrementValue {
public:
    enum class Type { Add = 0, Mult = 1, Pow = 2 };
    enum class ClampType { None = 0, Min = 1, Max = 2, Both = 3 };

    Type type = Type::Add;
    float start = 0.0f;
    float delta = 0.0f;
    ClampType clampType = ClampType::None;
    RangeFloat range;

    float GetValue(std::int32_t n) const;
    float ClampValue(float val) const;
    double GetValueDouble(std::int32_t n) const;
    double ClampValueDouble(double val) const;
    Engine::BigInteger GetValueBigInt(std::int64_t n) const;
    Engine::BigInteger ClampValueBigInt(const Engine::BigInteger& val) const;

    std::string GetFormula() const;
};

}  // namespace Tolvane
