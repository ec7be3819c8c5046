/*
 * Evaluates gradients with default, unsorted and missing keys, comparing colours channel by
 * channel within 1e-5. Colour and alpha keys are separate lists, looked up independently at the
 * same time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/math/Gradient.h"

namespace MathTests {
namespace {

using Engine::Color;
using Engine::Gradient;
using Engine::GradientMode;

void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5);
    EXPECT_NEAR(actual.g, expected.g, 1e-5);
    EXPECT_NEAR(actual.b, expected.b, 1e-5);
    EXPECT_NEAR(actual.a, expected.a, 1e-5);
}

TEST(Gradient, NewGradientIsOpaqueWhite) {
    Gradient g;
    ExpectColor(g.Evaluate(0.3f), Color::white());
}

TEST(Gradient, BlendAndFixedModesBetweenUnsortedKeys) {
    Gradient g;
    // Given out of order: sorted on the way in.
    g.SetKeys({{Color(0, 0, 1), 1.0f}, {Color(1, 0, 0), 0.25f}, {Color(0, 1, 0), 0.5f}},
              {{1.0f, 0.0f}, {0.0f, 1.0f}});
    // At t = 0.375 Blend lies halfway from red (0.25) to green (0.5), with alpha 1 - 0.375 =
    // 0.625. Fixed takes the next key at or after t: green, and alpha 0 from the key at 1.
    struct Case {
        float t;
        Color blend, fixed;
    };
    const std::vector<Case> cases = {
        {-1.0f, Color(1, 0, 0, 1), Color(1, 0, 0, 1)},    // clamped, before the first colour key
        {0.25f, Color(1, 0, 0, 0.75f), Color(1, 0, 0, 0.0f)},
        {0.375f, Color(0.5f, 0.5f, 0, 0.625f), Color(0, 1, 0, 0.0f)},
        {0.75f, Color(0, 0.5f, 0.5f, 0.25f), Color(0, 0, 1, 0.0f)},
        {2.0f, Color(0, 0, 1, 0), Color(0, 0, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        // One gradient serves both modes, so switching must leave the keys intact.
        g.SetMode(GradientMode::Blend);
        ExpectColor(g.Evaluate(c.t), c.blend);
        g.SetMode(GradientMode::Fixed);
        ExpectColor(g.Evaluate(c.t), c.fixed);
    }
}

TEST(Gradient, NoKeysGivesWhite) {
    Gradient g;
    g.SetKeys({}, {});
    ExpectColor(g.Evaluate(0.5f), Color::white());
}

}  // namespace
}  // namespace MathTests
