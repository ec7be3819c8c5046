/*
 * Drives the frame loop by hand with chosen frame lengths and reads the clocks afterwards or from
 * inside callbacks. Scaled time is capped and multiplied, unscaled time is neither, and fixed
 * updates see a clock of their own. Bad settings and a frame started within a frame must throw.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace CoreTests {
namespace {

using Engine::Time;

class TimeTest : public TestSupport::EngineFixture {};

TEST_F(TimeTest, ClocksAdvancePerFrameWithScaleAndLimit) {
    // The first two fields are fed in and the rest are expected. Times add up over the rows, so
    // their order matters.
    struct Frame {
        double delta;
        float scale;
        float deltaTime, time, unscaledDelta, unscaled;
    };
    // maximumDeltaTime is 1/3 s: the 0.5 s frame counts as 1/3 before scaling.
    const std::vector<Frame> frames = {
        {0.1, 1.0f, 0.1f, 0.1f, 0.1f, 0.1f},
        {0.1, 2.0f, 0.2f, 0.3f, 0.1f, 0.2f},
        {0.5, 2.0f, 2.0f / 3.0f, 0.3f + 2.0f / 3.0f, 0.5f, 0.7f},
        {0.2, 0.0f, 0.0f, 0.3f + 2.0f / 3.0f, 0.2f, 0.9f},
    };
    EXPECT_EQ(Time::frameCount(), 0);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        const Frame& f = frames[i];
        // The scale is set before the step because it must already hold for that frame. In the
        // third row 0.5 is capped to 1/3 and doubled to 2/3, while unscaled time grows by the full
        // 0.5, from 0.2 to 0.7.
        Time::SetTimeScale(f.scale);
        Step(f.delta);
        EXPECT_EQ(Time::frameCount(), static_cast<std::int64_t>(i + 1));
        EXPECT_NEAR(Time::deltaTime(), f.deltaTime, 1e-6);
        EXPECT_NEAR(Time::time(), f.time, 1e-6);
        EXPECT_NEAR(Time::unscaledDeltaTime(), f.unscaledDelta, 1e-6);
        EXPECT_NEAR(Time::unscaledTime(), f.unscaled, 1e-6);
        EXPECT_NEAR(Time::realtimeSinceStartup(), f.unscaled, 1e-6);
    }
}

struct FixedReader : Engine::Behaviour {
    std::vector<float> deltas, times;
    void FixedUpdate() override {
        deltas.push_back(Time::deltaTime());
        times.push_back(Time::time());
    }
};

TEST_F(TimeTest, FixedStepsSeeTheFixedClock) {
    auto* reader = MakeObjectWith<FixedReader>("Reader");
    Time::SetFixedDeltaTime(0.1f);
    // A frame of 0.25 s has room for two steps of 0.1 s; the remaining 0.05 s is too short for a
    // third.
    Step(0.25);
    EXPECT_EQ(reader->deltas, (std::vector<float>{0.1f, 0.1f}));
    ASSERT_EQ(reader->times.size(), 2u);
    EXPECT_NEAR(reader->times[0], 0.1f, 1e-6);
    EXPECT_NEAR(reader->times[1], 0.2f, 1e-6);
    EXPECT_FALSE(Time::inFixedTimeStep());
    EXPECT_NEAR(Time::deltaTime(), 0.25f, 1e-6) << "outside the fixed steps the frame clock reads again";
}

// Starts a frame from within a running one. The length 0.1 is valid by itself, so only the nesting
// can be what is refused, and catching the error here lets the outer frame finish.
struct Reentrant : Engine::Behaviour {
    bool threw = false;
    void Update() override {
        try {
            Engine::FrameLoop::Step(0.1);
        } catch (const std::logic_error&) {
            threw = true;
        }
    }
};

TEST_F(TimeTest, InvalidSettingsAndNestedFramesAreRefused) {
    EXPECT_THROW(Time::SetTimeScale(-1.0f), std::invalid_argument);
    EXPECT_THROW(Time::SetFixedDeltaTime(0.0f), std::invalid_argument);
    EXPECT_THROW(Time::SetMaximumDeltaTime(-0.1f), std::invalid_argument);
    EXPECT_THROW(Engine::FrameLoop::Step(-0.01), std::invalid_argument);
    auto* reentrant = MakeObjectWith<Reentrant>("Loop");
    Step();
    EXPECT_TRUE(reentrant->threw);
    // Neither the refused negative step nor the nested one counts as a frame.
    EXPECT_EQ(Time::frameCount(), 1);
}

}  // namespace
}  // namespace CoreTests
