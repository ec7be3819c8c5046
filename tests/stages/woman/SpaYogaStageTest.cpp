/*
 * Runs two separate scenes, a spa and a yoga woman, frame by frame and reads the results from
 * animators, movers and tweens. In the spa the stage sets the current massage kind; each masseuse
 * looks for it among her own entries and walks to its place before she takes up the pose and the
 * tool, while the client answers with her leg and her likes. The yoga woman needs no stage: the
 * tests set her time scale and report her animator's state exits by hand. Both scenes are built
 * switched off, and each test switches its scene on once its settings are made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/world/World.h"
#include "platform/math/Random.h"
#include "platform/tween/Tweens.h"
#include "presentation/avatar/PlayerHair.h"
#include "stages/woman/SpaYogaStage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::SceneObject;
using Engine::Vector3;
using Engine::Animation::AnimatorControllerParameterType;
using Kind = SpaWomanMassageType;

class SpaStageTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        MakeAspectRoom();
        env = MakeObject("Spa", Room()->sceneObject());
        env->SetActive(false);
        stage = env->AddComponent<SpaWomanStage>();
        Listener()->onSpeedChanged.Bind(Engine::Ref<Engine::Object>(stage), "TimeScale");
        SceneObject* clientObject = MakeObject("Client", env);
        client = clientObject->AddComponent<SpaWoman>();
        // The leg test reads the weight of layer 1, so this animator needs a second layer.
        client->animator = MakeAnimator(clientObject, {Trigger("like")}, 2);
        stage->woman = client;
    }

    // A masseuse with a place and a tool for each kind given, the places one unit apart.
    SpaMasseuse* Masseuse(const std::string& name, const std::vector<Kind>& kinds) {
        SceneObject* object = MakeObject(name, env);
        auto* masseuse = object->AddComponent<SpaMasseuse>();
        masseuse->mover = object->AddComponent<SimplePathMover>();
        // At 40 units a second the single unit between neighbouring places takes 0.025 s, so half
        // a second of frames covers the walks in these tests.
        masseuse->mover->moveSpeed = 40.0f;
        std::vector<Param> bools{Bool("walk")};
        for (Kind kind : kinds) {
            MassageData entry;
            entry.type = kind;
            // The kind's number gives both names and places: Normal is 0, with the bool "massage0"
            // and its place at x = 1; Legs is 1, with "massage1" at x = 2.
            entry.animatorStr = "massage" + std::to_string(static_cast<int>(kind));
            entry.loc = MakeObject(name + " Place", env)->transform();
            entry.loc->SetPosition({static_cast<float>(kind) + 1.0f, 0, 0});
            entry.handheld = MakeObject(name + " Tool", object);
            entry.handheld->SetActive(false);
            masseuse->massages.push_back(entry);
            bools.push_back(Bool(entry.animatorStr));
        }
        // Made after the loop because the animator needs one bool for each kind given, besides
        // "walk".
        masseuse->animator = MakeAnimator(object, bools);
        return masseuse;
    }

    SceneObject* env = nullptr;
    SpaWomanStage* stage = nullptr;
    SpaWoman* client = nullptr;
};

TEST_F(SpaStageTest, TheMassageKindNeverRepeatsAndLastsItsDrawnTime) {
    // Equal ends turn the random range into a fixed time.
    stage->massageActionTimeRange = {0.5f, 0.5f};
    SetRoomSpeed(2.0);
    env->SetActive(true);
    std::vector<std::pair<Kind, double>> changes;
    Kind last = stage->CurrentMassageType;
    for (double t = 0; t < 20.0; t += kFrame) {
        Step();
        if (stage->CurrentMassageType != last) {
            changes.emplace_back(stage->CurrentMassageType, Engine::Time::time());
            last = stage->CurrentMassageType;
        }
    }
    // A kind lasts 0.5 s of stage time, 0.25 s at speed 2, plus the frame that draws the next.
    ASSERT_GE(changes.size(), 60u);
    for (std::size_t i = 1; i < changes.size(); ++i) {
        EXPECT_NE(changes[i].first, changes[i - 1].first);
        // Only a differing kind is recorded as a change, so a kind drawn twice in a row would show
        // up here, as a gap of about twice the length.
        EXPECT_NEAR(changes[i].second - changes[i - 1].second, 0.25 + kFrame, 0.02);
    }
}

TEST_F(SpaStageTest, MasseusesWalkToTheNewKindsPlaceAndOneWithoutItKeepsHerPose) {
    SpaMasseuse* both = Masseuse("Both", {Kind::Normal, Kind::Legs});
    SpaMasseuse* normalOnly = Masseuse("Normal Only", {Kind::Normal});
    // Long enough that the stage draws no other kind during the test, so the kind changes only
    // where the test sets it.
    stage->massageActionTimeRange = {100.0f, 100.0f};
    env->SetActive(true);
    RunSeconds(0.5);
    for (SpaMasseuse* m : {both, normalOnly}) {
        EXPECT_TRUE(m->animator->GetBool("massage0"));
        EXPECT_FALSE(m->animator->GetBool("walk"));
        EXPECT_TRUE(m->massages.front().handheld->activeSelf());
        EXPECT_NEAR(MoverPosition(m->mover.Get()).x, 1.0f, 1e-3f);
    }
    stage->CurrentMassageType = Kind::Legs;
    // Makes the masseuses act on the kind just set. The walk begins inside this call, which is why
    // "walk" is checked before another frame runs.
    stage->BeginByState();
    EXPECT_TRUE(both->animator->GetBool("walk"));
    RunSeconds(0.5);
    EXPECT_TRUE(both->animator->GetBool("massage1"));
    EXPECT_FALSE(both->animator->GetBool("massage0"));
    EXPECT_TRUE(both->massages[1].handheld->activeSelf());
    EXPECT_FALSE(both->massages[0].handheld->activeSelf());
    EXPECT_NEAR(MoverPosition(both->mover.Get()).x, 2.0f, 1e-3f);
    // No entry for the leg massage: the same bools and place, her tool put away.
    EXPECT_TRUE(normalOnly->animator->GetBool("massage0"));
    EXPECT_NEAR(MoverPosition(normalOnly->mover.Get()).x, 1.0f, 1e-3f);
    EXPECT_FALSE(normalOnly->massages.front().handheld->activeSelf());
}

TEST_F(SpaStageTest, TheLegGoesUpOverAQuarterSecondAndAChangeMidwayReplacesTheTween) {
    env->SetActive(true);
    client->SetLegUp(true);
    RunSeconds(0.1);
    const float partway = client->animator->GetLayerWeight(1);
    EXPECT_GT(partway, 0.0f);
    EXPECT_LT(partway, 1.0f);
    client->SetLegUp(false);
    // The tweens are found under the client's animator as their id. One left means the second call
    // ended the first tween; two would pull the weight in opposite directions.
    EXPECT_EQ(Engine::Tween::Tweens::TweensById(Engine::Tween::TweenId(client->animator.Get())).size(), 1u);
    RunSeconds(0.05);
    EXPECT_LT(client->animator->GetLayerWeight(1), partway) << "on its way down from where it was";
    // Together with the 0.05 s before, this makes 0.3 s, more than the quarter second a full
    // change takes.
    RunSeconds(0.25);
    EXPECT_FLOAT_EQ(client->animator->GetLayerWeight(1), 0.0f);
    client->SetLegUp(true);
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(client->animator->GetLayerWeight(1), 1.0f);
}

TEST_F(SpaStageTest, SheLikesItAboutTwiceAsOftenAtTwiceTheSpeed) {
    // The likes are drawn at random: about one unseeded run in fifty counted a ratio under 1.5.
    Engine::Random::InitState(11);
    stage->massageActionTimeRange = {1000.0f, 1000.0f};
    auto likes = [&](double speed) {
        SetRoomSpeed(speed);
        int count = 0;
        for (int frame = 0; frame < 20000; ++frame) {
            // A frame of 0.1 s gives a chance of 0.05 x 0.1 = 0.005 at normal speed and 0.01 at
            // double speed, over 20000 frames.
            Step(0.1);
            if (client->animator->GetBool("like")) {
                ++count;
                // Reset by hand, so one like is counted once and not again in the following
                // frames.
                client->animator->ResetTrigger("like");
            }
        }
        return count;
    };
    env->SetActive(true);
    const int normal = likes(1.0);
    const int doubled = likes(2.0);
    // 2000 s at 0.05 per second of stage time: 100 and 200 expected.
    EXPECT_GT(normal, 60);
    EXPECT_LT(normal, 140);
    EXPECT_GT(static_cast<double>(doubled) / normal, 1.5);
    EXPECT_LT(static_cast<double>(doubled) / normal, 2.7);
}

class YogaTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        body = MakeObject("Yoga Woman");
        body->SetActive(false);
        yoga = body->AddComponent<YogaWoman>();
        yoga->animator = MakeAnimator(body, {{"yogaPose", AnimatorControllerParameterType::Int}});
        yoga->emoji = MakeSpawner("Yoga Bubble", body, "Default", 0.2f);
        // Equal ends fix the hold at one second of her own time.
        yoga->poseChangeTime = {1.0f, 1.0f};
        SceneObject* head = MakeObject("Head", body);
        // The height of 3 is what the mirroring test expects of the hair, which hangs on this
        // head.
        head->transform()->SetLocalPosition({0, 3, 0});
        hair = MakeObjectWith<PlayerHair>("Hair", head);
    }
    int Pose() const { return yoga->animator->GetInteger("yogaPose"); }

    SceneObject* body = nullptr;
    YogaWoman* yoga = nullptr;
    PlayerHair* hair = nullptr;
};

TEST_F(YogaTest, EachPoseComesAfterAFullHoldOfIdleOnlyOneHoldAtATime) {
    // The hold of 1 s lasts 0.5 s at this scale, so the pose is still idle at 0.45 s and has come
    // by 0.55 s. Zero is idle, 1 to 4 are poses.
    yoga->timeScale = 2.0f;
    body->SetActive(true);
    EXPECT_EQ(Pose(), 0);
    RunSeconds(0.45);
    EXPECT_EQ(Pose(), 0);
    RunSeconds(0.1);
    EXPECT_GE(Pose(), 1);
    EXPECT_LE(Pose(), 4);
    // Two exits 0.3 s apart: the pose comes 0.5 s after the second, not after the first.
    yoga->OnAnimatorStateExit(yoga->animator.Get(), StateNamed("idle"), 0);
    EXPECT_EQ(Pose(), 0);
    RunSeconds(0.3);
    yoga->OnAnimatorStateExit(yoga->animator.Get(), StateNamed("idle"), 0);
    // Now 0.7 s after the first exit but only 0.4 s after the second. The 0.15 s that follow bring
    // the second hold to 0.55 s, past its end.
    RunSeconds(0.4);
    EXPECT_EQ(Pose(), 0) << "the first hold was replaced";
    RunSeconds(0.15);
    EXPECT_GE(Pose(), 1);
    // One bubble for each of the two poses reached; the replaced hold made none.
    EXPECT_EQ(BubblesOf("Yoga Bubble").size(), 2u);
}

TEST_F(YogaTest, OnlyLeavingAPoseMirrorsHerAndTheHairKeepsItsOrientation) {
    body->SetActive(true);
    int flips = 0;
    float lastX = body->transform()->localScale().x;
    for (int i = 0; i < 40; ++i) {
        // Each round leaves idle first, which must not touch the scale, and then a pose, which may
        // mirror her.
        yoga->OnAnimatorStateExit(yoga->animator.Get(), StateNamed("idle"), 0);
        EXPECT_EQ(body->transform()->localScale().x, lastX) << "never after idle";
        yoga->OnAnimatorStateExit(yoga->animator.Get(), StateNamed("pose2"), 0);
        const float x = body->transform()->localScale().x;
        flips += x != lastX ? 1 : 0;
        lastX = x;
        // A mirrored body has a negative x scale, so the hair has to turn its own sign to stay
        // positive overall: -1 x -1 = 1. It does so while remaining a child of the head, at the
        // same height.
        EXPECT_GT(hair->transform()->lossyScale().x, 0.0f);
        EXPECT_EQ(hair->transform()->parent()->sceneObject()->name(), "Head");
        EXPECT_NEAR(hair->transform()->position().y, 3.0f, 1e-4f);
    }
    // Whether she turns is left to chance. The bounds lie evenly around 20 of 40 and rule out both
    // hardly ever and nearly every time.
    EXPECT_GT(flips, 8);
    EXPECT_LT(flips, 32);
}

}  // namespace
