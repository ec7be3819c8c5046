#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "stages/man/OfficeStage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::Vector3;

// Two desk groups A and B of two employees each; every desk walks 1 to the aisle and 4 to the
// boss at 10 per second.
class OfficeStageTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        MakeAspectRoom();
        env = MakeObject("Office", Room()->sceneObject());
        env->SetActive(false);
        stage = env->AddComponent<OfficeStageController>();
        BindTimeScale(stage);
        stage->talkIntervals = {0.5f, 0.5f};
        stage->talkTime = {0.5f, 0.5f};
        Engine::SceneObject* bossObject = MakeObject("Boss", env);
        bossObject->transform()->SetPosition({0, 0, 10});
        boss = bossObject->AddComponent<OfficeMainManController>();
        boss->animator = MakeAnimator(bossObject, {Bool("talk"), Trigger("ideaTrigger"), Float("ideaBlend")});
        boss->emoji = MakeSpawner("Boss Bubble", bossObject, "Talk", 0.3f);
        boss->learningEmoji.name = "Learning";
        boss->ideaInterval = {1000.0f, 1000.0f};
        stage->man = boss;
        for (const char* group : {"A", "B"}) Group(group);
    }

    void Group(const std::string& label) {
        auto* group = MakeObjectWith<OfficeEmployeeController>("Group " + label, env);
        const float x = label == "A" ? -3.0f : 3.0f;
        for (int i = 1; i <= 2; ++i) {
            const std::string name = label + std::to_string(i);
            Engine::SceneObject* object = MakeObject(name, env);
            const float z = static_cast<float>(i);
            object->transform()->SetPosition({x, 0, z});
            auto* employee = object->AddComponent<OfficeEmployee>();
            employee->mover = object->AddComponent<SimplePathMover>();
            employee->mover->moveSpeed = 10.0f;
            employee->animator = MakeAnimator(object, {Bool("move"), Bool("talk"), Float("moveBlend")});
            employee->emoji = MakeSpawner(name + " Bubble", object, "Talk", 0.3f);
            employee->tablet = MakeObject("Tablet", object);
            employee->screen = MakeObject("Screen", object)->transform();
            employee->sidePath = MakePath("Side", {{x, 0, z}, {x * 0.5f, 0, z}}, env);
            employee->mainPath = MakePath("Main", {{x * 0.5f, 0, z}, {0, 0, 9}}, env);
            group->employees.emplace_back(employee);
            employees.push_back(employee);
        }
        stage->employeeControllers.emplace_back(group);
    }

    // The employees in the order they reach the boss, over `seconds`.
    std::vector<std::string> Visitors(double seconds) {
        std::vector<std::string> order;
        std::vector<bool> was(employees.size(), false);
        for (double t = 0.0; t < seconds; t += kFrame) {
            Step();
            for (std::size_t i = 0; i < employees.size(); ++i) {
                if (employees[i]->IsTalking && !was[i]) order.push_back(employees[i]->sceneObject()->name());
                was[i] = employees[i]->IsTalking;
            }
        }
        return order;
    }

    Engine::SceneObject* env = nullptr;
    OfficeStageController* stage = nullptr;
    OfficeMainManController* boss = nullptr;
    std::vector<OfficeEmployee*> employees;
};

TEST_F(OfficeStageTest, GroupsAndTheirEmployeesTakeTurns) {
    env->SetActive(true);
    const auto order = Visitors(18.0);
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 5),
              (std::vector<std::string>{"A1", "B1", "A2", "B2", "A1"}));
    // Each visitor is back at his desk, working, when the next one arrives.
    EXPECT_LT((employees[0]->transform()->position() - Vector3{-3, 0, 1}).magnitude(), 1.0f);
}

// A conversation alternates the two bubbles, the employee first, and each visit ends with the
// boss busy again.
TEST_F(OfficeStageTest, AConversationAlternatesBubblesAndEndsTheBossesFreeTime) {
    stage->talkTime = {1.0f, 1.0f};
    env->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return stage->HasMovedIn; }, 3.0));
    EXPECT_TRUE(boss->isFree);
    ASSERT_TRUE(RunUntil([&] { return stage->HasTalked; }, 3.0));
    EXPECT_FALSE(boss->isFree);
    const auto mine = BubblesOf("A1 Bubble");
    const auto his = BubblesOf("Boss Bubble");
    ASSERT_GE(mine.size(), 2u);
    ASSERT_GE(his.size(), 1u);
    EXPECT_LT(mine[0].time, his[0].time);
    EXPECT_LT(his[0].time, mine[1].time);
    EXPECT_NEAR(his[0].time - mine[0].time, 0.3f, 0.05f);
}

// ideaBlend = round half to even of (scale + r - 1); the bubble is good when that is above 0.
TEST_F(OfficeStageTest, TheIdeaTable) {
    struct Case {
        float scale;
        int r;
        float blend;
    };
    for (const Case& c : {Case{1.0f, 0, 0.0f}, Case{1.0f, 1, 1.0f}, Case{1.5f, 0, 0.0f}, Case{1.5f, 1, 2.0f},
                          Case{2.0f, 0, 1.0f}, Case{2.0f, 1, 2.0f}}) {
        EXPECT_FLOAT_EQ(OfficeMainManController::IdeaBlend(c.scale, c.r), c.blend) << c.scale << " " << c.r;
    }
    // Through the loop at stage time scale 2 (an idea every 0.5 s of stage time): always good.
    boss->ideaInterval = {1.0f, 1.0f};
    stage->talkIntervals = {1000.0f, 1000.0f};
    SetRoomSpeed(2.0);
    env->SetActive(true);
    // Each idea draws its interval, then r: r = 0 every time, the worse of the two outcomes.
    ForceDraws(std::vector<float>(8, 0.0f));
    RunSeconds(1.6);
    const auto ideas = BubblesOf("Boss Bubble");
    ASSERT_GE(ideas.size(), 2u);
    for (const auto& idea : ideas) {
        EXPECT_EQ(idea.category, "Learning");
        EXPECT_TRUE(idea.positive);
    }
    EXPECT_NEAR(ideas[1].time - ideas[0].time, 0.5f, 0.08f);  // plus the frames of the trigger reset
    EXPECT_FLOAT_EQ(boss->animator->GetFloat("ideaBlend"), 1.0f);
    EXPECT_FALSE(boss->animator->GetBool("ideaTrigger"));
}

// After the first visit the boss is no longer free between conversations: no ideas then.
TEST_F(OfficeStageTest, AfterTheFirstVisitIdeasComeOnlyDuringConversations) {
    boss->ideaInterval = {0.2f, 0.2f};
    stage->talkIntervals = {3.0f, 3.0f};
    stage->talkTime = {1.0f, 1.0f};
    env->SetActive(true);
    RunSeconds(1.0);
    EXPECT_FALSE(BubblesOf("Boss Bubble").empty());
    ASSERT_TRUE(RunUntil([&] { return stage->HasTalked; }, 6.0));
    ASSERT_TRUE(RunUntil([&] { return !stage->HasTalked; }, 6.0));
    ClearBubbles();
    RunSeconds(2.0);
    EXPECT_TRUE(BubblesOf("Boss Bubble").empty());
}

// Each half of the wipe lasts 0.5 s / stage time scale: 0.25 s at 2.
TEST_F(OfficeStageTest, ScreenFadesTakeAQuarterSecondAtScaleTwo) {
    auto* screen = MakeObjectWith<OfficeScreen>("Screen", env);
    screen->image = screen->sceneObject()->AddComponent<Engine::UI::Image>();
    screen->sprites = {"icon:chart", "icon:star"};
    screen->screenChangeTime = {0.5f, 0.5f};
    stage->talkIntervals = {1000.0f, 1000.0f};
    SetRoomSpeed(2.0);
    env->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return screen->image->fillAmount() < 1.0f; }, 2.0, 0.005));
    const float outStart = Engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return screen->image->fillAmount() <= 0.0f; }, 2.0, 0.005));
    EXPECT_NEAR(Engine::Time::time() - outStart, 0.25f, 0.02f);
    EXPECT_FALSE(screen->currentSprite.empty());
    ASSERT_TRUE(RunUntil([&] { return screen->image->fillAmount() >= 1.0f; }, 2.0, 0.005));
    EXPECT_NEAR(Engine::Time::time() - outStart, 0.5f, 0.03f);
    EXPECT_EQ(screen->image->sprite(), screen->currentSprite);
}

// Hidden during the walk to the boss, the employee's paused walk resumes; the visit completes.
TEST_F(OfficeStageTest, AHiddenVisitResumesWithoutASecondWalk) {
    env->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return employees[0]->IsWalking && !employees[0]->HasCompletedWalking; }, 2.0));
    RunSeconds(0.2);
    const Vector3 where = employees[0]->transform()->position();
    HideRoom();
    RunSeconds(3.0);
    ShowRoom();
    EXPECT_LT((employees[0]->transform()->position() - where).magnitude(), 1e-4f);
    EXPECT_TRUE(employees[0]->animator->GetBool("move"));
    const auto order = Visitors(4.0);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "A1");
    EXPECT_EQ(order[1], "B1");
}

}  // namespace
