/*
 * Checks what DataConverter makes of values of many kinds, mostly through one table that gives an
 * input, a target type, a format, a default and the exact result. Each row runs through Convert
 * and through ConvertTo, which writes into a result that already holds something. Both runs
 * compare the type as well as the value, so an int where a long is due fails. The tests after the
 * table cover the converter's own settings, cloning, and the static functions that turn values
 * into text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "economy/secured/SecuredDouble.h"
#include "economy/secured/SecuredFloat.h"
#include "economy/secured/SecuredInt.h"
#include "economy/secured/SecuredLong.h"
#include "foundation/binding/DataConverter.h"
#include "platform/runtime/Any.h"
#include "platform/runtime/Decimal.h"
#include "tests/foundation/binding/BindingTestTypes.h"

namespace {

using Engine::Any;
using Type = DataConverter::Type;

// One row of the table. A row that leaves out the last two members gets a default of 0 and the
// format "{0}", which is the value's text with nothing around it.
struct Case {
    const char* label;
    Type type;
    Any input;
    Any expected;
    double defaultValue = 0.0;
    const char* format = "{0}";
};

// GoogleTest finds this function through the argument's namespace and prints the label for a
// failing row instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.label; }

class DataConverterTable : public ::testing::TestWithParam<Case> {};

DataConverter ConverterOf(const Case& c) {
    DataConverter converter;
    converter.type = c.type;
    // The default is a double whatever the target type, so each conversion has to fit it to its
    // own result. For Bool it counts as true when it is not zero: the text "yes" is no number, so
    // a default of 1 gives true, while "True" with a default of 0 gives false.
    converter.defaultValue = c.defaultValue;
    // The format is part of the text whose case is changed: "lv {0}" filled with "gold" comes out
    // as "LV GOLD", not "lv GOLD".
    converter.format = c.format;
    return converter;
}

TEST_P(DataConverterTable, ConvertsToTheStatedTypeExactly) {
    const Case& c = GetParam();
    DataConverter converter = ConverterOf(c);
    const Any result = converter.Convert(c.input);
    // The type has a check of its own, so that a result of the wrong type is reported by its type
    // name.
    EXPECT_EQ(result.Type(), c.expected.Type()) << c.label << ": got " << result.TypeName();
    EXPECT_EQ(result, c.expected) << c.label << ": got " << result.ToString();
}

// The kept form of a conversion: whatever the result held before (nothing, a longer text, a
// number) is replaced by exactly what Convert gives.
TEST_P(DataConverterTable, ConvertToGivesWhatConvertGivesWhateverTheResultHeld) {
    const Case& c = GetParam();
    DataConverter converter = ConverterOf(c);
    for (const Any& before : {Any(), Any(std::string("a text longer than any result here")), Any(3)}) {
        Any result = before;
        converter.ConvertTo(c.input, c.type, result);
        EXPECT_EQ(result.Type(), c.expected.Type()) << c.label << " over " << before.TypeName();
        EXPECT_EQ(result, c.expected) << c.label << " over " << before.TypeName() << ": got " << result.ToString();
    }
    // Input and result are the same object here, so ConvertTo must be done with the input before
    // it overwrites the result.
    Any same = c.input;
    converter.ConvertTo(same, c.type, same);
    EXPECT_EQ(same, c.expected) << c.label << " converted in place: got " << same.ToString();
}

// A number type keeps a value that already has that type and otherwise parses the value's text. A
// long 40 reads as "40" and becomes an int, but 2.5 reads as "2.5", which is no int, so the
// default is used and not 2. That also makes the float 0.1f the double 0.1 exactly. The default is
// cut toward zero, 3.9 to 3 and -3.9 to -3, and clamped to the range, so 1e12 gives the largest
// int; NaN gives 0. Bool is false for zero, none and a null pointer.
const Case kCases[] = {
    {"none keeps the value", Type::None, Any(7), Any(7)},
    {"none keeps none", Type::None, Any(), Any()},
    {"an unknown type keeps the value", static_cast<Type>(42), Any(2.5), Any(2.5)},
    {"string fills the format", Type::String, Any(12), Any(std::string("x12")), 0.0, "x{0}"},
    {"string honours a number format", Type::String, Any(1234.5), Any(std::string("1,235")), 0.0, "{0:N0}"},
    {"string of none is the empty text", Type::String, Any(), Any(std::string(""))},
    {"string of a bool", Type::String, Any(true), Any(std::string("True"))},
    {"string of a secured number", Type::String, Any(Vesk::SecuredDouble(2.25)), Any(std::string("2.3")), 0.0,
     "{0:0.#}"},
    {"string of a secured int honours its format", Type::String, Any(Vesk::SecuredInt(1234)), Any(std::string("1,234")),
     0.0, "{0:N0}"},
    {"string of a secured long honours its format", Type::String, Any(Vesk::SecuredLong(5)), Any(std::string("n05")),
     0.0, "n{0:00}"},
    {"string of a secured float honours its format", Type::String, Any(Vesk::SecuredFloat(1.5f)),
     Any(std::string("1.50")), 0.0, "{0:0.00}"},
    {"capitalised keeps the case", Type::CapitalizedString, Any(std::string("gold bar")),
     Any(std::string("gold bar"))},
    {"lower case", Type::LowerCaseString, Any(std::string("GOLD Bar")), Any(std::string("gold bar"))},
    {"upper case includes the format", Type::UpperCaseString, Any(std::string("gold")),
     Any(std::string("LV GOLD")), 0.0, "lv {0}"},
    {"upper case of accented and cyrillic letters", Type::UpperCaseString, Any(std::string("été золото")),
     Any(std::string("ÉTÉ ЗОЛОТО"))},
    {"lower case of greek and latin extended letters", Type::LowerCaseString, Any(std::string("ΧΡΥΣΌ ŁÓDŹ")),
     Any(std::string("χρυσό łódź"))},
    {"int of a text", Type::Int, Any(std::string("12")), Any(std::int32_t{12})},
    {"int of a bad text truncates the default", Type::Int, Any(std::string("abc")), Any(std::int32_t{3}), 3.9},
    {"int truncates a negative default toward zero", Type::Int, Any(std::string("")), Any(std::int32_t{-3}), -3.9},
    {"int keeps an int", Type::Int, Any(std::int32_t{7}), Any(std::int32_t{7})},
    {"int of a double is not its text", Type::Int, Any(2.5), Any(std::int32_t{0})},
    {"int of a double gives the default, not the truncated number", Type::Int, Any(2.5), Any(std::int32_t{6}), 6.0},
    {"int of a long within range goes through its text", Type::Int, Any(std::int64_t{40}), Any(std::int32_t{40})},
    {"int of a text out of range falls back", Type::Int, Any(std::string("3000000000")), Any(std::int32_t{1}), 1.0},
    {"int clamps an out-of-range default", Type::Int, Any(), Any(std::numeric_limits<std::int32_t>::max()), 1e12},
    {"int of a NaN default is zero", Type::Int, Any(), Any(std::int32_t{0}),
     std::numeric_limits<double>::quiet_NaN()},
    {"long of a text", Type::Long, Any(std::string("5000000000")), Any(std::int64_t{5000000000})},
    {"long keeps a long", Type::Long, Any(std::int64_t{-9}), Any(std::int64_t{-9})},
    {"long of an int goes through its text", Type::Long, Any(std::int32_t{9}), Any(std::int64_t{9})},
    {"long clamps a huge default", Type::Long, Any(), Any(std::numeric_limits<std::int64_t>::min()), -1e30},
    {"float keeps a float", Type::Float, Any(0.1f), Any(0.1f)},
    {"float of a double goes through its text", Type::Float, Any(2.5), Any(2.5f)},
    {"float of a bad text gives the default", Type::Float, Any(std::string("fast")), Any(1.5f), 1.5},
    {"double of a text", Type::Double, Any(std::string(" -1.25 ")), Any(-1.25)},
    {"double of a float goes through its text", Type::Double, Any(0.1f), Any(0.1)},
    {"double of none gives the default", Type::Double, Any(), Any(4.0), 4.0},
    {"bool keeps a bool", Type::Bool, Any(false), Any(false)},
    {"bool of the text 0", Type::Bool, Any(std::string("0")), Any(false)},
    {"bool of the text 5", Type::Bool, Any(std::string("5")), Any(true)},
    {"bool of the text True uses the default", Type::Bool, Any(std::string("True")), Any(false)},
    {"bool of a bad text with a default of 1", Type::Bool, Any(std::string("yes")), Any(true), 1.0},
    {"bool of a zero double", Type::Bool, Any(0.0), Any(false)},
    {"bool of a fraction", Type::Bool, Any(2.5), Any(true)},
    {"bool of a small unsigned byte", Type::Bool, Any(std::uint8_t{1}), Any(true)},
    {"bool of a zero long", Type::Bool, Any(std::int64_t{0}), Any(false)},
    {"bool of a zero decimal", Type::Bool, Any(Engine::Decimal()), Any(false)},
    {"bool of none", Type::Bool, Any(), Any(false)},
    {"bool of an object", Type::Bool, Any(BindingTests::Tuning{}), Any(true)},
    {"bool of a null reference", Type::Bool, Any(static_cast<BindingTests::Wallet*>(nullptr)), Any(false)},
    {"not bool of the text 0", Type::NotBool, Any(std::string("0")), Any(true)},
    {"not bool of a fraction", Type::NotBool, Any(0.5f), Any(false)},
    {"objects wrap a value", Type::Objects, Any(3), Any(std::vector<Any>{Any(3)})},
    {"objects wrap none", Type::Objects, Any(), Any(std::vector<Any>{Any()})},
    {"objects keep an array", Type::Objects, Any(std::vector<Any>{Any(1), Any(2)}),
     Any(std::vector<Any>{Any(1), Any(2)})},
};

// Runs each row through both parameterised tests above, so one new row covers Convert and
// ConvertTo together.
INSTANTIATE_TEST_SUITE_P(Conversions, DataConverterTable, ::testing::ValuesIn(kCases));

TEST(DataConverterTest, ConvertWithoutATypeUsesTheConvertersOwnAndCloneCopiesEverything) {
    DataConverter converter;
    converter.type = Type::Int;
    converter.format = "{0}%";
    converter.defaultValue = 8.0;
    // "nope" cannot be parsed, so the converter's own type and default give the int 8.
    EXPECT_EQ(converter.Convert(Any(std::string("nope"))), Any(std::int32_t{8}));
    // A type passed to the call wins over the converter's own for that call, while the format
    // still comes from the converter: 7 in "{0}%" gives "7%".
    EXPECT_EQ(converter.Convert(Any(7), Type::String), Any(std::string("7%")));

    DataConverter copy = converter.Clone();
    // Changed after the cloning, so the checks below show that the copy has a format text of its
    // own.
    converter.format = "changed";
    EXPECT_EQ(copy.type, Type::Int);
    EXPECT_EQ(copy.format, "{0}%");
    EXPECT_EQ(copy.defaultValue, 8.0);
}

TEST(DataConverterTest, AFreshConverterPassesValuesThroughWithTheDefaultFormat) {
    // The converter is const, so this also requires that Convert can be called without changing
    // it.
    const DataConverter converter;
    EXPECT_EQ(converter.type, Type::None);
    EXPECT_EQ(converter.format, "{0}");
    EXPECT_EQ(converter.Convert(Any(1.5f)), Any(1.5f));
}

TEST(DataConverterTest, TextsOfObjectsAndBadFormats) {
    BindingTests::Wallet wallet;
    // A Wallet reads as the name of its type, and a null pointer to one as the empty text.
    EXPECT_EQ(DataConverter::TextOf(BindableObjects::Box(&wallet)), "BindingTests.Wallet");
    EXPECT_EQ(DataConverter::TextOf(Any(static_cast<BindingTests::Wallet*>(nullptr))), "");
    // A malformed format is written as it stands rather than failing the binding.
    EXPECT_EQ(DataConverter::Fill("{0", Any(5)), "{0");
    // "{1}" asks for a second value, but Fill has only one to give, so this format too comes back
    // as it stands.
    EXPECT_EQ(DataConverter::Fill("{1}", Any(5)), "{1}");
}

}  // namespace
