/*
 * Pins colour conversions: HSV both ways, HTML text in and out, and float channels to bytes.
 * Tables drive the HSV and HTML parsing checks, while plain tests hold the rounding, clamping and
 * arithmetic rules. Several expectations depend on the exact rounding mode, so a change there
 * shows up in the hex text as well as in the byte values.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/math/Color.h"

using namespace Engine;

namespace {

// Hue is a fraction of a full turn, so green is 1/3 rather than 120 degrees.
struct HsvCase {
    Color rgb;
    float h;
    float s;
    float v;
};

class ColorHsv : public ::testing::TestWithParam<HsvCase> {};

TEST_P(ColorHsv, ConvertsBothWays) {
    const auto& c = GetParam();
    // Starting at -1, outside the expected range, makes an output that was not written fail the
    // checks.
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-6f);
    EXPECT_NEAR(s, c.s, 1e-6f);
    EXPECT_NEAR(v, c.v, 1e-6f);
    // The way back starts from the computed values, not the table's, so this is a true round trip.
    // HSV carries no alpha, and the result is opaque.
    const Color back = Color::HSVToRGB(h, s, v);
    EXPECT_NEAR(back.r, c.rgb.r, 1e-6f);
    EXPECT_NEAR(back.g, c.rgb.g, 1e-6f);
    EXPECT_NEAR(back.b, c.rgb.b, 1e-6f);
    EXPECT_FLOAT_EQ(back.a, 1.0f);
}

// For (0.2, 0.4, 0.8) the spread is 0.6: s = 0.6/0.8 = 0.75 and h = (4 + (0.2 - 0.4)/0.6)/6 =
// 0.6111. Greys have no spread, so hue and saturation are 0, and black must not divide by its zero
// maximum.
INSTANTIATE_TEST_SUITE_P(
    RoundTrips, ColorHsv,
    ::testing::Values(HsvCase{{1, 0, 0}, 0, 1, 1}, HsvCase{{0, 1, 0}, 1.0f / 3, 1, 1},
                      HsvCase{{0, 0, 1}, 2.0f / 3, 1, 1}, HsvCase{{1, 0, 1}, 5.0f / 6, 1, 1},
                      HsvCase{{0.5f, 0.25f, 0}, 1.0f / 12, 1, 0.5f}, HsvCase{{0.5f, 0.5f, 0.5f}, 0, 0, 0.5f},
                      HsvCase{{0, 0, 0}, 0, 0, 0}, HsvCase{{0.2f, 0.4f, 0.8f}, 0.6111111f, 0.75f, 0.8f}));

TEST(ColorHsv, HueOfOneWrapsAndHdrControlsClamping) {
    const Color red = Color::HSVToRGB(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(red, Color::red());
    // Values above 1 pass through by default; a false fourth argument clamps the result to 1.
    EXPECT_FLOAT_EQ(Color::HSVToRGB(0, 0, 2.0f).r, 2.0f);
    EXPECT_FLOAT_EQ(Color::HSVToRGB(0, 0.5f, 2.0f, false).r, 1.0f);
}

// An empty expected value means that parsing must fail.
struct HtmlCase {
    const char* text;
    std::optional<Color32> expected;
};

class ColorHtml : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(ColorHtml, ParsesHexFormsAndNames) {
    const auto& c = GetParam();
    // A colour unlike the parsed ones, so a failed parse that still wrote to its output would be
    // noticed.
    const Color untouched(0.1f, 0.2f, 0.3f, 0.4f);
    Color parsed = untouched;
    const bool ok = ColorUtility::TryParseHtmlString(c.text, parsed);
    EXPECT_EQ(ok, c.expected.has_value());
    if (c.expected) EXPECT_EQ(Color32(parsed), *c.expected) << Color32(parsed).ToString();
    else EXPECT_EQ(parsed, untouched);
}

// Short forms double each digit: F80 reads as FF 88 00, and 0x88 is 136. Without alpha digits the
// colour is opaque. "DarkBlue" shows that letter case in names is ignored.
INSTANTIATE_TEST_SUITE_P(
    Valid, ColorHtml,
    ::testing::Values(HtmlCase{"#FF8000", Color32(255, 128, 0, 255)}, HtmlCase{"#ff8000", Color32(255, 128, 0, 255)},
                      HtmlCase{"#F80", Color32(255, 136, 0, 255)}, HtmlCase{"#F808", Color32(255, 136, 0, 136)},
                      HtmlCase{"#12345678", Color32(0x12, 0x34, 0x56, 0x78)}, HtmlCase{"red", Color32(255, 0, 0, 255)},
                      HtmlCase{"DarkBlue", Color32(0, 0, 160, 255)}, HtmlCase{"lightblue", Color32(173, 216, 230, 255)},
                      HtmlCase{"grey", Color32(128, 128, 128, 255)}, HtmlCase{"orange", Color32(255, 165, 0, 255)},
                      HtmlCase{"teal", Color32(0, 128, 128, 255)}, HtmlCase{"magenta", Color32(255, 0, 255, 255)}));

// Digit counts of 0, 2, 5, 7 and 9 are refused, as are hex without '#', a leading space and a
// longer word that starts with a known name. "grey" is known but "gray" is not.
INSTANTIATE_TEST_SUITE_P(Invalid, ColorHtml,
                         ::testing::Values(HtmlCase{"", std::nullopt}, HtmlCase{"#", std::nullopt},
                                           HtmlCase{"#12", std::nullopt}, HtmlCase{"#12345", std::nullopt},
                                           HtmlCase{"#1234567", std::nullopt}, HtmlCase{"#123456789", std::nullopt},
                                           HtmlCase{"#GG0000", std::nullopt}, HtmlCase{"FF0000", std::nullopt},
                                           HtmlCase{"reddish", std::nullopt}, HtmlCase{" #FF0000", std::nullopt},
                                           HtmlCase{"gray", std::nullopt}));

TEST(ColorHtml, WritesUpperCaseHexFromRoundedBytes) {
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(1, 0.5f, 0)), "FF8000");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(1, 0.5f, 0, 0.25f)), "FF800040");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(2, -1, 0.1f)), "FF001A");
}

TEST(Color32, ConversionClampsAndRoundsHalvesToEven) {
    // 0.5 * 255 = 127.5 rounds to the even 128; 2.5 / 255 * 255 to 2.
    EXPECT_EQ(Color32(Color(0.5f, 2.5f / 255.0f, 1.5f, -0.2f)), Color32(128, 2, 255, 0));
    const Color back = Color32(255, 0, 51, 255);
    EXPECT_EQ(back, Color(1, 0, 0.2f, 1));
    // Lerp drops the fraction of 127.5 and gives 127, where the conversion from Color gives 128.
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 0.5f), Color32(127, 127, 127, 127));
    EXPECT_EQ(Color32(255, 0, 0, 255).ToString(), "RGBA(255, 0, 0, 255)");
}

TEST(Color, ArithmeticLerpGrayscaleAndText) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.25f), Color(0.25f, 0.25f, 0.25f, 1));
    // t is clamped, so 3 acts as 1.
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3), Color::white());
    EXPECT_FLOAT_EQ(Color(1, 1, 1).grayscale(), 1.0f);
    EXPECT_FLOAT_EQ(Color(0, 1, 0).grayscale(), 0.587f);
    // Scaling covers alpha too.
    EXPECT_EQ(Color::red() * 0.5f, Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(Color::red().ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)");
    EXPECT_EQ(Color::clear().a, 0.0f);
    // Equality is tight enough to tell an alpha of 0.999 from 1.
    EXPECT_FALSE(Color::red() == Color(1, 0, 0, 0.999f));
}

}  // namespace
