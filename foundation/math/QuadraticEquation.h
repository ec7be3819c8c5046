#pragma once
// QuadraticEquation: f(x) = a x^2 + b x + c with authored float coefficients, in single precision.
//
// - Evaluate(x) = c + (b * x + (a * x) * x), in that order.
// - FindX(neg): a root. a == 0: -c / b (NaN when b is 0 too). Otherwise NaN when the discriminant
//   b * b + (-4 * a) * c is negative, else (s * sqrt(D) - b) / (2 a) with s = -1 for neg, +1
//   otherwise. The static FindX takes s = +1.
// - FindA / FindB solve the coefficient for which x is a root (NaN for x == 0); FindC likewise.
// - No real root, a = b = 0 and x = 0 give NaN, never an error.
// - ToString(): "f(x) = 1x^2 + -3x + 2", each coefficient in the default float text.
#include <string>

namespace Tolvane {

struct QuadraticEquation {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;

    constexpr QuadraticEquation() = default;
    constexpr QuadraticEquation(float aa, float bb, float cc) : a(aa), b(bb), c(cc) {}

    float Evaluate(float x) const { return c + (b * x + (a * x) * x); }
    float FindX(bool neg) const;

    static float FindX(float a, float b, float c);
    static float FindA(float b, float c, float x);
    static float FindB(float a, float c, float x);
    static float FindC(float a, float b, float x);

    std::string ToString() const;
};

}  // namespace Tolvane
