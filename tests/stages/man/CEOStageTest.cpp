#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "stages/man/CEOStage.h"
#include "tests/stages/CEOQueueHarness.h"

namespace {

// The CEO at the origin; visitors come along +x from x = 10 to the waiting spot at x = 5, then to
// the right place (2, 0, -2) or the left place (2, 0, 2), and leave along z = -1 to x = 12.
class CEOStageTest : public TestSupport::CEOQueueHarness<CEOStageController, CEOEmployeeController, CEOEmployee> {
protected:
    void SetUp() override {
        CEOQueueHarness::SetUp();
        MakeAspectRoom();
        env = MakeObject("CEO Office", Room()->sceneObject());
        env->SetActive(false);
        stage = env->AddComponent<CEOStageController>();
        BindTimeScale(stage);
        stage->talkTime = {3.0f, 3.0f};
        Engine::SceneObject* ceoObject = MakeObject("CEO", env);
        ceo = ceoObject->AddComponent<CEOMan>();
        ceo->animator = MakeAnimator(ceoObject, {Float("talkBlend"), Bool("talk")});
        ceo->emoji = MakeSpawner("CEO Bubble", ceoObject, "CEOTALK", 0.5f);
        stage->man = ceo;
        queue = MakeObjectWith<CEOEmployeeController>("Queue", env);
        queue->speed = 10.0f;
        queue->queuePath = MakePath("Queue Path", {{10, 0, 0}, {5, 0, 0}}, env);
        queue->mainPath.push_back({Engine::Ref<SimplePath>(MakePath("Right", {{5, 0, 0}, {2, 0, -2}}, env)), true});
        queue->mainPath.push_back({Engine::Ref<SimplePath>(MakePath("Left", {{5, 0, 0}, {2, 0, 2}}, env)), false});
        queue->outPath = MakePath("Out", {{5, 0, -1}, {12, 0, -1}}, env);
        for (const char* name : {"V1", "V2", "V3"}) queue->employeePrefabs.emplace_back(Visitor(name));
        stage->employeeController = queue;
    }

    CEOEmployee* Visitor(const std::string& name) {
        Engine::SceneObject* object = MakeTemplate(name);
        auto* visitor = object->AddComponent<CEOEmployee>();
        visitor->mover = object->AddComponent<SimplePathMover>();
        visitor->animator = MakeAnimator(object, {Float("moveBlend"), Float("movetypeBlend"), Bool("talk")});
        visitor->suitcase = MakeObject("Suitcase", object);
        visitor->suitcaseGround = MakeObject("Suitcase Down", object);
        visitor->ipad = MakeObject("Tablet", object);
        visitor->ipadMove = MakeObject("Tablet Move", object)->transform();
        visitor->ipadIdle = MakeObject("Tablet Idle", object)->transform();
        auto* bubble = MakeObjectWith<EmojiSpawner>("Visitor Bubble", object);
        bubble->category.name = "CEOTALK";
        bubble->lifespan = 0.5f;
        visitor->emoji = bubble;
        return visitor;
    }

    // The templates of the visitors in the order they are sent, over `seconds` (each send moves
    // the template index on by one; one visitor at a time walks the queue path).
    std::vector<std::string> Arrivals(double seconds, int* mostInside = nullptr) {
        std::vector<std::string> order;
        int last = 0;
        for (int sent = 0; sent < queue->currentPrefabIndex; ++sent) order.push_back("V" + std::to_string(sent + 1));
        last = queue->currentPrefabIndex;
        for (double t = 0.0; t < seconds; t += kFrame) {
            Step();
            if (mostInside) *mostInside = std::max(*mostInside, queue->goInNum);
            while (last != queue->currentPrefabIndex) {
                order.push_back("V" + std::to_string(last + 1));
                last = (last + 1) % 3;
            }
        }
        return order;
    }

    CEOMan* ceo = nullptr;
};

// Four requests at set-up: three visitors, one after another along the queue path; two go to
// the places and the third waits at the end of the queue path.
TEST_F(CEOStageTest, ThreeVisitorsAppearAtStartOneAfterAnother) {
    stage->talkTime = {100.0f, 100.0f};
    env->SetActive(true);
    Step();
    EXPECT_EQ(Present(), 1);
    EXPECT_EQ(queue->spawnLeft, 2);
    ExpectTheNextTwoVisitorsArrive();
}

// Over many visits: never more than two inside, templates in turn, each departure one arrival.
TEST_F(CEOStageTest, AtMostTwoInsideAndTemplatesInTurn) {
    stage->talkTime = {1.0f, 1.0f};
    env->SetActive(true);
    int mostInside = 0;
    const auto order = Arrivals(30.0, &mostInside);
    EXPECT_LE(mostInside, 2);
    ASSERT_GE(order.size(), 6u);
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], "V" + std::to_string(i % 3 + 1)) << i;
    EXPECT_LE(Present(), 3);
}

// Turns of 1.25 s shrink to 0.625 s at stage time scale 2; a right-side visitor makes the CEO's
// "talkBlend" 0, a left-side one 1.
TEST_F(CEOStageTest, TurnsAtScaleTwoAndTalkBlendBySide) {
    SetRoomSpeed(2.0);
    stage->talkTime = {4.0f, 4.0f};
    env->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return BubblesOf("CEO Bubble").size() >= 2; }, 10.0, 0.005));
    const auto ceoSays = BubblesOf("CEO Bubble");
    EXPECT_NEAR(ceoSays[1].time - ceoSays[0].time, 1.25f, 0.03f);
    EXPECT_FLOAT_EQ(ceo->animator->GetFloat("talkBlend"), 0.0f);
    EXPECT_TRUE(stage->right);
    // The second conversation is with the visitor at the left place.
    ASSERT_TRUE(RunUntil([&] { return !stage->right && stage->employee && stage->employee->animator->GetBool("talk"); }, 10.0));
    ClearBubbles();
    ASSERT_TRUE(RunUntil([&] { return !BubblesOf("CEO Bubble").empty(); }, 2.0, 0.005));
    EXPECT_FLOAT_EQ(ceo->animator->GetFloat("talkBlend"), 1.0f);
}

// Hidden mid-conversation: the animators keep "talk", so the turns restart on show with the same
// visitor and side, and the conversation still ends with a new timer draw.
TEST_F(CEOStageTest, HideMidConversationAndTheTurnsResume) {
    CEOEmployee* talking = nullptr;
    ASSERT_NO_FATAL_FAILURE(HideMidConversation(talking));
    ClearBubbles();
    ShowRoom();
    const float shown = Engine::Time::time();
    EXPECT_EQ(stage->employee.Get(), talking);
    EXPECT_TRUE(talking->animator->GetBool("talk"));
    RunSeconds(1.3);
    EXPECT_EQ(BubblesOf("CEO Bubble").size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return !queue->isTalking; }, 4.0));
    EXPECT_NEAR(Engine::Time::time() - shown, 3.0f, 0.1f);
    EXPECT_FALSE(talking->animator->GetBool("talk"));
    // The next conversation starts when the next visitor reaches his place.
    ASSERT_TRUE(RunUntil([&] { return queue->isTalking; }, 6.0));
    EXPECT_NE(stage->employee.Get(), talking);
}

}  // namespace

namespace {

// Replaced mid-conversation with visitors walking: no routine, walk or callback of the old stage
// reaches anything afterwards.
TEST_F(CEOStageTest, AnEnvironmentReplacedMidActionLeavesNothingRunning) {
    ExpectNothingRunsOnAfterTheEnvironmentIsReplaced();
}

}  // namespace
