/*
 * Runs the cycle of a red carpet stage: a countdown, a fan walking in, the signing, a happy moment
 * with fireworks, and the fan walking off while the next countdown runs. The tests read the cycle
 * from CurrentFan, the two time-left fields and the animators, and find out from the sign prop's
 * parent who holds it. Waiting times are drawn from ranges, so tests either force the draws or
 * give a range two equal ends. Fans are pooled, which lets one still be leaving when the next
 * appears.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pool/Pool.h"
#include "platform/render/ParticleSystem.h"
#include "stages/woman/RedCarpetStage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::Vector3;

// Fans walk in from x = 10 to the star at x = 1 and off to x = -10; the star at the origin holds
// a "Hand" where the sign props go, as does every fan.
class RedCarpetStageTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        MakeAspectRoom();
        env = MakeObject("Red Carpet", Room()->sceneObject());
        env->SetActive(false);
        stage = env->AddComponent<RedCarpetStage>();
        // The speed is bound to the stage by the property name, and UpdateSpeed then passes on the
        // current value. A copied stage needs its own binding, as the interval test shows.
        Listener()->onSpeedChanged.Bind(Engine::Ref<Engine::Object>(stage), "TimeScale");
        Listener()->UpdateSpeed(true);
        Engine::SceneObject* starObject = MakeObject("Star", env);
        star = starObject->AddComponent<RedCarpetMain>();
        star->animator = MakeAnimator(starObject, {Bool("sign")});
        // The prop finds its holder by this name, so it has to match parentName below, on the star
        // and on both fan templates.
        MakeObject("Hand", starObject);
        star->autoSpawner = starObject->AddComponent<EmojiAutoSpawner>();
        star->autoSpawner->emoji = MakeSpawner("Star Bubble", starObject, "Talk");
        stage->main = star;
        stage->fanInPath = MakePath("Fan In", {{10, 0, 0}, {1, 0, 0}}, env);
        stage->fanOutPath = MakePath("Fan Out", {{1, 0, 0}, {-10, 0, 0}}, env);
        for (bool female : {false, true}) {
            Engine::SceneObject* object = MakeTemplate(female ? "Fan Woman" : "Fan Man");
            auto* fan = object->AddComponent<RedCarpetFan>();
            fan->isFemale = female;
            fan->mover = object->AddComponent<SimplePathMover>();
            // The way in is 9 units and takes 1 s; the way off is 11 units and takes about 1.2 s.
            fan->mover->moveSpeed = 9.0f;  // a second to walk in
            fan->animator = MakeAnimator(object, {Trigger("walk"), Trigger("signWait"), Trigger("signHappy")});
            MakeObject("Hand", object);
            stage->fanPrefabs.emplace_back(fan);
            (female ? stage->fanAnimFemale : stage->fanAnimMale) = fan->animator->runtimeAnimatorController();
        }
        Engine::SceneObject* sign = MakeObject("Autograph Book", env);
        prop = sign->AddComponent<AttachingObject>();
        prop->parentName = "Hand";
        prop->localPos = {0, 0.5f, 0};
        stage->signObjects.emplace_back(prop);
        for (int i = 0; i < 2; ++i) {
            auto* fx = MakeObject("Firework " + std::to_string(i), env)->AddComponent<Engine::Render::ParticleSystem>();
            fx->playOnAwake = false;
            // Particles outlive any test here, so a count taken some frames after the burst still
            // shows how many were fired.
            fx->startLifetime = 100.0f;
            stage->fireworkFXs.emplace_back(fx);
        }
    }

    void Open() {
        env->SetActive(true);
        Step();
    }

    Engine::SceneObject* env = nullptr;
    RedCarpetStage* stage = nullptr;
    RedCarpetMain* star = nullptr;
    AttachingObject* prop = nullptr;
};

TEST_F(RedCarpetStageTest, TheFirstFanComesAfterTheIntervalAtTheStageScale) {
    struct Case {
        double speed;
        float unit;
        double expected;
    };
    // The range runs from 3 to 5 s of stage time. A unit of 1 draws 5, which at double speed
    // passes in 2.5 s.
    for (const Case& c : {Case{1.0, 0.0f, 3.0}, Case{1.0, 1.0f, 5.0}, Case{2.0, 0.0f, 1.5}, Case{2.0, 1.0f, 2.5}}) {
        SCOPED_TRACE(testing::Message() << c.speed << " " << c.unit);
        SetRoomSpeed(c.speed);
        // Forced before the copy becomes active, because the first interval is drawn as the stage
        // starts.
        ForceDraws({c.unit});
        Engine::SceneObject* copy = Engine::Object::Instantiate(*env, Room()->transform());
        copy->SetActive(true);
        auto* created = copy->GetComponent<RedCarpetStage>();
        Listener()->onSpeedChanged.Bind(Engine::Ref<Engine::Object>(created), "TimeScale");
        Listener()->UpdateSpeed(true);
        // The field holds stage time, not real time, so the expected wait is multiplied by the
        // speed: 1.5 s at speed 2 is 3 on the countdown.
        EXPECT_FLOAT_EQ(created->NextFanTimeLeft, static_cast<float>(c.expected * c.speed));
        EXPECT_FALSE(created->CurrentFan);
        EXPECT_FALSE(created->signObjects[0]->sceneObject()->activeSelf()) << "the props wait hidden";
        double waited = 0.0;
        while (!created->CurrentFan && waited < 10.0) {
            Step();
            waited += kFrame;
        }
        EXPECT_NEAR(waited, c.expected, 2.5 * kFrame);
        // Removed at once so that no earlier stage takes draws or time in the next case.
        Engine::Object::DestroyImmediate(copy);
    }
}

TEST_F(RedCarpetStageTest, AFanIsSignedForBecomesHappyWithFireworksAndLeavesWhileTheNextIsDrawn) {
    stage->fanIntervalRange = {0.5f, 0.5f};
    stage->signTimeRange = {1.0f, 1.0f};
    stage->happyTimeRange = {0.5f, 0.5f};
    Open();
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(stage->CurrentFan); }, 1.0));
    RedCarpetFan* fan = stage->CurrentFan.Get();
    EXPECT_TRUE(prop->transform()->parent()->IsChildOf(fan->transform())) << "she carries the props in";
    EXPECT_TRUE(fan->animator->GetBool("walk"));
    // Walking in: no countdown runs.
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(stage->SignTimeLeft, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return star->animator->GetBool("sign"); }, 1.0));
    EXPECT_FALSE(star->autoSpawner->enabled());
    EXPECT_TRUE(prop->transform()->IsChildOf(star->transform()));
    EXPECT_TRUE(fan->animator->GetBool("signWait"));
    for (const auto& fx : stage->fireworkFXs) EXPECT_EQ(fx->particleCount(), 0);
    ASSERT_TRUE(RunUntil([&] { return !star->animator->GetBool("sign"); }, 1.2));
    EXPECT_TRUE(star->autoSpawner->enabled());
    EXPECT_TRUE(prop->transform()->IsChildOf(fan->transform()));
    EXPECT_TRUE(fan->animator->GetBool("signHappy"));
    for (const auto& fx : stage->fireworkFXs) {
        EXPECT_GE(fx->particleCount(), 20);
        EXPECT_LE(fx->particleCount(), 30);
    }
    ASSERT_TRUE(RunUntil([&] { return !stage->CurrentFan; }, 0.7));
    EXPECT_FALSE(prop->sceneObject()->activeSelf());
    EXPECT_TRUE(fan->mover->isMoving()) << "she walks off after the cycle moved on";
    // The next interval is set as CurrentFan is cleared. It lasts 0.5 s and the walk off about 1.2
    // s, so the new fan appears while the old one is still spawned.
    EXPECT_FLOAT_EQ(stage->NextFanTimeLeft, 0.5f);
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(stage->CurrentFan); }, 0.7));
    EXPECT_TRUE(Engine::Pool::IsSpawned(fan->sceneObject())) << "the last fan is still on her way off";
    ASSERT_TRUE(RunUntil([&] { return !Engine::Pool::IsSpawned(fan->sceneObject()); }, 2.0));
}

TEST_F(RedCarpetStageTest, TwoFansOfEachKindAreMadeAsTheStageOpensAndNoneWhileItPlays) {
    stage->fanIntervalRange = {0.3f, 0.3f};
    stage->signTimeRange = {0.3f, 0.3f};
    stage->happyTimeRange = {0.2f, 0.2f};
    // Counts inactive fans too, so pooled copies and the two templates are included and any newly
    // made fan would raise the number.
    const auto fans = [] { return Engine::Object::FindObjectsOfType<RedCarpetFan>(true).size(); };
    const std::size_t templates = fans();
    Open();
    EXPECT_EQ(fans(), templates + 4);
    for (RedCarpetFan* fan : Engine::Object::FindObjectsOfType<RedCarpetFan>(true))
        EXPECT_FALSE(Engine::Pool::IsSpawned(fan->sceneObject())) << "each is handed back at once";
    EXPECT_FALSE(prop->sceneObject()->activeSelf()) << "the props wait hidden";
    EXPECT_FALSE(stage->CurrentFan);

    // A fan walks off for over a second while the next one comes: two are often out at once.
    int overlaps = 0;
    // One cycle is 0.3 + 1 + 0.3 + 0.2 = 1.8 s, and a fan is out for about 2.7 s. The second
    // therefore overlaps the first, but the third comes at 3.6 s, when the first is gone. Two
    // copies of a kind suffice even if the same kind is drawn twice running.
    for (double t = 0.0; t < 40.0; t += kFrame) {
        Step();
        int out = 0;
        for (RedCarpetFan* fan : Engine::Object::FindObjectsOfType<RedCarpetFan>(true))
            if (Engine::Pool::IsSpawned(fan->sceneObject())) ++out;
        if (out == 2) ++overlaps;
        ASSERT_LE(out, 2);
    }
    EXPECT_GT(overlaps, 0);
    EXPECT_EQ(fans(), templates + 4);
}

TEST_F(RedCarpetStageTest, EachFireworkDrawsItsOwnCountWithBothEndsIncluded) {
    Open();
    struct Case {
        float first;
        float second;
        int a;
        int b;
    };
    // The mirrored pairs show one draw per firework, in list order: a shared draw would give both
    // the same count. A unit of 0.5 lands on 25.
    for (const Case& c : {Case{0.0f, 1.0f, 20, 30}, Case{1.0f, 0.0f, 30, 20}, Case{0.5f, 0.5f, 25, 25}}) {
        // Earlier particles are still alive because of their long lifetime and would add to the
        // new count.
        for (const auto& fx : stage->fireworkFXs) fx->Clear();
        ForceDraws({c.first, c.second});
        stage->ShootFireworks();
        EXPECT_EQ(stage->fireworkFXs[0]->particleCount(), c.a);
        EXPECT_EQ(stage->fireworkFXs[1]->particleCount(), c.b);
    }
}

TEST_F(RedCarpetStageTest, AHideDuringTheSigningResumesTheRemainderAndOneDuringTheWalkInWaitsForHer) {
    stage->fanIntervalRange = {0.3f, 0.3f};
    stage->signTimeRange = {2.0f, 2.0f};
    Open();
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(stage->CurrentFan); }, 1.0));
    // Hidden and shown while she walks in: nothing waits until she arrives.
    HideRoom();
    Step();
    ShowRoom();
    // She has been walking for well under her 1 s, so a countdown above zero here would mean that
    // the show had started the signing early.
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(stage->SignTimeLeft, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return stage->SignTimeLeft > 0.0f; }, 1.5));
    RunSeconds(0.8);
    const float left = stage->SignTimeLeft;
    // About 1.2 s of the 2 s should remain, enough to tell a resumed countdown from a restarted or
    // finished one.
    ASSERT_GT(left, 1.0f);
    HideRoom();
    // Hidden for longer than the remainder, so a countdown that kept running while hidden would
    // have ended by now.
    RunSeconds(3.0);
    ShowRoom();
    EXPECT_FLOAT_EQ(stage->SignTimeLeft, left);
    EXPECT_TRUE(star->animator->GetBool("sign"));
    // The two waits enclose the end: still signing 0.1 s before the remainder is up, finished 0.1
    // s after it.
    RunSeconds(left - 0.1f);
    EXPECT_TRUE(star->animator->GetBool("sign")) << "only the remainder is waited";
    RunSeconds(0.2);
    EXPECT_FALSE(star->animator->GetBool("sign"));
}

}  // namespace
