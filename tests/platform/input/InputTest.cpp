/*
 * Checks how injected finger and key changes turn into per-frame input state, finger events, rays
 * and pinch values. An injection only hands in a change; the state and the events follow at the
 * next Step, so the tests inject, step and then look. The first fixture's listeners gather taps
 * and updates into vectors that grow through a test unless it clears them. The last test uses the
 * UI fixture instead, so that a real button decides whether a finger began over the interface.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/Touch.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UIFixture.h"

namespace {

using namespace Engine::Input;
using Engine::Vector2;

class InputTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Screen::SetDpi(200.0f);  // a swipe threshold of 50 pixels
        Touch::OnFingerTap().Add(this, "tap", [this](const Finger& f) { taps.push_back(f); });
        Touch::OnFingerUpdate().Add(this, "set", [this](const Finger& f) { updates.push_back(f); });
    }
    void Press(const Vector2& at) {
        Touch::InjectFinger(0, at, true);
        Step(0.05);
    }
    void Release(const Vector2& at) {
        Touch::InjectFinger(0, at, false);
        Step(0.05);
    }
    std::vector<Finger> taps;
    std::vector<Finger> updates;
};

TEST_F(InputTest, ShortStillPressesAreTapsWhileLongOrMovingOnesAreNot) {
    struct Case {
        const char* label;
        int heldFrames;  // 0.05 s each
        Vector2 releaseAt;
        bool tap;
    };
    // The 50 pixel threshold is inclusive: a release at (130, 140) is 30 across and 40 up from the
    // press, exactly 50 away, and still a tap, while (100, 160) is 60 away. Three held frames make
    // 0.15 s before the release goes in, five make 0.25 s.
    const Case cases[] = {
        {"quick and still", 1, {100, 100}, true},
        {"at the time limit", 3, {100, 100}, true},
        {"held too long", 5, {100, 100}, false},
        {"moved within the threshold", 1, {130, 140}, true},
        {"dragged away", 1, {100, 160}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        taps.clear();
        Press({100, 100});
        // Starts at 1 because Press has already stepped one frame.
        for (int i = 1; i < c.heldFrames; ++i) Step(0.05);
        Release(c.releaseAt);
        ASSERT_EQ(taps.size(), c.tap ? 1u : 0u);
    }
}

TEST_F(InputTest, APressAndReleaseBetweenTwoFramesIsOneTap) {
    std::vector<Finger> downs, ups;
    Touch::OnFingerDown().Add(this, "down", [&downs](const Finger& f) { downs.push_back(f); });
    Touch::OnFingerUp().Add(this, "up", [&ups](const Finger& f) { ups.push_back(f); });
    // A mouse click: both edges arrive before the frame reads them.
    Touch::InjectFinger(0, {100, 100}, true);
    Touch::InjectFinger(0, {100, 100}, false);
    Step(0.05);
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    ASSERT_EQ(taps.size(), 1u);
    // The age is zero although the step lasted 0.05 s, because both edges were read in the same
    // frame.
    EXPECT_FLOAT_EQ(taps[0].age, 0.0f);
    EXPECT_TRUE(Touch::fingers().empty());
    Step(0.05);
    EXPECT_EQ(taps.size(), 1u) << "the click is not repeated";

    // Released and pressed again between frames: the first touch ends, a new one starts.
    Touch::InjectFinger(0, {300, 300}, true);
    Step(0.05);
    Touch::InjectFinger(0, {300, 300}, false);
    Touch::InjectFinger(0, {400, 300}, true);
    Step(0.05);
    EXPECT_EQ(taps.size(), 2u);
    ASSERT_EQ(Touch::fingers().size(), 1u);
    // The start position tells a new touch from the old one dragged 100 pixels to the right.
    EXPECT_EQ(Touch::fingers()[0].startScreenPosition, Vector2(400, 300));
    Touch::InjectFinger(0, {400, 300}, false);
    Step(0.05);
    EXPECT_EQ(taps.size(), 3u);
    // The listeners hold references to the local vectors, so they are removed before those go out
    // of scope.
    Touch::OnFingerDown().Remove(this, "down");
    Touch::OnFingerUp().Remove(this, "up");
}

TEST_F(InputTest, FingersReportTheirMovementEachFrameAndWhetherTheyStartedOverUi) {
    Touch::SetOverUiQuery([](const Vector2& p) { return p.y < 100.0f; });  // a bottom bar
    Press({50, 50});
    Touch::InjectFinger(0, {80, 300}, true);
    Step(0.05);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_TRUE(updates[0].startedOverGui);
    EXPECT_EQ(updates[1].screenDelta, Vector2(30, 250));
    EXPECT_TRUE(updates[1].startedOverGui) << "it keeps where it started";
    Release({80, 300});
    EXPECT_TRUE(taps.empty());

    Press({60, 60});
    Release({60, 60});
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_TRUE(taps[0].startedOverGui) << "the tap is reported; the game ignores it";
    Press({60, 600});
    Release({60, 600});
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_FALSE(taps[1].startedOverGui);
}

TEST_F(InputTest, AFingersRayGoesThroughTheMainCameraAtItsPosition) {
    auto* cam = MakeObjectWith<Engine::Camera>("Camera");
    Finger f;
    f.screenPosition = {540, 960};
    // GetRay finds the camera by its MainCamera tag, so the untagged one made above does not count
    // yet.
    EXPECT_THROW(f.GetRay(), std::logic_error) << "no main camera yet";
    cam->sceneObject()->SetTag("MainCamera");
    cam->transform()->SetPosition({1, 2, -10});
    const Engine::Ray ray = f.GetRay();
    // The finger is at the middle of the screen, so the ray starts at the camera's x and y and
    // points straight ahead.
    EXPECT_NEAR(ray.origin().x, 1.0f, 1e-4f);
    EXPECT_NEAR(ray.origin().y, 2.0f, 1e-4f);
    EXPECT_EQ(ray.direction(), Engine::Vector3::forward());
}

TEST_F(InputTest, TwoFingersMovingApartPinchOut) {
    Touch::InjectFinger(0, {100, 100}, true);
    Touch::InjectFinger(1, {200, 100}, true);
    Step(0.05);
    EXPECT_FLOAT_EQ(Touch::pinchScale(), 1.0f);
    Touch::InjectFinger(0, {50, 100}, true);
    Touch::InjectFinger(1, {250, 100}, true);
    Step(0.05);
    // The distance between the fingers grows from 100 to 200, a scale of 2. The delta is 50, half
    // that growth, which is how far each finger moved.
    EXPECT_FLOAT_EQ(Touch::pinchScale(), 2.0f);
    EXPECT_FLOAT_EQ(Touch::pinchDelta(), 50.0f);
    Step(0.05);
    // The scale compares with the frame before, so a frame without movement gives 1 again while
    // both fingers stay down.
    EXPECT_FLOAT_EQ(Touch::pinchScale(), 1.0f);
    EXPECT_EQ(Touch::fingers().size(), 2u);
}

TEST_F(InputTest, KeysGoDownAndUpInTheFrameTheyChange) {
    InjectKey(BackKey, true);
    EXPECT_FALSE(GetKeyDown(KeyCode::Escape)) << "applied in the next frame's input phase";
    Step();
    EXPECT_TRUE(GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(GetKey(KeyCode::Escape));
    Step();
    EXPECT_FALSE(GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(GetKey(KeyCode::Escape));
    InjectKey(KeyCode::Escape, false);
    InjectKey(KeyCode::A, true);
    InjectKey(KeyCode::A, false);
    Step();
    EXPECT_TRUE(GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(GetKey(KeyCode::Escape));
    EXPECT_TRUE(GetKeyDown(KeyCode::A) && GetKeyUp(KeyCode::A)) << "a press and release between frames";
    Step();
    EXPECT_FALSE(GetKeyUp(KeyCode::Escape));
    // A was pressed and released within one frame and must not stay held.
    EXPECT_FALSE(anyKey());
}

}  // namespace

namespace {

class TouchOverUiTest : public TestSupport::UIFixture {};

// No query is set here, unlike the bottom bar test above, so the answer comes from the button
// itself. Each touch is released before the next begins; otherwise the second injection would move
// the first finger and give no second down event.
TEST_F(TouchOverUiTest, WithoutAQueryOfItsOwnTheUiToolkitTellsWhetherAFingerStartedOverTheInterface) {
    std::vector<Finger> downs;
    Touch::OnFingerDown().Add(this, "down", [&downs](const Finger& f) { downs.push_back(f); });
    auto* canvas = MakeCanvas("Canvas");
    auto* button = MakeButton("Buy", canvas, {200, 100}, {0, -300});
    Step(0.0);
    const Vector2 onButton = CenterOf(button);
    const Vector2 offButton = onButton + Vector2(0, 400);
    for (const Vector2& at : {onButton, offButton}) {
        Touch::InjectFinger(0, at, true);
        Step(0.05);
        Touch::InjectFinger(0, at, false);
        Step(0.05);
    }
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_TRUE(downs[0].startedOverGui) << "a finger on a button";
    EXPECT_FALSE(downs[1].startedOverGui) << "a finger on the room below";
    Touch::OnFingerDown().Remove(this, "down");
}

}  // namespace
