/*
 * Pins the exact text produced for composite formats, numbers, enums and class arguments. Most
 * tests walk a table of inputs and expected texts through Format or FormatNumber, while FormatTo
 * and TryAppendNumber are checked for how they treat a string that already exists. Two pieces of
 * shared state are changed along the way, the current NumberFormatInfo and the enum name lookup.
 * The fixtures of the tests that change them put them back in TearDown, so the other tests don't
 * depend on the order of running.
 */
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/runtime/NumberFormat.h"
#include "platform/runtime/NumberFormatInfo.h"

namespace {

using Engine::Format;
using Engine::FormatNumber;
using Engine::NumberFormatInfo;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Both views point at string literals, which outlive the table, so a case may be copied freely.
struct CompositeCase {
    std::string_view format;
    std::string_view expected;
};

// Every case formats the same four arguments, so an item that picks the wrong one shows.
TEST(CompositeFormat, ItemsAlignmentAndEscapes) {
    // Alignment is a minimum width, so {1,1} leaves ab uncut, and a negative width pads on the
    // right. The number format is applied before the padding: {0,6:D4} makes 0042 and then adds
    // two spaces. {{{0}}} reads as an escaped brace, item 0 and another escaped brace, giving
    // {42}.
    const std::vector<CompositeCase> cases = {
        {"", ""},
        {"no items", "no items"},
        {"{0}", "42"},
        {"{1}{0}", "ab42"},
        {"{0}{0}", "4242"},
        {"[{0,5}]", "[   42]"},
        {"[{0,-5}]", "[42   ]"},
        {"[{1,1}]", "[ab]"},
        {"[{0 , -4 :X}]", "[2A  ]"},
        {"{0,6:D4}", "  0042"},
        {"{2:0.0}", "2.5"},
        {"{3:F3}", "-1.250"},
        {"x{2:0.#}", "x2.5"},
        {"{{0}}", "{0}"},
        {"{{{0}}}", "{42}"},
        {"a}}b{{c", "a}b{c"},
        {"{0:}", "42"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format(c.format, 42, "ab", 2.5, -1.25), c.expected) << c.format;
    }
}

TEST(CompositeFormat, WithoutArgumentsOnlyEscapesAreRead) {
    EXPECT_EQ(Format("a{{b}}c"), "a{b}c");
    // There is no argument for {0} to name, so the item stays in the text, and stray braces are
    // kept as well.
    EXPECT_EQ(Format("a{0}"), "a{0}");
    EXPECT_EQ(Format(NumberFormatInfo::Invariant(), "}{"), "}{");
}

TEST(CompositeFormat, MalformedFormatGivesTheTextAsItStands) {
    // The fallback is all or nothing: x{0}y{ has a good item before the bad brace, yet 42 must not
    // appear in the result. A number format that the argument can't take also spoils the whole
    // text, such as D or X2 on the double at index 2. Spaces are accepted after an index, as in
    // the table above, but not before it.
    const std::vector<std::string_view> formats = {
        "{0",        "{4}",         "{}",          "{-1}",     "{a}",        "{0,}",      "{0,x}",
        "a}b",       "}",           "{",           "{0:{1}}",  "{ 0}",       "{0 1}",     "{2:D}",
        "{2:X2}",    "{0:Q}",       "{0:F100}",    "x{0}y{",   "{1000000}",  "{0,1000000}",
        "{0}{1}{5}",
    };
    for (const auto format : formats) {
        EXPECT_EQ(Format(format, 42, "ab", 2.5), format) << format;
    }
}

TEST(CompositeFormat, AlignmentCountsCharactersNotBytes) {
    // The argument is two UTF-8 bytes but one character, so width 4 needs three spaces; counting
    // bytes would give two. The next one is three bytes long and would get no padding at all at
    // width 3.
    EXPECT_EQ(Format("[{0,4}]", "\xC3\xA9"), "[   \xC3\xA9]");
    EXPECT_EQ(Format("[{0,-3}]", "\xE2\x82\xAC"), "[\xE2\x82\xAC  ]");
}

TEST(CompositeFormat, FormatTextBuiltByAnEarlierFormat) {
    // A range text is made in two steps: the decimals first, then the two ends.
    const std::string pattern = Format("{{0:f{0}}} - {{1:f{0}}}", 2);
    EXPECT_EQ(pattern, "{0:f2} - {1:f2}");
    EXPECT_EQ(Format(pattern, 5.0f, 2.0f), "5.00 - 2.00");
    EXPECT_EQ(Format("{0:00}:{1:00}:{2:00}", 1.0, 2.0, 5.0), "01:02:05");
    // Each item is rounded by itself: 59.5 becomes 60 and nothing carries into the minutes. The
    // pattern 00 is a minimum, so 123 keeps its three digits.
    EXPECT_EQ(Format("{0:00}:{1:00}:{2:00}", 123.0, 4.0, 59.5), "123:04:60");
}

TEST(CompositeFormat, FormatToReplacesAKeptStringWithinItsCapacity) {
    // Each case is written over the text of the one before, so text left behind or padding put
    // in the wrong place shows.
    const std::vector<std::string_view> formats = {
        "a much longer text than any of the others: {0}",
        "{0}",
        "ab{0,5}cd",
        "ab{1,-5}cd{0,3}",
        "{2:0.0;(0.0);zero}|{3:0.0;(0.0);zero}",
        "x{0}y{",
        "",
        "{0:00}:{1}",
    };
    std::string kept;
    // The reserve is larger than any text written in the loop, so a changed data pointer means
    // that FormatTo replaced the buffer rather than reusing it.
    kept.reserve(128);
    const char* storage = kept.data();
    for (const auto format : formats) {
        Engine::FormatTo(kept, format, 42, "ab", 0.0, -1.25);
        EXPECT_EQ(kept, Format(format, 42, "ab", 0.0, -1.25)) << format;
        EXPECT_EQ(kept.data(), storage) << "a text that fits is written in place: " << format;
    }
    EXPECT_EQ(Format("ab{0,5}cd", 42), "ab   42cd");
    Engine::FormatTo(kept, NumberFormatInfo::Invariant(), "{0:N1}", 1234.5);
    EXPECT_EQ(kept, "1,234.5");
}

TEST(NumberText, TryAppendNumberAddsToTheTextOrLeavesItAsItWas) {
    // The calls differ in argument type and in whether a format is passed, so each case wraps its
    // own call in a lambda instead of storing a value.
    struct Case {
        std::function<bool(std::string&)> append;
        const char* what;
        std::string expected;  // after "n="
    };
    // Hex of a negative int is its 32-bit two's complement: 2^32 - 255 is FFFFFF01. A pattern has
    // at most three sections, so in 0;-0;a;b the zero section is all of a;b.
    const std::vector<Case> cases = {
        {[](std::string& s) { return Engine::TryAppendNumber(s, 7, "00"); }, "int pattern", "n=07"},
        {[](std::string& s) { return Engine::TryAppendNumber(s, -255, "X"); }, "int hex", "n=FFFFFF01"},
        {[](std::string& s) { return Engine::TryAppendNumber(s, std::uint8_t{10}, "x4"); }, "byte hex", "n=000a"},
        {[](std::string& s) { return Engine::TryAppendNumber(s, 1.5, "0.00"); }, "double pattern", "n=1.50"},
        {[](std::string& s) { return Engine::TryAppendNumber(s, 0.1f); }, "float default", "n=0.1"},
        {[](std::string& s) { return Engine::TryAppendNumber(s, kNaN, "F2"); }, "NaN", "n=NaN"},
        {[](std::string& s) { return Engine::TryAppendNumber(s, 0, "0;(0);'none'"); }, "zero section", "n=none"},
        {[](std::string& s) { return Engine::TryAppendNumber(s, -3, "0;(0);'none'"); }, "negative section", "n=(3)"},
        {[](std::string& s) { return Engine::TryAppendNumber(s, 0, "0;-0;a;b"); }, "a fourth ';' is text", "n=a;b"},
        {[](std::string& s) { return Engine::TryAppendNumber(s, 1.5, "D2"); }, "D of a double", "n="},
        {[](std::string& s) { return Engine::TryAppendNumber(s, 1.5f, "X"); }, "X of a float", "n="},
        {[](std::string& s) { return Engine::TryAppendNumber(s, 5, "Q"); }, "unknown letter", "n="},
        {[](std::string& s) { return Engine::TryAppendNumber(s, 5, "F100"); }, "three digits", "n="},
    };
    for (const auto& c : cases) {
        std::string text = "n=";
        const bool appended = c.append(text);
        EXPECT_EQ(text, c.expected) << c.what;
        // The expected return value is derived from the expected text. A number that formats to
        // empty text would look like a refusal here, so such a case doesn't fit this table.
        EXPECT_EQ(appended, c.expected != "n=") << c.what;
    }
}

struct DefaultTextCase {
    double value;
    std::string_view expected;
};

TEST(DefaultNumberText, DoubleUsesShortestRoundTripDigits) {
    // The table brackets both points where the text turns to exponent form: 1e14 and 0.0001 are
    // written out, 1e15 and 0.00001 are not. Exponents have at least two digits. The digits are as
    // few as will read back to the same double, so 0.1 stays short while 0.1 + 0.2 needs
    // seventeen.
    const std::vector<DefaultTextCase> cases = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {-60.0, "-60"},
        {-1.5, "-1.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {100000000000000.0, "100000000000000"},
        {1e15, "1E+15"},
        {123456789012345.67, "123456789012345.67"},
        {1234567890123456789.0, "1.2345678901234568E+18"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-1.5e-7, "-1.5E-07"},
        {1e300, "1E+300"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {std::numeric_limits<double>::denorm_min(), "5E-324"},
        {kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const auto& c : cases) {
        // The default text, an item without a format, R and G must all agree on a double.
        EXPECT_EQ(FormatNumber(c.value), c.expected) << c.expected;
        EXPECT_EQ(Format("{0}", c.value), c.expected) << c.expected;
        EXPECT_EQ(FormatNumber(c.value, "R"), c.expected) << c.expected;
        EXPECT_EQ(FormatNumber(c.value, "G"), c.expected) << c.expected;
    }
}

struct FloatTextCase {
    float value;
    std::string_view format;
    std::string_view expected;
};

TEST(DefaultNumberText, FloatUsesFloatPrecision) {
    // Float text turns to exponent form earlier than double text. 1e7f and 16777216.0f both have
    // eight integer digits, but the first has one significant digit and becomes 1E+07, while the
    // second needs all eight and stays plain.
    const std::vector<FloatTextCase> cases = {
        {0.1f, "", "0.1"},
        {1.0f / 3.0f, "", "0.33333334"},
        {-0.0f, "", "-0"},
        {1234567.0f, "", "1234567"},
        {1e7f, "", "1E+07"},
        {16777216.0f, "", "16777216"},
        {std::numeric_limits<float>::max(), "", "3.4028235E+38"},
        {1e-5f, "", "1E-05"},
        {std::numeric_limits<float>::quiet_NaN(), "", "NaN"},
        {-std::numeric_limits<float>::infinity(), "", "-Infinity"},
        // Patterns round the float's own value: 0.15f lies above 0.15, the double 0.15 below it.
        {0.15f, "0.#", "0.2"},
        {0.1f, "0.##", "0.1"},
        {2.5f, "F2", "2.50"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.format), c.expected) << c.expected;
    }
    EXPECT_EQ(FormatNumber(0.15, "0.#"), "0.1");
}

// Shared by the standard, the custom and the format info tables, whose inputs are all doubles.
struct NumberCase {
    double value;
    std::string_view format;
    std::string_view expected;
};

TEST(StandardNumberFormat, FloatingValues) {
    // Ties round away from zero, judged on the exact binary value: 0.125 is a true tie and gives
    // 0.13, while 1.005 is stored slightly below its decimal and gives 1.00. A result that rounds
    // to zero loses its minus sign, as -0.001 does with F2. Rounding comes before grouping, so
    // 999.96 with N1 gains a separator: 1,000.0. P multiplies by 100 first. E writes at least
    // three exponent digits, G at least two.
    const std::vector<NumberCase> cases = {
        {1234.5678, "F2", "1234.57"},
        {1234.5678, "F", "1234.57"},
        {1234.5678, "f1", "1234.6"},
        {0.125, "F2", "0.13"},
        {1.005, "F2", "1.00"},
        {-0.001, "F2", "0.00"},
        {2.5, "F0", "3"},
        {-2.5, "F0", "-3"},
        {1e23, "F0", "99999999999999991611392"},
        {1234.5, "N", "1,234.50"},
        {1234567.891, "N0", "1,234,568"},
        {-1234.5, "N1", "-1,234.5"},
        {999.96, "N1", "1,000.0"},
        {12.0, "N0", "12"},
        {0.5, "P", "50.00 %"},
        {0.1234, "P1", "12.3 %"},
        {-0.5, "P0", "-50 %"},
        {12345.678, "P0", "1,234,568 %"},
        {1234.5678, "E", "1.234568E+003"},
        {1234.5678, "e2", "1.23e+003"},
        {0.0, "E2", "0.00E+000"},
        {-0.00012, "E1", "-1.2E-004"},
        {9.99, "E1", "1.0E+001"},
        {12345.0, "G3", "1.23E+04"},
        {0.5, "G3", "0.5"},
        {123.456, "G5", "123.46"},
        {0.000012345, "G4", "1.234E-05"},
        {1e20, "g", "1e+20"},
        {1e20, "G21", "100000000000000000000"},
        {999.96, "G15", "999.96"},
        // The deciding digit is the last digit of the exact expansion.
        {1.0 + 0x1p-52, "F51", "1.000000000000000222044604925031308084726333618164063"},
        {std::numeric_limits<double>::denorm_min(), "E2", "4.94E-324"},
        {kNaN, "F2", "NaN"},
        {-kInf, "N0", "-Infinity"},
        {kInf, "P", "Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.format), c.expected) << c.value << " " << c.format;
    }
}

TEST(StandardNumberFormat, FormatsAFloatingValueDoesNotHaveAreMalformed) {
    for (const std::string_view format : {"D", "D2", "X", "x8", "C", "Q1", "F100"}) {
        EXPECT_FALSE(Engine::TryFormatNumber(1.5, format).has_value()) << format;
        // The same refusal shows in two ways: TryFormatNumber returns an empty optional, and
        // FormatNumber hands back the format text.
        EXPECT_EQ(FormatNumber(1.5, format), format);
    }
}

// In a pattern 0 forces a digit and # shows one if it is needed, so # prints nothing for zero and
// #.## prints .4 for 0.4. A comma at the end of the integer part divides by 1000: 1234567 with 0,
// is 1234.567, rounded to 1235. A comma between digit places groups instead, and #,##0, does both.
// The integer places of an exponent pattern set the mantissa's width: 1234.5 with 00.00E0 is
// 12.345E2, rounded to 12.35E2.
TEST(CustomNumberPattern, FloatingValues) {
    // Sections are separated by semicolons for positive, negative and zero, and the choice depends
    // on the rounded value. -0.2 rounds to 0, so it takes the zero section, or the first one if
    // there is no third, and not the parentheses. An empty negative section falls back to the
    // first with a minus sign, so -5 with 0;;zero gives -5. A semicolon inside quotes is text.
    const std::vector<NumberCase> cases = {
        {0.125, "0.##", "0.13"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {3.5, "0", "4"},
        {0.5, "0", "1"},
        {1.0, "0.#", "1"},
        {1.25, "0.#", "1.3"},
        {12.34, "0.#", "12.3"},
        {999.96, "0.#", "1000"},
        {1.5, "0.#", "1.5"},
        {0.0, "0.#", "0"},
        {-0.0, "0.#", "0"},
        {-0.04, "0.#", "0"},
        {-1.5, "0.#", "-1.5"},
        {0.15, "0.#", "0.1"},
        {2.675, "0.##", "2.67"},
        {7.0, "00", "07"},
        {59.5, "00", "60"},
        {123.0, "00", "123"},
        {1234567.0, "#,0", "1,234,567"},
        {1234567.0, "#,##0", "1,234,567"},
        {-1234.0, "#,##0", "-1,234"},
        {12.0, "#,##0", "12"},
        {0.0, "#,##0", "0"},
        {1.0, "0.0", "1.0"},
        {0.05, "0.0", "0.1"},
        {2.0 / 3.0, "0.###", "0.667"},
        {1.0005, "0.###", "1"},
        {123.456789, "0.00000000", "123.45678900"},
        {5.0, "#0#", "05"},
        {0.0, "#", ""},
        {0.4, "#.##", ".4"},
        {12.5, ".##", "12.5"},
        {0.25, "0%", "25%"},
        {0.5, "0.0 %", "50.0 %"},
        {1234567.0, "0,", "1235"},
        {1234567.0, "0,,", "1"},
        {1234567.0, "#,##0,", "1,235"},
        {1234.5, "0.0E+00", "1.2E+03"},
        {0.00123, "0.00e0", "1.23e-3"},
        {1234.5, "00.00E0", "12.35E2"},
        {0.0, "0.0E+0", "0.0E+0"},
        {5.0, "'#'0", "#5"},
        {5.0, "\\#0", "#5"},
        {5.0, "\"x\"0.0", "x5.0"},
        {42.0, "0 'pts'", "42 pts"},
        {5.0, "a0b", "a5b"},
        {5.0, "0;(0);zero", "5"},
        {-5.0, "0;(0);zero", "(5)"},
        {0.0, "0;(0);zero", "zero"},
        {-0.2, "0;(0);zero", "zero"},
        {-0.2, "0;(0)", "0"},
        {-0.0, "0;(0)", "0"},
        {-5.0, "0;;zero", "-5"},
        {-5.0, "0;'neg'", "neg"},
        {5.0, "'a;b'0", "a;b5"},
        {1e20, "0.#", "100000000000000000000"},
        {1e70, "0.#", "10000000000000000725314363815292351261583744096465219555182101554790400"},
        {kNaN, "0.#", "NaN"},
        {-kInf, "0.#", "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.format), c.expected) << c.value << " " << c.format;
    }
}

// Holds 64-bit values alone; narrower types have their own test, because their hex width depends
// on the argument's type.
struct IntegerCase {
    std::int64_t value;
    std::string_view format;
    std::string_view expected;
};

TEST(IntegerFormat, StandardAndCustom) {
    // The smallest 64-bit value has no positive counterpart in its type, so code that simply
    // negates it before writing digits would overflow.
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    // The precision of D counts digits and not the sign, so -42 with D5 is -00042. Integers accept
    // D and X, which floating values refuse. G without a precision writes 12345 in full, while G3
    // has to round and turns to 1.23E+04.
    const std::vector<IntegerCase> cases = {
        {0, "", "0"},
        {-42, "", "-42"},
        {kMin, "", "-9223372036854775808"},
        {kMin, "N0", "-9,223,372,036,854,775,808"},
        {kMin, "X", "8000000000000000"},
        {-1, "X", "FFFFFFFFFFFFFFFF"},
        {-42, "D5", "-00042"},
        {42, "D", "42"},
        {0, "D3", "000"},
        {255, "X", "FF"},
        {255, "x4", "00ff"},
        {1234567, "N0", "1,234,567"},
        {1234, "F1", "1234.0"},
        {1234, "N", "1,234.00"},
        {-5, "P0", "-500 %"},
        {12345, "G3", "1.23E+04"},
        {12345, "G", "12345"},
        {12345, "E2", "1.23E+004"},
        {7, "00", "07"},
        {-7, "0.0", "-7.0"},
        {1234567, "#,##0", "1,234,567"},
        {15, "0;(0)", "15"},
        {-15, "0;(0)", "(15)"},
        {42, "R", "42"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.format), c.expected) << c.value << " " << c.format;
    }
}

TEST(IntegerFormat, EveryWidthKeepsItsOwnRangeAndHexWidth) {
    EXPECT_EQ(FormatNumber(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_EQ(FormatNumber(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    // Negative hex takes the width of the argument's own type: -1 is eight digits for 32 bits,
    // four for 16 and two for 8. If the value were widened first, all three would come out longer
    // or the same.
    EXPECT_EQ(FormatNumber(std::int32_t{-1}, "X"), "FFFFFFFF");
    EXPECT_EQ(FormatNumber(std::int16_t{-1}, "x"), "ffff");
    EXPECT_EQ(FormatNumber(std::int8_t{-1}, "X"), "FF");
    EXPECT_EQ(FormatNumber(std::uint8_t{200}, "X4"), "00C8");
    // The 8-bit integers are character types in C++, so without special care 200 would come out as
    // a raw byte instead of as digits.
    EXPECT_EQ(Format("{0} {1}", std::int8_t{-5}, std::uint8_t{200}), "-5 200");
    EXPECT_EQ(Format("{0} {1} {2}", short{-3}, 7u, 9ull), "-3 7 9");
}

class DeviceNumberFormat : public ::testing::Test {
protected:
    // SetCurrent changes a value that outlives the test, so it is set back even when an
    // expectation has failed.
    void TearDown() override { NumberFormatInfo::SetCurrent(NumberFormatInfo::Invariant()); }

    // The symbols not assigned here keep the values of a default NumberFormatInfo.
    static NumberFormatInfo CommaDecimal() {
        NumberFormatInfo info;
        info.decimalSeparator = ",";
        info.groupSeparator = ".";
        return info;
    }
};

TEST_F(DeviceNumberFormat, CurrentStartsInvariantAndIsOnlyUsedWhenAsked) {
    // This is read before SetCurrent, and it is invariant provided that nothing run earlier left
    // another format in place.
    const NumberFormatInfo initial = NumberFormatInfo::Current();
    EXPECT_EQ(initial.decimalSeparator, ".");
    EXPECT_EQ(initial.groupSeparator, ",");

    NumberFormatInfo::SetCurrent(CommaDecimal());
    EXPECT_EQ(NumberFormatInfo::Current().decimalSeparator, ",");
    EXPECT_EQ(Format(NumberFormatInfo::Current(), "x{0:0.#}", 1.5), "x1,5");
    EXPECT_EQ(Format(NumberFormatInfo::Current(), "{0:N1}|{1}", 1234.5, 0.25), "1.234,5|0,25");
    // The comma format is still current at this point, yet calls that pass no format info keep
    // writing a point.
    EXPECT_EQ(Format("x{0:0.#}", 1.5), "x1.5");
    EXPECT_EQ(FormatNumber(1.5), "1.5");
    EXPECT_EQ(NumberFormatInfo::Invariant().decimalSeparator, ".");
}

TEST_F(DeviceNumberFormat, EverySymbolComesFromTheFormatInfo) {
    // Each symbol is replaced by an unusual text, so a hard-coded one would show in the results.
    // The positive sign appears in exponents, as in 1E#20. With groups of two, 1234567.5 splits
    // from the right into 1'23'45'67,5. P puts a space before the percent symbol, while the
    // pattern 0% places it directly after the digit.
    NumberFormatInfo info;
    info.decimalSeparator = ",";
    info.groupSeparator = "'";
    info.groupSize = 2;
    info.negativeSign = "~";
    info.positiveSign = "#";
    info.percentSymbol = "pct";
    info.nanSymbol = "n/a";
    info.positiveInfinitySymbol = "inf";
    info.negativeInfinitySymbol = "~inf";

    const std::vector<NumberCase> cases = {
        {-1234567.5, "N1", "~1'23'45'67,5"},
        {-1.5, "0.0", "~1,5"},
        {0.5, "P0", "50 pct"},
        {0.5, "0%", "50pct"},
        {1e20, "", "1E#20"},
        {1e-20, "", "1E~20"},
        {1234.5, "E1", "1,2E#003"},
        {kNaN, "", "n/a"},
        {kInf, "F2", "inf"},
        {-kInf, "0.#", "~inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.format, info), c.expected) << c.expected;
    }
    // A group size of zero turns grouping off, so the separator set above isn't written.
    info.groupSize = 0;
    EXPECT_EQ(FormatNumber(1234567.0, "N0", info), "1234567");
    EXPECT_EQ(FormatNumber(std::int64_t{-5}, "D2", info), "~05");
}

enum class Colour { Red = 1, Green = 2 };
// The negative value in an 8-bit enum shows whether the sign survives the widening to the 64-bit
// value that the lookup receives.
enum class Small : std::int8_t { Below = -3 };
enum class Plain { One = 1 };

class EnumArguments : public ::testing::Test {
protected:
    // Put back the registry's own lookup, which other tests of this executable rely on.
    void TearDown() override { Engine::Enums::InstallFormatterNames(); }
};

TEST_F(EnumArguments, NumberWithoutALookupAndNameWithOne) {
    // With no name to be found for Colour the number is written instead, and X adds no leading
    // zeros.
    EXPECT_EQ(Format("{0} {0:D2} {0:X}", Colour::Green), "2 02 2");

    std::vector<std::int64_t> asked;
    // The type has to be checked along with the value, since Colour::Red and Plain::One are both
    // 1; matching on the value alone would print Plain::One as Red.
    Engine::SetEnumNameLookup([&asked](std::type_index type, std::int64_t value) -> std::optional<std::string> {
        asked.push_back(value);
        if (type == std::type_index(typeid(Colour))) {
            if (value == 1) return "Red";
            if (value == 2) return "Green";
        }
        if (type == std::type_index(typeid(Small)) && value == -3) return "Below";
        return std::nullopt;
    });
    EXPECT_EQ(Format("{0}|{0:G}|{0:D}|{1}", Colour::Red, Colour::Green), "Red|Red|1|Green");
    EXPECT_EQ(Format("{0}", static_cast<Colour>(5)), "5");
    EXPECT_EQ(Format("{0}", Small::Below), "Below");
    EXPECT_EQ(Format("{0}", Plain::One), "1");
    // The last question was about Plain::One, so the lookup was asked and its empty answer led to
    // the number.
    EXPECT_EQ(asked.back(), 1);

    // An empty function removes the lookup, and with it the lambda that refers to the local vector
    // asked, before that vector goes out of scope.
    Engine::SetEnumNameLookup({});
    EXPECT_EQ(Format("{0}", Colour::Red), "1");
}

// Reports what it was given: the format as it stands and the caller's decimal separator, or none
// for a null info.
struct WithInfo {
    std::string ToString(std::string_view format, const NumberFormatInfo* info) const {
        return std::string(format) + "|" + (info ? info->decimalSeparator : std::string("none"));
    }
};

// Has both overloads so that the test can tell which one is chosen: brackets mean the one that
// takes a format.
struct WithFormat {
    std::string ToString(std::string_view format) const { return "[" + std::string(format) + "]"; }
    std::string ToString() const { return "plain"; }
};

struct PlainOnly {
    std::string ToString() const { return "plain"; }
};

TEST(FormatArguments, TextsOfEveryKind) {
    const char* none = nullptr;
    const std::optional<int> empty;
    const std::optional<double> present = 2.5;
    // A bool ignores its format, so D still gives True.
    EXPECT_EQ(Format("{0} {1} {0:D}", true, false), "True False True");
    EXPECT_EQ(Format("{0}{1}", 'x', 'y'), "xy");
    EXPECT_EQ(Format("[{0}]", none), "[]");
    EXPECT_EQ(Format("{0}-{1}-{2}", std::string("s"), std::string_view("v"), "c"), "s-v-c");
    // An empty optional gives empty text, which is still padded to the width of three; a filled
    // one is formatted as the value it holds.
    EXPECT_EQ(Format("[{0,3}]{1:0.00}", empty, present), "[   ]2.50");
    EXPECT_EQ(Format("{0}", 0.1f), "0.1");
}

TEST(FormatArguments, ClassTypesGetTheFormatAndTheCallersNumberFormat) {
    NumberFormatInfo info;
    info.decimalSeparator = ",";
    EXPECT_EQ(Format("{0:0.#}", WithInfo{}), "0.#|none");
    EXPECT_EQ(Format(info, "{0:0.#}", WithInfo{}), "0.#|,");
    EXPECT_EQ(Format("{0}", WithInfo{}), "|none");
    // The overload that takes a format wins even when the item has none, receiving an empty
    // format, so the result is [] and not plain.
    EXPECT_EQ(Format("{0} {0:abc}", WithFormat{}), "[] [abc]");
    // A type whose ToString takes no format has the item's format dropped, and this doesn't count
    // as malformed. Alignment still applies to its text.
    EXPECT_EQ(Format("{0:abc}", PlainOnly{}), "plain");
    EXPECT_EQ(Format("{0,-7}|", PlainOnly{}), "plain  |");
}

}  // namespace
