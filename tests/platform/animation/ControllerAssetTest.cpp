/*
 * Writes animation clips and controllers as JSON content, loads them through Engine::Resources and
 * checks that they drive animators and direct sampling correctly. Each test follows the same path:
 * write the files under a temporary root, load them by resource name without the .json ending,
 * then step time and compare poses, state information and the call trace. Referenced files are
 * written before the load, because a controller names its clips by resource name.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/Resources.h"
#include "tests/platform/animation/AnimationFixture.h"
#include "tests/support/TempDir.h"

namespace AnimationTests {
namespace {

class ControllerAssetTest : public AnimationFixture {
protected:
    // The base set-up runs first, so the temporary root is the last one set before a test body
    // starts.
    void SetUp() override {
        AnimationFixture::SetUp();
        Engine::Resources::SetRoot(root_.Path());
    }
    // The name may contain folders: "Clips/Walk" becomes Clips/Walk.json below the root, with the
    // folder made on demand. The unnamed stream closes at the end of its statement, so the text is
    // on disk before a load.
    void Write(const std::string& name, const std::string& content) {
        const auto path = root_ / (name + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << content;
    }

private:
    TestSupport::TempDir root_;
};

TEST_F(ControllerAssetTest, ControllerClipsAndOverridesLoadFromContent) {
    // The two curves use both key notations, [time, value] pairs and objects with named members.
    Write("Clips/Walk", R"({"type": "Engine.Animation.AnimationClip", "fields": {
        "length": 2.0, "loop": true,
        "events": [{"time": 1.0, "functionName": "Step", "intParameter": 3}],
        "curves": [{"path": "Arm", "property": "localEulerAngles.z", "curve": [[0, 0], [2, 90]]},
                   {"path": "", "property": "blendShape.smile", "curve": [{"time": 0, "value": 1}]}]}})");
    // Half the length of Walk and without events, so the override shows up in both the state
    // length and the trace.
    Write("Clips/Run", R"({"type": "Engine.Animation.AnimationClip", "fields": {"length": 1.0, "loop": true}})");
    // The Face layer has its own weight and blending mode, so layer settings are checked apart
    // from the base layer.
    Write("Animators/Guest", R"({"type": "Engine.Animation.RuntimeAnimatorController", "fields": {
        "parameters": [{"name": "walk", "type": "Bool"}, {"name": "speed", "type": "Float", "defaultFloat": 1.5}],
        "layers": [{"name": "Base Layer", "defaultState": "Walk", "states": [
            {"name": "Idle", "transitions": [{"to": "Walk"}]},
            {"name": "Walk", "clip": "Clips/Walk", "tag": "moving", "speedParameter": "speed",
             "behaviours": [{"type": "AnimationTests.Recorder", "fields": {"label": "guest"}}],
             "transitions": [{"to": "Idle", "conditions": [{"parameter": "walk", "mode": "IfNot"}], "duration": 0.2}]}]},
            {"name": "Face", "defaultWeight": 0.25, "blendingMode": "Additive", "states": [{"name": "Smile"}]}]}})");
    Write("Animators/FastGuest", R"({"type": "Engine.Animation.AnimatorOverrideController", "fields": {
        "runtimeAnimatorController": "Animators/Guest",
        "overrides": [{"original": "Clips/Walk", "replacement": "Clips/Run"}]}})");

    auto* controller = Engine::Resources::Load<RuntimeAnimatorController>("Animators/Guest");
    ASSERT_NE(controller, nullptr);
    // Idle -> Walk has neither conditions nor exit time.
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "a transition to 'Walk' has no conditions and no exit time: it never fires"));
    ASSERT_EQ(controller->layers.size(), 2u);
    EXPECT_EQ(controller->layers[1].blendingMode, AnimatorLayerBlendingMode::Additive);
    auto* clip = controller->layers[0].states[1].clip.Get();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Walk");
    EXPECT_EQ(clip->events.at(0).intParameter, 3);
    EXPECT_EQ(clip->curves.at(1).Kind(), CurveProperty::BlendShape);

    auto* fast = Engine::Resources::Load<AnimatorOverrideController>("Animators/FastGuest");
    ASSERT_NE(fast, nullptr);
    // The Arm child must exist under the guest before the Update, since the clip finds its target
    // by the path "Arm".
    Animator* guest = MakeAnimator(controller, "Guest");
    MakeObject("Arm", guest->sceneObject());
    Animator* runner = MakeAnimator(fast, "Runner");
    EXPECT_FLOAT_EQ(guest->GetLayerWeight(1), 0.25f);
    EXPECT_FLOAT_EQ(guest->GetFloat("speed"), 1.5f);
    // Walk is the default state and leaves for Idle when walk is false, so the parameter is set
    // before the first Update.
    guest->SetBool("walk", true);
    runner->SetBool("walk", true);
    guest->Update(1.0f);  // 1.5 s of a 2 s clip
    runner->Update(1.0f);
    const AnimatorStateInfo info = guest->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsTag("moving"));
    EXPECT_TRUE(info.IsName("Base Layer.Walk"));
    // One second at speed 1.5 plays 1.5 s, and 1.5 / 2 = 0.75.
    EXPECT_NEAR(info.normalizedTime, 0.75f, 1e-5);
    EXPECT_FLOAT_EQ(runner->GetCurrentAnimatorStateInfo(0).length, 1.0f);
    // The first four entries are the guest's, with "step 3" from the event at 1.0 s that the 1.5 s
    // step passed. The other three are the runner's: same states and behaviours, but its Run clip
    // has no event.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"guest enter Walk", "step 3", "guest update Walk", "guest move Walk",
                                                 "guest enter Walk", "guest update Walk", "guest move Walk"}));
    // The arm follows the clip's curve (flat tangents: a smooth step from 0 to 90 over 2 s).
    const float z = guest->transform()->Find("Arm")->localEulerAngles().z;
    // At 0.75 of the way the smooth step is 3 * 0.75^2 - 2 * 0.75^3 = 0.84375, so about 75.9
    // degrees; a straight line would give 67.5.
    EXPECT_NEAR(z, Engine::AnimationCurve({{0, 0}, {2, 90}}).Evaluate(1.5f), 0.01f);
    EXPECT_TRUE(guest->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    guest->SetBool("walk", false);
    guest->Update(0.1f);
    // The duration is 0.2, so a 0.1 s step leaves the blend under way.
    EXPECT_TRUE(guest->IsInTransition(0));
}

TEST_F(ControllerAssetTest, SampleAnimationWritesTransformCurvesAtATime) {
    // Four-number keys add the tangents to time and value. No child is called Missing, so its
    // curve must be passed over without disturbing the others.
    Write("Clips/Bob", R"({"type": "Engine.Animation.AnimationClip", "fields": {"length": 1.0,
        "curves": [{"path": "", "property": "localPosition.y", "curve": [[0, 0, 2, 2], [1, 2, 2, 2]]},
                   {"path": "Hat", "property": "localScale.x", "curve": [[0, 1], [1, 3]]},
                   {"path": "Missing", "property": "localScale.x", "curve": [[0, 1]]}]}})");
    auto* clip = Engine::Resources::Load<AnimationClip>("Clips/Bob");
    ASSERT_NE(clip, nullptr);
    auto* body = MakeObject("Body");
    auto* hat = MakeObject("Hat", body);
    clip->SampleAnimation(*body, 0.5f);
    // Tangents of 2 match a rise of 2 over 1 s, so this curve is straight and gives 1 at 0.5 s.
    // The hat's flat-tangent curve is also halfway there: 1 + 0.5 * 2 = 2.
    EXPECT_NEAR(body->transform()->localPosition().y, 1.0f, 1e-5);
    EXPECT_NEAR(hat->transform()->localScale().x, 2.0f, 1e-5);
    clip->SampleAnimation(*body, 5.0f);  // clamped to the length
    EXPECT_NEAR(body->transform()->localPosition().y, 2.0f, 1e-5);
}

}  // namespace
}  // namespace AnimationTests
