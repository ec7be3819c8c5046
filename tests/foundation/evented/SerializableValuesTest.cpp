/*
 * Checks two small value types made for saving. SerializableDouble carries its number twice, as a
 * double and as text that is written before a save and read back after a load, so a format that
 * rounds doubles loses nothing. The tests play those steps by hand through OnBeforeSerialize and
 * OnAfterDeserialize. SerializableVector2 is checked for exact conversion to and from
 * Engine::Vector2.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "foundation/math/SerializableDouble.h"
#include "foundation/math/SerializableVector2.h"

namespace {

using Tolvane::SerializableDouble;

TEST(SerializableDouble, AFreshNumberHasNoTextAndSettingKeepsTheText) {
    SerializableDouble d = 2.5;
    EXPECT_EQ(d._valueStr, "");
    EXPECT_EQ(static_cast<double>(d), 2.5);

    d._valueStr = "2.5";
    // After a set the text lags behind the number until OnBeforeSerialize writes it anew.
    d.SetValue(7.0);
    EXPECT_EQ(d.Value(), 7.0);
    EXPECT_EQ(d._valueStr, "2.5");
}

TEST(SerializableDouble, TheTextRoundTripsTheExactNumber) {
    // Digits are kept as far as the exact double needs them: 0.1 stays short, while 0.1 + 0.2
    // takes 17 digits to be told from 0.3.
    const std::vector<std::pair<double, std::string>> cases = {
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e15, "1E+15"},
        {-2.5e-7, "-2.5E-07"},
        {123456789.0, "123456789"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
    };
    for (const auto& [number, text] : cases) {
        SCOPED_TRACE(text);
        SerializableDouble saved = number;
        saved.OnBeforeSerialize();
        EXPECT_EQ(saved._valueStr, text);
        EXPECT_EQ(saved.ToString(), text);

        // Whatever number came back (a format that rounds it, or none), the text restores it.
        SerializableDouble loaded;
        // A wrong number that no case uses, so a match can come only from the text.
        loaded._value = -1.0;
        loaded._valueStr = saved._valueStr;
        loaded.OnAfterDeserialize();
        EXPECT_EQ(loaded.Value(), number);
    }
}

TEST(SerializableDouble, ATextThatDoesNotParseKeepsTheStoredNumber) {
    // A partly valid text is refused as a whole, as 1.5x shows, and 1e999 is too large for a
    // double.
    const std::vector<std::string> texts = {"", "abc", "1,5", "1.5x", "--1", "1e999"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        SerializableDouble loaded;
        loaded._value = 4.25;
        loaded._valueStr = text;
        loaded.OnAfterDeserialize();
        EXPECT_EQ(loaded.Value(), 4.25);
    }
}

TEST(SerializableDouble, ANotANumberTextRestoresNotANumber) {
    SerializableDouble saved = std::numeric_limits<double>::quiet_NaN();
    saved.OnBeforeSerialize();
    SerializableDouble loaded = 1.0;
    loaded._valueStr = saved._valueStr;
    loaded.OnAfterDeserialize();
    EXPECT_TRUE(std::isnan(loaded.Value()));
}

TEST(SerializableDouble, ComparesAndHashesByTheNumberOnly) {
    SerializableDouble a = 0.0;
    SerializableDouble b = -0.0;
    b._valueStr = "-0";
    EXPECT_TRUE(a == b);
    // The two zeros differ in their bits but compare equal, so they must hash alike or a hash
    // table would miss one.
    EXPECT_EQ(std::hash<SerializableDouble>{}(a), std::hash<SerializableDouble>{}(b));
    EXPECT_EQ(a.GetHashCode(), std::hash<double>{}(0.0));
    SerializableDouble c = 0.5;
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(a < c);
}

TEST(SerializableVector2, ConvertsBothWaysWithoutLoss) {
    const Engine::Vector2 v(1.25f, -3.0e-8f);
    Tolvane::SerializableVector2 s = v;
    EXPECT_EQ(s.x, 1.25f);
    EXPECT_EQ(s.y, -3.0e-8f);
    const Engine::Vector2 back = s;
    EXPECT_EQ(back.x, v.x);
    EXPECT_EQ(back.y, v.y);
    EXPECT_EQ(s.Vector2().x, 1.25f);
    Tolvane::SerializableVector2 zero;
    EXPECT_EQ(zero.Vector2().x, 0.0f);
    EXPECT_EQ(zero.Vector2().y, 0.0f);
}

}  // namespace
