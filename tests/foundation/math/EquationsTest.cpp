/*
 * Pins down the numeric results and the printed text of quadratics, parametric lines, stepwise
 * growth formulas and typed-in expressions. Much of the weight lies on input without an ordinary
 * answer: some calls report it as NaN, some as an empty optional, some as 0 and some by throwing,
 * and callers depend on which. Growth values are built by one helper and run through float, double
 * and big integer evaluation, whose results differ on purpose for large, fractional or unknown
 * input. Table rows carry a name or trace so that a failure can be located.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "foundation/math/ExpressionValue.h"
#include "foundation/math/IncrementValue.h"
#include "foundation/math/LineEquation.h"
#include "foundation/math/QuadraticEquation.h"

using Engine::BigInteger;
using Engine::Vector3;
using Tolvane::ExpressionValue;
using Tolvane::IncrementValue;
using Tolvane::LineEquation;
using Tolvane::QuadraticEquation;
using Tolvane::RangeFloat;

namespace {

TEST(QuadraticEquation, EvaluatesAndFindsRoots) {
    // This is (x - 1)(x - 2). The flag picks the root: (3 + 1) / 2 = 2 for false and (3 - 1) / 2 =
    // 1 for true; the static form without a flag agrees with false.
    const QuadraticEquation f(1, -3, 2);
    EXPECT_EQ(f.Evaluate(2), 0.0f);
    EXPECT_EQ(f.Evaluate(0), 2.0f);
    EXPECT_EQ(f.Evaluate(-1), 6.0f);
    EXPECT_EQ(f.FindX(false), 2.0f);
    EXPECT_EQ(f.FindX(true), 1.0f);
    EXPECT_EQ(QuadraticEquation::FindX(1, -3, 2), 2.0f);

    EXPECT_EQ(QuadraticEquation(0, 2, -4).FindX(false), 2.0f) << "linear: -c / b";
    EXPECT_TRUE(std::isnan(QuadraticEquation(1, 0, 1).FindX(false))) << "no real root";
    EXPECT_TRUE(std::isnan(QuadraticEquation(0, 0, 1).FindX(true))) << "a = b = 0";
    EXPECT_TRUE(std::isnan(QuadraticEquation(0, 0, 0).FindX(true)));
}

TEST(QuadraticEquation, SolvesOneCoefficientFromARoot) {
    // The arguments are the two known coefficients in order, then the root: a = -(-3 * 1 + 2) /
    // 1^2 = 1.
    EXPECT_EQ(QuadraticEquation::FindA(-3, 2, 1), 1.0f);
    EXPECT_EQ(QuadraticEquation::FindB(1, 2, 1), -3.0f);
    EXPECT_EQ(QuadraticEquation::FindC(1, -3, 1), 2.0f);
    EXPECT_EQ(QuadraticEquation::FindA(-3, 2, 2), 1.0f);
    // At root 0 the terms with a and b vanish, so neither can be solved for. NaN is expected,
    // although a plain -(b * x + c) / x^2 would give -1 / 0, an infinity.
    EXPECT_TRUE(std::isnan(QuadraticEquation::FindA(1, 1, 0)));
    EXPECT_TRUE(std::isnan(QuadraticEquation::FindB(1, 1, 0)));
    // f(0) is c itself, so a root at 0 forces c to be 0 whatever a and b are.
    EXPECT_EQ(QuadraticEquation::FindC(5, 7, 0), 0.0f);
}

TEST(QuadraticEquation, TextUsesTheDefaultFloatTexts) {
    // Negative coefficients keep their own sign after the plus; the text is not tidied into a
    // subtraction.
    EXPECT_EQ(QuadraticEquation(1, -3, 2).ToString(), "f(x) = 1x^2 + -3x + 2");
    EXPECT_EQ(QuadraticEquation(0.5f, 1e-05f, -0.25f).ToString(), "f(x) = 0.5x^2 + 1E-05x + -0.25");
}

TEST(LineEquation, EvaluatesAtTheFirstUsableCoordinate) {
    const LineEquation line({1, 2, 3}, {2, 0, 0});
    EXPECT_EQ(line.Evaluate(0.5f), Vector3(2, 2, 3));

    struct Case {
        const char* name;
        // An empty optional means that the caller did not supply this coordinate.
        std::optional<float> x, y, z;
        std::optional<Vector3> expected;
    };
    // A given coordinate is turned into the line parameter: x = 5 gives (5 - 1) / 2 = 2, and 1 + 2
    // * 2 leads back to x = 5. For y the direction is 0, so the division yields an infinity or NaN
    // and that coordinate is unusable.
    const Case cases[] = {
        {"x given", 5.0f, std::nullopt, std::nullopt, Vector3(5, 2, 3)},
        {"only y, direction 0 there", std::nullopt, 4.0f, std::nullopt, std::nullopt},
        {"only y on the line: 0 / 0", std::nullopt, 2.0f, std::nullopt, std::nullopt},
        {"x and y: x is used", 5.0f, 4.0f, std::nullopt, Vector3(5, 2, 3)},
        {"all three: x comes first", 3.0f, 9.0f, 1.0f, Vector3(3, 2, 3)},
        {"nothing given", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto point = line.EvaluateAt(c.x, c.y, c.z);
        EXPECT_EQ(point.has_value(), c.expected.has_value()) << c.name;
        // Guards the dereference, so a row that fails the presence check does not read an empty
        // optional.
        if (point && c.expected) {
            EXPECT_EQ(*point, *c.expected) << c.name;
        }
    }
    // Only the usable one counts, whatever its axis: z after an unusable y.
    const LineEquation rising({0, 0, 0}, {0, 0, 4});
    // y gives 1 / 0 and is passed over; z gives 2 / 4 = 0.5, which puts the point at z = 2.
    const auto up = rising.EvaluateAt(std::nullopt, 1.0f, 2.0f);
    ASSERT_TRUE(up);
    EXPECT_EQ(*up, Vector3(0, 0, 2));

    EXPECT_EQ(line.ToString(), "l : (1.00, 2.00, 3.00) + k(2.00, 0.00, 0.00)");
}

// Leaves a value unclamped unless the caller asks for a limit, so rows without one need only type,
// start and delta.
IncrementValue Make(IncrementValue::Type type, float start, float delta,
                    IncrementValue::ClampType clamp = IncrementValue::ClampType::None, RangeFloat range = {}) {
    IncrementValue v;
    v.type = type;
    v.start = start;
    v.delta = delta;
    v.clampType = clamp;
    v.range = range;
    return v;
}

using Type = IncrementValue::Type;
using Clamp = IncrementValue::ClampType;

TEST(IncrementValue, GrowsAsFloatAndDouble) {
    struct Case {
        IncrementValue value;
        int n;
        float expected;
    };
    // Add is start + delta * n, Mult is start * delta^n and Pow is start^(delta * n), so 2 and 3
    // at n = 2 give 2 * 9 = 18. The ends of a range may come in either order: {20, 0} still caps
    // at 20. An unknown type returns the start, and an unknown clamp leaves 1 + 5 = 6 alone.
    const Case cases[] = {
        {Make(Type::Add, 10, 5), 3, 25},
        {Make(Type::Add, 10, 5, Clamp::Max, {20, 0}), 3, 20},
        {Make(Type::Add, 10, -5, Clamp::Min, {0, 20}), 3, 0},
        {Make(Type::Add, 10, 5, Clamp::Both, {0, 20}), 1, 15},
        {Make(Type::Add, 10, 5, Clamp::Both, {0, 20}), 5, 20},
        {Make(Type::Add, 10, -5, Clamp::Both, {0, 20}), 5, 0},
        {Make(Type::Mult, 2, 3), 2, 18},
        {Make(Type::Mult, 2, 3), 0, 2},
        {Make(Type::Pow, 2, 0.5f), 4, 4},
        {Make(Type::Pow, 3, 1), 2, 9},
        {Make(static_cast<Type>(9), 7, 3), 5, 7},
        {Make(Type::Add, 1, 1, static_cast<Clamp>(9), {0, 0}), 5, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.GetFormula() + " at " + std::to_string(c.n));
        EXPECT_EQ(c.value.GetValue(c.n), c.expected);
        // Exact comparison works because the expected values are small whole numbers, which float
        // and double both hold exactly.
        EXPECT_EQ(c.value.GetValueDouble(c.n), static_cast<double>(c.expected));
    }
    // The double form keeps what the float loses: 16777216 + 1 is not a float.
    const auto big = Make(Type::Add, 16777216.0f, 1.0f);
    EXPECT_EQ(big.GetValue(1), 16777216.0f);
    EXPECT_EQ(big.GetValueDouble(1), 16777217.0);
    // The double clamp lets NaN through; the float one gives the limit.
    const auto nan = Make(Type::Add, std::numeric_limits<float>::quiet_NaN(), 1, Clamp::Max, {0, 5});
    EXPECT_TRUE(std::isnan(nan.GetValueDouble(1)));
    EXPECT_EQ(nan.GetValue(1), 5.0f);
}

TEST(IncrementValue, GrowsAsBigInteger) {
    struct Case {
        IncrementValue value;
        long long n;
        BigInteger expected;
    };
    // The fraction is dropped only at the end: 2.5 * 2^3 = 20, where cutting 2.5 to 2 first would
    // give 16. A negative n counts as 0, so 7.75 at -4 stays 7 instead of falling to 6. An unknown
    // type gives 0 here, unlike the float form, which returns the start.
    const Case cases[] = {
        {Make(Type::Mult, 2.5f, 2), 3, 20},
        {Make(Type::Add, 0.5f, 0.3f), 3, 1},
        {Make(Type::Add, 7.75f, 0.3f), 0, 7},
        {Make(Type::Add, 7.75f, 0.3f), -4, 7},
        {Make(Type::Pow, 10, 2), 10, BigInteger::Parse("100000000000000000000")},
        {Make(Type::Mult, 3, 10), 20, BigInteger::Parse("300000000000000000000")},
        {Make(Type::Add, 0, 1, Clamp::Both, {10, 2}), 50, 10},
        {Make(Type::Add, 0, 1, Clamp::Min, {10, 2}), 1, 2},
        {Make(Type::Add, 5, 1, Clamp::Max, {3, -3}), 1, 3},
        {Make(static_cast<Type>(9), 5, 1), 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.GetFormula() + " at " + std::to_string(c.n));
        EXPECT_EQ(c.value.GetValueBigInt(c.n), c.expected);
    }
    // Whole units accumulate in the big integer: a float sum would stop growing at 2^24.
    EXPECT_EQ(Make(Type::Add, 16777216.0f, 1.0f).GetValueBigInt(3), BigInteger(16777219));
}

TEST(IncrementValue, BigIntegerRefusesWhatTheNumbersCannotHold) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(Make(Type::Add, inf, 1).GetValueBigInt(1), std::overflow_error);
    EXPECT_THROW(Make(Type::Add, 1, inf).GetValueBigInt(1), std::overflow_error);
    EXPECT_THROW(Make(Type::Add, 1, nan).GetValueBigInt(1), std::overflow_error);
    EXPECT_THROW(Make(Type::Mult, nan, 2).GetValueBigInt(1), std::overflow_error);
    EXPECT_THROW(Make(Type::Mult, 1, 1e30f).GetValueBigInt(20), std::overflow_error) << "beyond a decimal";
    // The exponent would be -1 * 3 = -3. This is a different exception type from the overflow
    // cases, so handlers can tell them apart.
    EXPECT_THROW(Make(Type::Pow, 2, -1).GetValueBigInt(3), std::out_of_range) << "negative exponent";
    EXPECT_THROW(Make(Type::Pow, 2, inf).GetValueBigInt(1), std::overflow_error);
    // 1e10 exceeds 2147483647, the largest signed 32-bit integer.
    EXPECT_THROW(Make(Type::Pow, 2, 1e10f).GetValueBigInt(1), std::overflow_error) << "beyond a 32-bit exponent";
}

TEST(IncrementValue, FormulaTextKeepsTheBlanksOfEmptyParts) {
    // The blanks between the parts stay even when a part is empty, hence the trailing ones. The
    // sign is a plus only for a positive delta, so a delta of 0 prints as "- 0".
    const struct {
        IncrementValue value;
        const char* text;
    } cases[] = {
        {Make(Type::Add, 1, -2), "f(x) = 1 - 2*x "},
        {Make(Type::Add, 1, 2.5f, Clamp::Min, {3, 7}), "f(x) = 1 + 2.5*x  , 3 <= f(x)"},
        {Make(Type::Add, 1, 0), "f(x) = 1 - 0*x "},
        {Make(Type::Mult, 100, 1.5f, Clamp::Both, {0, 1000}), "f(x) = 100 * 1.5^x  , 0 <= f(x) <= 1000"},
        {Make(Type::Pow, 2, 0.5f, Clamp::Max, {1000, 0}), "f(x) = 2 ^ (0.5*x)  , f(x) <= 1000"},
        {Make(static_cast<Type>(9), 4, 1), "f(x) = 4   "},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.GetFormula(), c.text);
}

TEST(ExpressionValue, EvaluatesTheTextWithXReplaced) {
    struct Case {
        const char* expression;
        float x;
        float expected;
    };
    // Text that cannot be evaluated yields 0, as does empty text. "x^2" at -1 gives 1, so the
    // pasted minus belongs to the number and is squared with it. Results too large for a float
    // become infinity.
    const Case cases[] = {
        {"2*x+1", 3, 7},
        {"", 3, 0},
        {"2*x", -1, -2},
        {"x^2", -1, 1},
        {"x*x", 1e-05f, 1e-10f},
        {"(x+1)/2", 0.5f, 0.75f},
        {"max(x, 1)", 2, 0},  // "max" becomes "ma2": not an expression
        {"2*y", 1, 0},
        {"2**x", 1, 0},
        {"1/0", 0, std::numeric_limits<float>::infinity()},
        {"10^50", 0, std::numeric_limits<float>::infinity()},
        {"X+1", 5, 0},  // only the lower-case letter stands for the input
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        // Allows a few units in the last place, needed for 1e-10, while equal infinities still
        // match.
        EXPECT_FLOAT_EQ(ExpressionValue::GetValue(c.expression, c.x), c.expected);
    }
    // The member form takes its text from the stored expression, so it can be changed between
    // calls.
    ExpressionValue authored;
    authored.expression = "x+x";
    EXPECT_EQ(authored.GetValue(4), 8.0f);
    // Every x is replaced, also inside a word: "exp" reads "e4p".
    authored.expression = "1+0*exp";
    EXPECT_EQ(authored.GetValue(4), 0.0f);
    authored.expression = "2x";
    EXPECT_EQ(authored.GetValue(3), 23.0f) << "the number is pasted in, not multiplied";
}

}  // namespace
