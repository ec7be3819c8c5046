/*
 * Exercises the small stage components: a countdown timer, a texture scroller, an attaching
 * helper, animator helpers and a mesh switcher. The fixture supplies a probe that records timer
 * events, a clock that advances with Run, and ready-made animator controllers. Timer tests must
 * advance time through Run, because frames stepped in other ways do not count towards elapsed_.
 * Several components act when their object becomes active, so those tests deactivate the object
 * first, set it up and then activate it.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "presentation/stage/AnimatorComponents.h"
#include "presentation/stage/AttachingObject.h"
#include "presentation/stage/SimpleTimer.h"
#include "presentation/stage/SkinnedMeshSwitcher.h"
#include "presentation/stage/TextureRunner.h"
#include "tests/support/EngineFixture.h"

namespace StageTests {
namespace {

using Engine::Vector3;
using namespace Engine::Animation;

// Owns the clips and controllers it hands out as plain pointers, so they stay valid for the length
// of a test.
class StageComponents : public TestSupport::EngineFixture {
protected:
    struct TimerProbe {
        int begins = 0;
        int completes = 0;
        // Negative until the timer completes, since elapsed_ itself is never below 0.
        double completedAt = -1.0;
    };

    // The listeners hold a reference to the probe, so the probe must outlive any frame in which
    // the timer can still fire.
    SimpleTimer* MakeTimer(TimerProbe& probe) {
        auto* timer = MakeObjectWith<SimpleTimer>("Timer");
        timer->onBegin.AddListener(&probe, "begin", [&probe] { ++probe.begins; });
        timer->onComplete.AddListener(&probe, "complete", [this, &probe] {
            ++probe.completes;
            // Run adds a frame to elapsed_ only after Step returns, so a completion is stamped
            // with the time at which its frame began. The tolerance of 2.5 frames in the tests
            // covers this.
            probe.completedAt = elapsed_;
        });
        return timer;
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame; a quotient of 29.9999 would otherwise be cut to
        // 29.
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            Step(kFrame);
            elapsed_ += kFrame;
        }
    }

    // A controller with one looping state of a one-second clip and the float `param`.
    RuntimeAnimatorController* LoopingController(const std::string& param) {
        auto clip = std::make_unique<AnimationClip>();
        clip->SetName("Loop");
        clip->length = 1.0f;
        clip->loop = true;
        auto controller = std::make_unique<RuntimeAnimatorController>();
        AnimatorControllerParameter p;
        p.name = param;
        p.type = AnimatorControllerParameterType::Float;
        controller->parameters.push_back(p);
        AnimatorState state;
        state.name = "Loop";
        // The state only points at the clip. Moving the unique_ptr into clips_ below leaves the
        // clip itself where it is, so this pointer stays good.
        state.clip = clip.get();
        AnimatorControllerLayer layer;
        layer.name = "Base Layer";
        layer.states.push_back(state);
        // push_back copies the layer, so its states must be complete by now; later changes to the
        // local would not reach the controller.
        controller->layers.push_back(layer);
        clips_.push_back(std::move(clip));
        controllers_.push_back(std::move(controller));
        // The fixture keeps ownership. Callers may still edit the controller, as the helper test
        // does when it adds a parameter.
        return controllers_.back().get();
    }

    // Seconds run through Run, not engine time. A test that measures twice has to reset it.
    double elapsed_ = 0.0;

private:
    std::vector<std::unique_ptr<AnimationClip>> clips_;
    // Declared after clips_ so that it is destroyed first, while the clips its states point at
    // still exist.
    std::vector<std::unique_ptr<RuntimeAnimatorController>> controllers_;
};

TEST_F(StageComponents, BeginningAgainAbandonsTheRunningCountdown) {
    TimerProbe probe;
    SimpleTimer* timer = MakeTimer(probe);
    // Equal bounds leave a random duration no choice but 1 s.
    timer->rndTime = {1.0f, 1.0f};
    timer->Begin();
    Run(0.5);
    // Restarts at 0.5 s, so completion is due at 1.5 s. The first countdown would have ended at
    // 1.0 s and raised the count to 2.
    timer->Begin();
    EXPECT_FLOAT_EQ(timer->TimeLeft(), 1.0f);
    Run(2.0);
    // The abandoned start still counts as a begin; only its completion is dropped.
    EXPECT_EQ(probe.begins, 2);
    EXPECT_EQ(probe.completes, 1);
    EXPECT_NEAR(probe.completedAt, 1.5, 2.5 * kFrame);
}

TEST_F(StageComponents, TimerRunsOnItsTimeScale) {
    TimerProbe probe;
    SimpleTimer* timer = MakeTimer(probe);
    timer->SetTimeScale(2.0f);
    // 3 s of countdown at scale 2 last 1.5 s. After 1.4 s 2.8 are used up, and after 1.6 s the
    // timer is done.
    timer->BeginWith(3.0f);
    Run(1.4);
    EXPECT_EQ(probe.completes, 0);
    Run(0.2);
    EXPECT_EQ(probe.completes, 1);
    EXPECT_NEAR(probe.completedAt, 1.5, 2.5 * kFrame);
    // Scale 0 holds a countdown until the scale changes.
    timer->SetTimeScale(0.0f);
    // Starting at scale 0 is allowed: the countdown exists but does not move, so TimeLeft stays at
    // the full second.
    timer->BeginWith(1.0f);
    Run(3.0);
    EXPECT_EQ(probe.completes, 1);
    EXPECT_FLOAT_EQ(timer->TimeLeft(), 1.0f);
    timer->SetTimeScale(1.0f);
    Run(1.1);
    EXPECT_EQ(probe.completes, 2);
}

TEST_F(StageComponents, TimerSurvivesDisablingWithoutCountingTwice) {
    {
        SCOPED_TRACE("the component alone: its countdown keeps running");
        TimerProbe probe;
        SimpleTimer* timer = MakeTimer(probe);
        timer->BeginWith(1.0f);
        Run(0.5);
        // Off and on again with no frame between. If enabling started a second countdown next to
        // the first, time would drain twice as fast and the timer would be done after the next 0.3
        // s.
        timer->SetEnabled(false);
        timer->SetEnabled(true);
        Run(0.3);
        EXPECT_NEAR(timer->TimeLeft(), 0.2f, 2.5 * kFrame) << "one countdown, not two";
        Run(0.5);
        EXPECT_EQ(probe.completes, 1);
        // Long enough for a stray second countdown to finish and be counted.
        Run(1.0);
        EXPECT_EQ(probe.completes, 1);
        Engine::Object::DestroyImmediate(timer->sceneObject());
    }
    {
        SCOPED_TRACE("the object: the countdown stops and resumes where it was");
        // The first block has already moved the clock, and completedAt is compared with absolute
        // times below.
        elapsed_ = 0.0;
        TimerProbe probe;
        SimpleTimer* timer = MakeTimer(probe);
        timer->BeginWith(1.0f);
        Run(0.5);
        // Unlike disabling the component, this freezes the countdown with 0.5 s left.
        timer->sceneObject()->SetActive(false);
        Run(2.0);
        EXPECT_EQ(probe.completes, 0);
        EXPECT_NEAR(timer->TimeLeft(), 0.5f, 2.5 * kFrame);
        timer->sceneObject()->SetActive(true);
        Run(0.6);
        EXPECT_EQ(probe.completes, 1);
        // 0.5 s before the pause, 2.0 s inactive and the remaining 0.5 s make 3.0.
        EXPECT_NEAR(probe.completedAt, 3.0, 2.5 * kFrame);
        // Resuming is not a new start, so onBegin is not raised again.
        EXPECT_EQ(probe.begins, 1);
        // A completed timer does nothing when enabled again.
        timer->sceneObject()->SetActive(false);
        timer->sceneObject()->SetActive(true);
        Run(1.0);
        EXPECT_EQ(probe.completes, 1);
    }
}

TEST_F(StageComponents, TextureRunnerWrapsTheHorizontalOffset) {
    auto* object = MakeObject("Belt");
    auto* renderer = object->AddComponent<Engine::Render::MeshRenderer>();
    auto material = std::make_shared<Engine::Render::Material>(Engine::Render::Shader::Find("Unlit/Texture"));
    // x and y are the tiling, z and w the offset. Four different values make it visible if the
    // runner touches anything but z.
    material->SetVector("_MainTex_ST", {2.0f, 3.0f, 0.5f, 0.25f});
    renderer->SetSharedMaterial(material);
    auto* runner = object->AddComponent<TextureRunner>();
    runner->targetRenderer = renderer;
    std::vector<float> offsets;
    for (int i = 0; i < 20; ++i) {
        // Run takes its time step directly, so no frames are needed. Each call adds 0.1 to z,
        // starting from 0.5.
        runner->Run(0.1f);
        Engine::Render::MaterialPropertyBlock block;
        // The scroll goes into the renderer's property block, which overrides the material for
        // this renderer alone.
        renderer->GetPropertyBlock(block);
        const Engine::Vector4 v = block.GetVector("_MainTex_ST");
        EXPECT_FLOAT_EQ(v.x, 2.0f);
        EXPECT_FLOAT_EQ(v.y, 3.0f);
        EXPECT_FLOAT_EQ(v.w, 0.25f);
        EXPECT_GE(v.z, 0.0f);
        EXPECT_LT(v.z, 1.0f);
        offsets.push_back(v.z);
    }
    EXPECT_NEAR(offsets[0], 0.6f, 1e-5);
    EXPECT_NEAR(offsets[3], 0.9f, 1e-5);
    // 0.5 + 5 * 0.1 reaches 1.0, which wraps to 0 and keeps z below 1.
    EXPECT_NEAR(offsets[4], 0.0f, 1e-4);
    EXPECT_NEAR(offsets[5], 0.1f, 1e-4);
    EXPECT_NEAR(offsets[19], 0.5f, 1e-4) << "two seconds: back where it began";
    EXPECT_EQ(material->GetVector("_MainTex_ST").z, 0.5f) << "the shared material is never written";
    // The room's speed doubles the scroll.
    runner->SetTimeScale(2.0f);
    runner->Run(0.1f);
    Engine::Render::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    // From 0.5, one step of 0.1 at scale 2 adds 0.2. Scroll continues from the current offset, not
    // from the material's.
    EXPECT_NEAR(block.GetVector("_MainTex_ST").z, 0.7f, 1e-4);
}

TEST_F(StageComponents, AttachesUnderTheNamedObjectAtAnyDepth) {
    auto* root = MakeObject("Sign Root");
    auto* body = MakeObject("Body", root);
    auto* arm = MakeObject("Arm", body);
    auto* hand = MakeObject("Hand", arm);
    auto* sign = MakeObject("Sign");
    sign->transform()->SetPosition({7, 7, 7});
    auto* attaching = sign->AddComponent<AttachingObject>();
    // Looked up by name below the transform given to Attach; here it sits three levels down.
    attaching->parentName = "Hand";
    attaching->localPos = {0, 1, 0};
    attaching->localEul = {0, 90, 0};
    attaching->localScale = {2, 2, 2};

    auto* elsewhere = MakeObject("Elsewhere");
    MakeObject("Foot", elsewhere);
    // This tree has no Hand, so Attach must leave both the parent and the pose alone and not apply
    // half of the record.
    attaching->Attach(elsewhere->transform());
    EXPECT_EQ(sign->transform()->parent(), nullptr);
    EXPECT_EQ(sign->transform()->position(), Vector3(7, 7, 7));

    attaching->Attach(root->transform());
    EXPECT_EQ(sign->transform()->parent(), hand->transform());
    EXPECT_EQ(sign->transform()->localPosition(), Vector3(0, 1, 0));
    EXPECT_NEAR(sign->transform()->localEulerAngles().y, 90.0f, 1e-3);
    EXPECT_EQ(sign->transform()->localScale(), Vector3(2, 2, 2));

    // Reading back what it has now gives the same record.
    sign->transform()->SetLocalPosition({0, 3, 0});
    attaching->ReadFromCurrent();
    // The name is taken from the current parent, so the record can be used with Attach again.
    EXPECT_EQ(attaching->parentName, std::optional<std::string>("Hand"));
    EXPECT_EQ(attaching->localPos, Vector3(0, 3, 0));
    sign->transform()->SetParent(nullptr);
    // Without a parent the name is cleared, and this is what makes the Attach below do nothing.
    attaching->ReadFromCurrent();
    EXPECT_FALSE(attaching->parentName.has_value());
    attaching->Attach(root->transform());
    EXPECT_EQ(sign->transform()->parent(), nullptr) << "no name, no parent";
}

TEST_F(StageComponents, TimeMatcherFollowsTheBaseAnimatorAcrossLoops) {
    auto* baseObject = MakeObject("Dancer");
    auto* base = baseObject->AddComponent<Animator>();
    // The base animator is only read, so its parameter plays no part.
    base->SetRuntimeAnimatorController(LoopingController("unused"));
    auto* partnerObject = MakeObject("Partner");
    auto* partner = partnerObject->AddComponent<Animator>();
    partner->SetRuntimeAnimatorController(LoopingController("atm_norm_time"));
    auto* matcher = MakeObjectWith<AnimatorTimeMatcher>("Matcher");
    matcher->baseAnimator = base;
    matcher->targetAnimators.push_back({partner, "atm_norm_time"});
    // An entry without an animator must be skipped and not stop the others.
    matcher->targetAnimators.push_back({nullptr, "atm_norm_time"});
    RunSeconds(2.5);
    // The whole part of normalizedTime counts finished loops: 2.5 s of a one-second clip give
    // about 2.5. Copying only the fraction would give 0.5 and fail the 2.3 bound.
    const float t = base->GetCurrentAnimatorStateInfo(0).normalizedTime;
    EXPECT_GT(t, 2.3f) << "whole cycles count";
    // The match is taken in the update, before the animators step in the frame.
    EXPECT_NEAR(partner->GetFloat("atm_norm_time"), t, 1.5f * static_cast<float>(kFrame));
    EXPECT_GT(partner->GetFloat("atm_norm_time"), 2.3f);
}

TEST_F(StageComponents, AnimatorHelpersSetTheirParameters) {
    auto* object = MakeObject("Actor");
    auto* animator = object->AddComponent<Animator>();
    RuntimeAnimatorController* controller = LoopingController("cycleOffset");
    AnimatorControllerParameter walk;
    walk.name = "walk";
    walk.type = AnimatorControllerParameterType::Bool;
    // Added before the controller is given to an animator; both animators in this test use the
    // same controller.
    controller->parameters.push_back(walk);
    animator->SetRuntimeAnimatorController(controller);
    auto* setter = object->AddComponent<AnimatorParamSetter>();
    setter->paramName = "walk";
    setter->SetBool(true);
    EXPECT_TRUE(animator->GetBool("walk"));

    // The random offset is drawn when the object first becomes active.
    auto* copyObject = MakeObject("Copy");
    copyObject->SetActive(false);
    auto* copyAnimator = copyObject->AddComponent<Animator>();
    copyAnimator->SetRuntimeAnimatorController(controller);
    // Outside the range 0 to 1, so the checks below fail unless the component has written a value.
    copyAnimator->SetFloat("cycleOffset", -1.0f);
    copyObject->AddComponent<RandomAnimationOffset>();
    copyObject->SetActive(true);
    const float offset = copyAnimator->GetFloat("cycleOffset");
    EXPECT_GE(offset, 0.0f);
    EXPECT_LE(offset, 1.0f);

    // Without an animator nothing happens and nothing is logged.
    auto* bare = MakeObjectWith<AnimatorParamSetter>("Bare");
    bare->paramName = "walk";
    bare->SetFloat(1.0f);
    // These two do their work on activation, so creating them on an active object without an
    // animator is the whole check.
    MakeObjectWith<RandomAnimationOffset>("BareOffset");
    MakeObjectWith<AnimatorMaintainState>("BareKeep");
    // The log is counted for the whole test, so the set-up above must be quiet too.
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0u);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Warning), 0u);
}

TEST_F(StageComponents, MaintainStateKeepsTheAnimatorsStateOverDeactivation) {
    auto* object = MakeObject("Actor");
    object->SetActive(false);
    auto* animator = object->AddComponent<Animator>();
    // Set to false explicitly, so the true found after activation can only come from the
    // component.
    animator->SetKeepAnimatorStateOnDisable(false);
    object->AddComponent<AnimatorMaintainState>();
    object->SetActive(true);
    EXPECT_TRUE(animator->keepAnimatorStateOnDisable());
}

TEST_F(StageComponents, SkinnedMeshSwitcherSwapsTheMesh) {
    auto* object = MakeObject("Dress");
    auto* child = MakeObject("Skin", object);
    // The renderer sits on a child, so the switcher has to search below its own object to find it.
    auto* smr = child->AddComponent<Engine::Render::SkinnedMeshRenderer>();
    auto* switcher = object->AddComponent<SkinnedMeshSwitcher>();
    switcher->mesh = std::make_shared<Engine::Render::Mesh>();
    switcher->Switch();
    // Compares the pointers: the renderer shares the switcher's mesh and does not get a copy.
    EXPECT_EQ(smr->sharedMesh(), switcher->mesh);
    auto* bare = MakeObjectWith<SkinnedMeshSwitcher>("Bare");
    // With no renderer to be found, Switch must simply return, and smr stays null.
    bare->Switch();
    EXPECT_EQ(bare->smr(), nullptr);
}

}  // namespace
}  // namespace StageTests
