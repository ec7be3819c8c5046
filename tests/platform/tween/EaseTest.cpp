/*
 * Compares each listed easing curve with a table of expected values at five points in time, and
 * pins the ease used when none is chosen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/tween/Ease.h"

namespace TweenTests {
namespace {

using Engine::Tween::Ease;

// Expected progress at times 0.25, 0.5 and 0.75. InQuad at 0.25 is 0.25 squared, 0.0625, and
// OutQuad is 1 - 0.75 squared, 0.4375. The back and elastic curves leave the range 0 to 1 on
// purpose.
struct EaseCase {
    Ease ease;
    const char* name;
    double quarter, half, threeQuarters;
};

// Middle values worked out by hand from each ease's formula.
const std::vector<EaseCase> kCases = {
    {Ease::Linear, "Linear", 0.25, 0.5, 0.75},
    {Ease::InQuad, "InQuad", 0.0625, 0.25, 0.5625},
    {Ease::OutQuad, "OutQuad", 0.4375, 0.75, 0.9375},
    {Ease::InOutQuad, "InOutQuad", 0.125, 0.5, 0.875},
    {Ease::InCubic, "InCubic", 0.015625, 0.125, 0.421875},
    {Ease::OutCubic, "OutCubic", 0.578125, 0.875, 0.984375},
    {Ease::OutQuart, "OutQuart", 0.68359375, 0.9375, 0.99609375},
    {Ease::InBack, "InBack", -0.0641365625, -0.0876975, 0.1825903125},
    {Ease::OutBack, "OutBack", 0.8174096875, 1.0876975, 1.0641365625},
    {Ease::InOutBack, "InOutBack", -0.09968184375, 0.5, 1.09968184375},
    {Ease::OutElastic, "OutElastic", 0.91161165235, 1.015625, 1.00552427173},
    {Ease::OutBounce, "OutBounce", 0.47265625, 0.765625, 0.97265625},
    {Ease::InSine, "InSine", 0.07612046748, 0.29289321881, 0.61731656763},
    {Ease::OutSine, "OutSine", 0.38268343236, 0.70710678118, 0.92387953251},
};

TEST(Ease, EndPointsAreExactAndMiddleValuesFollowTheCurve) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Exact at both ends, so a finished tween lands on its target with no rounding left over.
        EXPECT_EQ(Engine::Tween::Evaluate(c.ease, 0.0), 0.0);
        EXPECT_EQ(Engine::Tween::Evaluate(c.ease, 1.0), 1.0);
        // The tolerance covers table values that are rounded decimals, as for the sine curves.
        EXPECT_NEAR(Engine::Tween::Evaluate(c.ease, 0.25), c.quarter, 1e-6);
        EXPECT_NEAR(Engine::Tween::Evaluate(c.ease, 0.5), c.half, 1e-6);
        EXPECT_NEAR(Engine::Tween::Evaluate(c.ease, 0.75), c.threeQuarters, 1e-6);
    }
}

TEST(Ease, DefaultIsOutQuad) { EXPECT_EQ(Engine::Tween::kDefaultEase, Ease::OutQuad); }

}  // namespace
}  // namespace TweenTests
