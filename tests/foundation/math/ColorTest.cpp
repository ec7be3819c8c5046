/*
 * Checks colour arithmetic at the points where wrapping, clamping and rounding change the answer.
 * Inputs and results are literals worked out by hand, and most float colours are compared through
 * one tolerant helper, while byte colours and tag texts must match exactly. The tests share no
 * state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "foundation/math/ColorExtensions.h"
#include "foundation/math/ColorUtils.h"

using Engine::Color;
using Engine::Color32;
using Tolvane::ColorExtensions;
using Tolvane::ColorUtils;
using Blend = Tolvane::ColorUtils::BlendFunc;

namespace {

// Tolerates 1e-5 per channel because conversions through HSV and back do not restore floats bit
// for bit. Alpha is checked too, so an expected colour must state it.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST(ColorExtensions, SetAlphaAndCompare) {
    ExpectColor(ColorExtensions::SetAlpha(Color(0.1f, 0.2f, 0.3f, 1), 0.5f), Color(0.1f, 0.2f, 0.3f, 0.5f));
    // b differs from a only in alpha and c only in green, so the flag alone decides whether a and
    // b count as equal.
    const Color32 a(10, 20, 30, 255), b(10, 20, 30, 0), c(10, 21, 30, 255);
    EXPECT_TRUE(ColorExtensions::Compare(a, b, false));
    EXPECT_FALSE(ColorExtensions::Compare(a, b, true));
    EXPECT_FALSE(ColorExtensions::Compare(a, c, false));
    EXPECT_TRUE(ColorExtensions::Compare(a, a, true));
}

TEST(ColorUtils, ShiftWrapsAndOffsetClamps) {
    const Color grey(0.9f, 0.9f, 0.9f, 0.25f);  // hue 0, saturation 0, value 0.9
    // 0.9 + 0.2 = 1.1 wraps round to 0.1 here, while the offset below stops at 1.
    EXPECT_NEAR(ColorUtils::GetHSVValue(ColorUtils::ShiftHSV(grey, 0, 0, 0.2f), ColorUtils::HSVValueType::Value), 0.1f, 1e-5f);
    EXPECT_NEAR(ColorUtils::GetHSVValue(ColorUtils::OffsetHSV(grey, 0, 0, 0.2f), ColorUtils::HSVValueType::Value), 1.0f, 1e-6f);
    EXPECT_EQ(ColorUtils::ShiftHSV(grey, 0, 0, 0.2f).a, 0.25f);
    EXPECT_EQ(ColorUtils::OffsetHSV(grey, 0, 0, 0.2f).a, 0.25f);

    // Red shifted back by a sixth of the circle lands on magenta; a shift of 0 changes nothing.
    ExpectColor(ColorUtils::ShiftHSV(Color::red(), -1.0f / 6.0f, 0, 0), Color(1, 0, 1, 1));
    ExpectColor(ColorUtils::OffsetHSV(Color::red(), -0.5f, 0, 0), Color(1, 0, 0, 1));  // hue clamps at 0
    ExpectColor(ColorUtils::ShiftHSV(Color(0.2f, 0.4f, 0.6f, 1), 0, 0, 0), Color(0.2f, 0.4f, 0.6f, 1));
}

TEST(ColorUtils, HsvComponents) {
    const Color c = Color::HSVToRGB(0.25f, 0.5f, 0.8f);
    EXPECT_NEAR(ColorUtils::GetHSVValue(c, ColorUtils::HSVValueType::Hue), 0.25f, 1e-5f);
    EXPECT_NEAR(ColorUtils::GetHSVValue(c, ColorUtils::HSVValueType::Saturation), 0.5f, 1e-5f);
    // A selector of 3 is none of the components and yields 0.
    EXPECT_EQ(ColorUtils::GetHSVValue(c, static_cast<ColorUtils::HSVValueType>(3)), 0.0f);
    const Engine::Vector3 hsv = ColorUtils::GetHSVVector(c);
    EXPECT_NEAR(hsv.z, 0.8f, 1e-5f);
    // The vector has no room for alpha, so the colour comes back opaque.
    ExpectColor(ColorUtils::FromHSVVector(hsv), Color(c.r, c.g, c.b, 1));
}

TEST(ColorUtils, BlendTable) {
    const Color src(0.2f, 0.4f, 0.6f, 0.5f);
    const Color dst(0.8f, 0.6f, 0.4f, 1.0f);
    struct Case {
        Blend func;
        Color expected;
    };
    // With a source alpha of 0.5, Halfway and AlphaBlend give the same result for these inputs.
    // Add leaves alpha at 1.5, AlphaAdd caps it at 1, and an unknown function returns the source.
    const Case cases[] = {
        {Blend::Add, {1.0f, 1.0f, 1.0f, 1.5f}},
        {Blend::Multiply, {0.16f, 0.24f, 0.24f, 0.5f}},
        {Blend::Halfway, {0.5f, 0.5f, 0.5f, 0.75f}},
        {Blend::AlphaBlend, {0.5f, 0.5f, 0.5f, 0.75f}},
        {Blend::AlphaAdd, {0.5f, 0.5f, 0.5f, 1.0f}},
        {static_cast<Blend>(9), src},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.func));
        ExpectColor(ColorUtils::Blend(src, dst, c.func), c.expected);
    }
    // A source alpha above 1 clamps the blend factor and the alpha.
    ExpectColor(ColorUtils::Blend(Color(0.3f, 0.2f, 0.1f, 1.5f), dst, Blend::AlphaAdd), Color(0.3f, 0.2f, 0.1f, 1.0f));
}

TEST(ColorUtils, TagsAndPalette) {
    EXPECT_EQ(ColorUtils::RichTextTag(Color(1, 0, 0, 1)), "#FF0000FF");
    // 0.2 * 255 = 51 is hex 33 and 0.6 * 255 = 153 is hex 99.
    EXPECT_EQ(ColorUtils::ColoredText("hi", ColorUtils::niceBlue), "<color=#3399FFFF>hi</color>");
    ExpectColor(ColorUtils::niceBlue, Color(0.2f, 0.6f, 1, 1));
    EXPECT_EQ(Color32(ColorUtils::pink), Color32(255, 105, 180, 255));
    EXPECT_EQ(Color32(ColorUtils::lightGreen), Color32(11, 255, 111, 255));
    EXPECT_EQ(Color32(ColorUtils::gold), Color32(255, 208, 180, 255));
}

}  // namespace
