#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "stages/woman/WomanCEOStage.h"
#include "tests/stages/CEOQueueHarness.h"

namespace {

using Engine::Vector3;

// The CEO at the origin; visitors come along +x from x = 10 to the waiting spot at x = 5, then in
// to the right place (2, 0, -2) or the left place (2, 0, 2); each place's way out goes back to
// x = 4, and the shared exit runs along z = -4 to x = 12.
class WomanCEOStageTest
    : public TestSupport::CEOQueueHarness<WomanCEOStageController, WomanCEOEmployeeController, WomanCEOEmployee> {
protected:
    void SetUp() override {
        CEOQueueHarness::SetUp();
        MakeAspectRoom();
        env = MakeObject("Woman CEO Office", Room()->sceneObject());
        env->SetActive(false);
        stage = env->AddComponent<WomanCEOStageController>();
        BindTimeScale(stage);
        stage->talkTime = {3.0f, 3.0f};
        Engine::SceneObject* ceoObject = MakeObject("CEO", env);
        ceo = ceoObject->AddComponent<WomanCEOMainCharacter>();
        ceo->animator = MakeAnimator(ceoObject, {Float("talkBlend"), Bool("talk")});
        stage->woman = ceo;
        queue = MakeObjectWith<WomanCEOEmployeeController>("Queue", env);
        queue->queuePath = MakePath("Queue Path", {{10, 0, 0}, {5, 0, 0}}, env);
        queue->mainPath.push_back({Engine::Ref<SimplePath>(MakePath("Right In", {{5, 0, 0}, {2, 0, -2}}, env)),
                                   Engine::Ref<SimplePath>(MakePath("Right Out", {{2, 0, -2}, {4, 0, -3}}, env)), true});
        queue->mainPath.push_back({Engine::Ref<SimplePath>(MakePath("Left In", {{5, 0, 0}, {2, 0, 2}}, env)),
                                   Engine::Ref<SimplePath>(MakePath("Left Out", {{2, 0, 2}, {4, 0, 3}}, env)), false});
        queue->outPath = MakePath("Out", {{4, 0, -4}, {12, 0, -4}}, env);
        for (const char* name : {"V1", "V2", "V3"}) queue->employeePrefabs.emplace_back(Visitor(name));
        stage->employeeController = queue;
    }

    WomanCEOEmployee* Visitor(const std::string& name) {
        Engine::SceneObject* object = MakeTemplate(name);
        auto* visitor = object->AddComponent<WomanCEOEmployee>();
        visitor->mover = object->AddComponent<SimplePathMover>();
        visitor->mover->moveSpeed = 10.0f;
        visitor->animator = MakeAnimator(object, {Float("moveBlend"), Float("movetypeBlend"), Bool("talk")});
        visitor->suitcaseGroup.suitcase = MakeObject("Suitcase", object);
        visitor->suitcaseGroup.suitcaseGround = MakeObject("Suitcase Down", object);
        visitor->ipadGroup.ipad = MakeObject("Tablet", object);
        visitor->ipadGroup.ipadMove = MakeObject("Tablet Move", object)->transform();
        visitor->ipadGroup.ipadMove->SetLocalPosition({0.5f, 1.0f, 0.0f});
        visitor->ipadGroup.ipadIdle = MakeObject("Tablet Idle", object)->transform();
        visitor->ipadGroup.ipadIdle->SetLocalPosition({0.2f, 0.6f, 0.0f});
        auto* bubble = MakeObjectWith<EmojiSpawner>("Visitor Bubble", object);
        bubble->category.name = "CEOTALK";
        bubble->lifespan = 0.5f;
        auto* loop = object->AddComponent<EmojiAutoSpawner>();
        loop->emoji = bubble;
        loop->spawnInterval = {0.5f, 0.5f};
        loop->playOnEnable = false;
        visitor->autoSpawner = loop;
        return visitor;
    }

    static float BubbleScaleX(WomanCEOEmployee* visitor) {
        return visitor->autoSpawner->emoji->transform()->localScale().x;
    }
    static bool Near(const Vector3& a, const Vector3& b) { return (a - b).magnitude() < 1e-3f; }

    WomanCEOMainCharacter* ceo = nullptr;
};

// Four requests at set-up: three visitors, one after another along the queue path; two go to
// the places and the third waits at the end of the queue path.
TEST_F(WomanCEOStageTest, ThreeVisitorsAppearAtStartOneAfterAnother) {
    stage->talkTime = {100.0f, 100.0f};
    env->SetActive(true);
    Step();
    EXPECT_EQ(Present(), 1);
    ASSERT_NO_FATAL_FAILURE(ExpectTheNextTwoVisitorsArrive());
    for (const auto& place : queue->pathStates) EXPECT_FALSE(place->empty);
}

// The right-side visitor's bubbles are mirrored while she is at the desk and back to normal in
// the pool; pooled again and sent right again, she is mirrored once, not twice (back to normal).
TEST_F(WomanCEOStageTest, RightSideBubblesMirroredAtTheDeskAndRestoredInThePool) {
    stage->talkTime = {1.0f, 1.0f};
    env->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return queue->isTalking; }, 5.0));
    WomanCEOEmployee* first = queue->talkingEmployee.Get();
    ASSERT_TRUE(first->Path && first->Path->right);
    EXPECT_LT(BubbleScaleX(first), 0.0f);
    EXPECT_TRUE(stage->right);
    // The left-side visitor is not mirrored.
    ASSERT_TRUE(RunUntil([&] { return queue->talkQueue.size() == 1; }, 2.0));
    EXPECT_GT(BubbleScaleX(queue->talkQueue.front().Get()), 0.0f);
    Engine::Ref<WomanCEOEmployee> firstRef(first);
    ASSERT_TRUE(RunUntil([&] { return !Engine::Pool::IsSpawned(first->sceneObject()); }, 10.0));
    EXPECT_GT(BubbleScaleX(first), 0.0f);
    EXPECT_FALSE(first->Path);
    // Over many visits every visitor at the desk is mirrored exactly by her side, whatever she was.
    int checked = 0;
    for (double t = 0.0; t < 40.0; t += kFrame) {
        Step();
        WomanCEOEmployee* talking = stage->employee.Get();
        if (!talking || !talking->Path) continue;
        EXPECT_EQ(BubbleScaleX(talking) < 0.0f, talking->Path->right) << t;
        EXPECT_FLOAT_EQ(std::fabs(BubbleScaleX(talking)), 1.0f);
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

// The next visitor is sent to the freed place as soon as the leaver is through her place's way
// out, while the leaver still walks the shared exit.
TEST_F(WomanCEOStageTest, TheNextVisitorWalksInWhileTheLeaverIsOnTheWayOut) {
    stage->talkTime = {1.0f, 1.0f};
    env->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return queue->isTalking && queue->waitingEmployee; }, 5.0));
    WomanCEOEmployee* leaver = queue->talkingEmployee.Get();
    WomanCEOEmployee* next = queue->waitingEmployee.Get();
    const auto place = leaver->Path;
    ASSERT_TRUE(RunUntil([&] { return next->Path != nullptr; }, 5.0));
    EXPECT_EQ(next->Path, place) << "she takes the leaver's place";
    // The leaver is at the end of her place's way out, the shared exit still ahead of her.
    EXPECT_TRUE(Near(leaver->transform()->position(), {4, 0, -3}));
    EXPECT_TRUE(leaver->mover->isMoving());
    EXPECT_TRUE(Engine::Pool::IsSpawned(leaver->sceneObject()));
    RunFrames(3);
    EXPECT_TRUE(next->mover->isMoving());
    ASSERT_TRUE(RunUntil([&] { return !Engine::Pool::IsSpawned(leaver->sceneObject()); }, 5.0));
    EXPECT_TRUE(Near(leaver->transform()->position(), {12, 0, -4}));
    // The leaver's departure asked for a visitor of her own.
    EXPECT_LE(queue->goInNum, 2);
}

// At stage time scale 2 the conversation takes half its draw; the 0.25 s tweens of the CEO's
// "talkBlend" and the visitor's "moveBlend" do not shrink. Right side: "talkBlend" 1 -> 0; left
// side: 0 -> 1.
TEST_F(WomanCEOStageTest, ConversationScaledTweensNotAndTalkBlendBySide) {
    SetRoomSpeed(2.0);
    stage->talkTime = {4.0f, 4.0f};
    env->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return queue->isTalking; }, 5.0, 0.005));
    const float began = Engine::Time::time();
    EXPECT_TRUE(stage->right);
    EXPECT_NEAR(ceo->animator->GetFloat("talkBlend"), 1.0f, 0.05f);
    RunSeconds(0.125, 0.005);
    EXPECT_NEAR(ceo->animator->GetFloat("talkBlend"), 0.5f, 0.05f);
    RunSeconds(0.15, 0.005);
    EXPECT_FLOAT_EQ(ceo->animator->GetFloat("talkBlend"), 0.0f);
    EXPECT_TRUE(ceo->animator->GetBool("talk"));
    WomanCEOEmployee* leaver = queue->talkingEmployee.Get();
    // The next conversation follows in the same frame: her "talk" going off marks the end.
    ASSERT_TRUE(RunUntil([&] { return !leaver->animator->GetBool("talk"); }, 5.0, 0.005));
    EXPECT_NEAR(Engine::Time::time() - began, 2.0f, 0.02f);
    // Walking off: "moveBlend" from 0 to 1 over 0.25 s, not 0.125 s.
    RunSeconds(0.125, 0.005);
    EXPECT_NEAR(leaver->animator->GetFloat("moveBlend"), 0.5f, 0.05f);
    // The left-side visitor talked next, at once: her blend is as far from 0 to 1.
    EXPECT_TRUE(queue->isTalking);
    EXPECT_FALSE(stage->right);
    EXPECT_NEAR(ceo->animator->GetFloat("talkBlend"), 0.5f, 0.05f);
    RunSeconds(0.15, 0.005);
    EXPECT_FLOAT_EQ(ceo->animator->GetFloat("talkBlend"), 1.0f);
}

// Props and the bubble loop through a conversation: suitcase carried, set down while talking,
// carried again on leaving; the loop runs only while she talks; the tablet goes to its poses.
TEST_F(WomanCEOStageTest, PropsAndBubbleLoopFollowTheConversation) {
    stage->talkTime = {3.0f, 3.0f};
    // Both cases: the first visitor with the suitcase, the second with the tablet.
    ForceDraws({0.1f});
    env->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return queue->isTalking; }, 5.0));
    WomanCEOEmployee* talking = queue->talkingEmployee.Get();
    ASSERT_EQ(talking->Case, 0);
    WatchBubbles(talking->autoSpawner->emoji.Get(), "First");
    EXPECT_FALSE(talking->suitcaseGroup.suitcase->activeSelf());
    EXPECT_TRUE(talking->suitcaseGroup.suitcaseGround->activeSelf());
    EXPECT_FALSE(talking->ipadGroup.ipad->activeSelf());
    RunSeconds(2.5);
    EXPECT_GE(BubblesOf("First").size(), 2u) << "the loop keeps her talking";
    // The next conversation follows in the same frame: her "talk" going off marks the end.
    ASSERT_TRUE(RunUntil([&] { return !talking->animator->GetBool("talk"); }, 3.0));
    EXPECT_TRUE(talking->suitcaseGroup.suitcase->activeSelf());
    EXPECT_FALSE(talking->suitcaseGroup.suitcaseGround->activeSelf());
    EXPECT_FALSE(talking->animator->GetBool("talk"));
    const std::size_t said = BubblesOf("First").size();
    RunSeconds(2.0);
    EXPECT_EQ(BubblesOf("First").size(), said) << "the loop stopped when she left";
}

// Hidden mid-conversation: on show her loop starts again, the CEO's blend plays again from the
// recorded side, and the conversation ends after a new draw.
TEST_F(WomanCEOStageTest, HideMidConversationAndItResumes) {
    WomanCEOEmployee* talking = nullptr;
    ASSERT_NO_FATAL_FAILURE(HideMidConversation(talking));
    ShowRoom();
    const float shown = Engine::Time::time();
    EXPECT_EQ(stage->employee.Get(), talking);
    EXPECT_FLOAT_EQ(ceo->animator->GetFloat("talkBlend"), 1.0f) << "right side: the tween starts again";
    EXPECT_TRUE(talking->autoSpawner->spawn.IsRunning());
    EXPECT_TRUE(talking->suitcaseGroup.suitcaseGround->activeSelf() || talking->Case == 1);
    ASSERT_TRUE(RunUntil([&] { return !queue->isTalking; }, 4.0));
    EXPECT_NEAR(Engine::Time::time() - shown, 3.0f, 0.1f);
    ASSERT_TRUE(RunUntil([&] { return queue->isTalking; }, 6.0));
    EXPECT_NE(stage->employee.Get(), talking);
}

// Replaced mid-conversation with visitors walking: nothing of the old stage runs on.
TEST_F(WomanCEOStageTest, AnEnvironmentReplacedMidActionLeavesNothingRunning) {
    ExpectNothingRunsOnAfterTheEnvironmentIsReplaced();
}

}  // namespace
