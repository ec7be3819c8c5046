/*
 * Feeds text to EvaluateExpression and checks the double that comes back, or the
 * std::invalid_argument thrown for text it refuses. A table covers precedence, grouping and signs,
 * and another test parses what FormatNumber wrote. The remaining tests cover division by zero,
 * malformed text and nesting depth. The tests share no state, so their order is free.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/runtime/Expression.h"
#include "platform/runtime/NumberFormat.h"

using Engine::EvaluateExpression;

namespace {

struct ValueCase {
    const char* text;
    double expected;
};

TEST(EvaluateExpression, FollowsPrecedenceAssociativityAndSigns) {
    // A sign binds tighter than a power, so -1^2 is (-1)^2 = 1, and powers group to the right:
    // 2^3^2 is 2^9 = 512.
    const ValueCase cases[] = {
        {"2*3+1", 7},          {"1+2*3", 7},         {"(1+2)*3", 9},      {"10-4-3", 3},
        {"12/3/2", 2},         {"2^3^2", 512},       {"(2^3)^2", 64},     {"2*-1", -2},
        {"-1^2", 1},           {"-(1^2)", -1},       {"2^-1", 0.5},       {"--3", 3},
        {"+4", 4},             {"-+-5", 5},          {" 1 +\t2 ", 3},     {"3-2^2*2", -5},
        {"1.5e2", 150},        {"2.5E-3*1000", 2.5}, {"5.", 5},           {".5+.25", 0.75},
        {"1e-400", 0},         {"((((7))))", 7},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(EvaluateExpression(c.text), c.expected) << c.text;
    }
}

TEST(EvaluateExpression, ReadsTheDefaultFloatTextBack) {
    for (float value : {1e-05f, -1.0f, 0.5f, 3.25e12f, -7.5e-9f, 123456.7f}) {
        const std::string text = Engine::FormatNumber(value);
        // The parse yields a double, which for 123456.7 differs from the widened float; narrowing
        // it brings the original float back.
        EXPECT_EQ(static_cast<float>(EvaluateExpression(text)), value) << text;
    }
    EXPECT_EQ(Engine::FormatNumber(1e-05f), "1E-05");
    EXPECT_DOUBLE_EQ(EvaluateExpression("2*-1E-05"), -2e-05);
}

TEST(EvaluateExpression, DivisionByZeroIsArithmeticNotAnError) {
    EXPECT_TRUE(std::isinf(EvaluateExpression("1/0")));
    EXPECT_TRUE(std::isnan(EvaluateExpression("0/0")));
}

TEST(EvaluateExpression, RefusesAnyOtherText) {
    // 1e400 is refused as too large for a double, while the too small 1e-400 is accepted above as
    // 0.
    const char* bad[] = {"",     "   ",   "x",     "2*x",  "1+",   "(1+2", "1+2)", "2**3",
                         "1e",   "1e+",   ".",     "1..2", "NaN",  "Infinity", "1,5", "3 4",
                         "1e400", "2^",   "abs(1)", "()"};
    for (const char* text : bad) {
        EXPECT_THROW(EvaluateExpression(text), std::invalid_argument) << '"' << text << '"';
    }
}

TEST(EvaluateExpression, RefusesNestingBeyondItsLimitInsteadOfExhaustingTheStack) {
    const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    EXPECT_THROW(EvaluateExpression(deep), std::invalid_argument);
    // Signs nest as parentheses do, so a long run of them must hit a limit too.
    const std::string signs = std::string(100000, '-') + "1";
    EXPECT_THROW(EvaluateExpression(signs), std::invalid_argument);
    const std::string fine = std::string(50, '(') + "1" + std::string(50, ')');
    EXPECT_EQ(EvaluateExpression(fine), 1.0);
}

}  // namespace
