/*
 * Runs the ready-made tweens for transforms, graphics, canvas groups and sprites on real scene
 * objects and checks the values part way and at the end. Each test starts a tween, moves time
 * forward by hand with Step and reads the object back. Most set a linear ease, because with the
 * default OutQuad half the time would already give three quarters of the way.
 */
#include <gtest/gtest.h>

#include "platform/math/Quaternion.h"
#include "platform/render/Renderer.h"
#include "platform/tween/RenderTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "tests/platform/tween/TweenFixture.h"

namespace TweenTests {
namespace {

using namespace Engine::Tween;
using Engine::Vector3;

class HelperTweensTest : public TweenFixture {
protected:
    Engine::Transform* Make(const char* name) { return MakeObject(name)->transform(); }
};

TEST_F(HelperTweensTest, MovesAndScales) {
    auto* mover = Make("Mover");
    auto* parent = Make("Parent");
    auto* child = MakeObject("Child", parent->sceneObject())->transform();
    // Placed after the child was attached, so the child's local movement is checked under a parent
    // that is itself away from the origin and moving.
    parent->SetPosition({10, 0, 0});
    auto* scaler = Make("Scaler");
    scaler->SetLocalScale({2, 2, 2});

    Move(*mover, {4, 0, 0}, 1).SetEase(Ease::Linear);
    LocalMove(*child, {0, 2, 0}, 1).SetEase(Ease::Linear);
    MoveY(*parent, 6, 1).SetEase(Ease::Linear);
    ScaleFromZero(*scaler, 1).SetEase(Ease::Linear);
    // The scale drops to zero at the call itself, before any step, and the tween grows back to the
    // scale it found: 2, so 1 half way.
    EXPECT_TRUE(scaler->localScale() == Vector3::zero());
    Step(0.5);
    EXPECT_TRUE(mover->position() == Vector3(2, 0, 0));
    EXPECT_TRUE(child->localPosition() == Vector3(0, 1, 0));
    // Only y is driven, from 0 towards 6, and x keeps its 10.
    EXPECT_TRUE(parent->position() == Vector3(10, 3, 0));
    EXPECT_TRUE(scaler->localScale() == Vector3(1, 1, 1));
    EXPECT_TRUE(Tweens::IsTweeningTarget(mover));
}

TEST_F(HelperTweensTest, MoveByWithIncrementalLoopsWalksOn) {
    auto* t = Make("Walker");
    t->SetPosition({1, 0, 0});
    MoveBy(*t, {2, 0, 0}, 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    Step(2.5);
    // Each loop goes on from where the last one ended: 1 + 2 for each of 2.5 loops makes 6.
    EXPECT_TRUE(t->position() == Vector3(6, 0, 0)) << t->position().ToString();
    // Runs past the end at 3 seconds, and the walker stops at 1 + 3 * 2 = 7.
    Step(1.0);
    EXPECT_TRUE(t->position() == Vector3(7, 0, 0));
}

TEST_F(HelperTweensTest, RotationModes) {
    struct Case {
        RotateMode mode;
        const char* name;
        float halfwayZ;  // local z Euler angle half way from 350 to 10 (or to 370 given as 10 + 360)
    };
    // From 350 to 10 the short way is +20 degrees, half way at 360, the same as 0. The long way is
    // -340, half way at 180.
    const std::vector<Case> cases = {
        {RotateMode::Fast, "Fast", 0.0f},            // the short way, through 0
        {RotateMode::FastBeyond360, "Signed", 180.0f},  // 350 down to 10 the long way
        {RotateMode::Shortest, "Shortest", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* t = Make("Turner");
        t->SetLocalEulerAngles({0, 0, 350});
        LocalRotate(*t, {0, 0, 10}, 1, c.mode).SetEase(Ease::Linear);
        Step(0.5);
        // Measures the angle between rotations, since Euler angles just below 360 and just above 0
        // look far apart but are nearly the same.
        EXPECT_NEAR(Engine::Quaternion::Angle(t->localRotation(), Engine::Quaternion::Euler(0, 0, c.halfwayZ)), 0.0f, 0.1f);
        Step(0.5);
        EXPECT_NEAR(Engine::Quaternion::Angle(t->localRotation(), Engine::Quaternion::Euler(0, 0, 10)), 0.0f, 0.1f);
    }
}

TEST_F(HelperTweensTest, RelativeRotationBeyondOneTurnAndLookAt) {
    auto* spinner = Make("Spinner");
    // Below any angle read back, so the first update cannot count as a wrap.
    float lastAngle = -1.0f;
    int passes = 0;
    LocalRotateBy(*spinner, {0, 720, 0}, 1).SetEase(Ease::Linear).OnUpdate([&] {
        const float y = spinner->localEulerAngles().y;
        if (y < lastAngle) ++passes;  // wrapped past 360
        lastAngle = y;
    });
    // Twenty steps of 0.05 make up the full second. Each turns 36 degrees, so no wrap is skipped,
    // and steps 10 and 20 reach 360 and 720.
    for (int i = 0; i < 20; ++i) Step(0.05);
    EXPECT_EQ(passes, 2);  // the angle read back wraps at 360 and again on landing at 720
    EXPECT_NEAR(Engine::Quaternion::Angle(spinner->localRotation(), Engine::Quaternion::identity()), 0.0f, 0.1f);

    auto* looker = Make("Looker");
    looker->SetPosition({0, 0, 0});
    LookAt(*looker, {5, 0, 0}, 0.5f);
    Step(0.5);
    EXPECT_TRUE(looker->TransformDirection(Vector3::forward()) == Vector3(1, 0, 0));
}

TEST_F(HelperTweensTest, PunchScaleSwingsAndSettlesOnTheStart) {
    auto* t = Make("Button");
    float maxX = 1.0f;
    float minX = 1.0f;
    PunchScale(*t, {0.25f, 0.25f, 0.25f}, 0.3f, 6, 1.0f).OnUpdate([&] {
        maxX = std::max(maxX, t->localScale().x);
        minX = std::min(minX, t->localScale().x);
    });
    // 60 steps of 0.005 cover the whole 0.3 seconds, finely enough to catch the swings to both
    // sides.
    for (int i = 0; i < 60; ++i) Step(0.005);
    EXPECT_GT(maxX, 1.15f);
    EXPECT_LT(minX, 0.9f);
    EXPECT_TRUE(t->localScale() == Vector3::one());

    auto* stiff = Make("Stiff");
    float stiffMin = 1.0f;
    // The same punch with the last argument 0 instead of 1, which takes away the swing below the
    // starting scale.
    PunchScale(*stiff, {0.25f, 0.25f, 0.25f}, 0.3f, 6, 0.0f).OnUpdate([&] { stiffMin = std::min(stiffMin, stiff->localScale().x); });
    for (int i = 0; i < 60; ++i) Step(0.005);
    EXPECT_GE(stiffMin, 1.0f);  // no elasticity: never inside the start
}

TEST_F(HelperTweensTest, GraphicFadeChangesOnlyAlphaAndDiesWithTheWidget) {
    auto* image = MakeObjectWith<Engine::UI::Image>("Icon");
    image->SetColor(Engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    Tween fade = Fade(*image, 0.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.5);
    EXPECT_NEAR(image->color().a, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(image->color().g, 0.4f);
    // Destroys the tween's target while it is running. The next step must end the tween rather
    // than write to the lost widget.
    Engine::Object::DestroyImmediate(image);
    Step(0.1);
    EXPECT_FALSE(fade.IsActive());
}

TEST_F(HelperTweensTest, CanvasGroupAndSpriteFadesTweenAlphaOnlyAndFindTheirTarget) {
    auto* group = MakeObjectWith<Engine::UI::CanvasGroup>("Panel");
    auto* sprite = MakeObjectWith<Engine::Render::SpriteRenderer>("Coin");
    sprite->SetColor(Engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    Fade(*group, 0.25f, 1.0f).SetEase(Ease::Linear);
    Tween spriteFade = Fade(*sprite, 0.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.5);
    // The group starts at alpha 1, so half way to 0.25 is 0.625.
    EXPECT_NEAR(group->alpha(), 0.625f, 1e-4);
    EXPECT_NEAR(sprite->color().a, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(sprite->color().b, 0.6f);
    EXPECT_TRUE(Tweens::IsTweeningTarget(group));
    // Returns how many tweens it ended, here the one on the sprite, and leaves the group's tween
    // running.
    EXPECT_EQ(Tweens::KillTarget(sprite), 1);
    EXPECT_FALSE(spriteFade.IsActive());
    Step(1.0);
    EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
    // The killed fade stays at the half-way alpha and does not jump to its end value.
    EXPECT_NEAR(sprite->color().a, 0.5f, 1e-4);
}

}  // namespace
}  // namespace TweenTests
