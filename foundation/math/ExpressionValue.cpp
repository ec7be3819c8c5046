/*
 * Evaluates an authored expression for one input: GetValue splices the input's text into the
 * expression, the engine evaluates the result, and Narrow brings the double back to float.
 */
#include "foundation/math/ExpressionValue.h"

#include <cmath>
#include <limits>
#include <exception>

#include "platform/runtime/Expression.h"
#include "platform/runtime/NumberFormat.h"

namespace Tolvane {

namespace {

// Beyond the float range the narrowing is undefined in C++; the float answer is an infinity.
float Narrow(double value) {
    // Infinities and NaN skip this branch and go to the plain cast, which carries them over. A
    // finite 1e39 is above the float maximum of about 3.4e38 and becomes positive infinity.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

}  // namespace

float ExpressionValue::GetValue(std::string_view exp, float x) {
    if (exp.empty()) return 0.0f;
    const std::string number = Engine::FormatNumber(x);
    std::string text;
    text.reserve(exp.size());
    for (char c : exp) {
        // The scan reads exp while writing to text, so inserted digits are not searched again:
        // 2*x+x at 3 becomes 2*3+3.
        if (c == 'x') {
            text += number;
        } else {
            text += c;
        }
    }
    try {
        return Narrow(Engine::EvaluateExpression(text));
    } catch (const std::exception&) {
        return 0.0f;
    }
}

}  // namespace Tolvane
