#pragma once
// ExpressionValue: an authored arithmetic expression in which the letter x stands for the input.
//
// GetValue(exp, x): 0 for an empty expression. Otherwise every lower-case "x" in the text is
// replaced by the default float text of x (also an x inside a longer word, and with its sign:
// 2*x at -1 reads 2*-1), the text is evaluated by the engine's expression evaluator and the double
// result is narrowed to float. Text the evaluator refuses gives 0; nothing is logged.
#include <string>
#include <string_view>

namespace Tolvane {

class ExpressionValue {
public:
    std::string expression;

    float GetValue(float x) const { return GetValue(expression, x); }
    static float GetValue(std::string_view exp, float x);
};

}  // namespace Tolvane
