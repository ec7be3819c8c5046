#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/scene/Brisquel.h"
#include "stages/woman/FashionManagerStage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::Vector3;

// The manager's spot at the origin facing +z; three employees at x = -4, 0, 4 and z = 4, each
// with a path from her spot to the point in front of them.
class FashionManagerStageTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        Brisquel::Utils::UpdateUtils::CurrentTime = 0.0f;
        MakeAspectRoom();
        env = MakeObject("Fashion Manager", Room()->sceneObject());
        env->SetActive(false);
        stage = env->AddComponent<FashionManagerStageController>();
        BindTimeScale(stage);
        stage->talkComplete.name = "Default";
        stage->talkInterval = {1000.0f, 1000.0f};
        Engine::SceneObject* managerObject = MakeObject("Manager", env);
        manager = managerObject->AddComponent<FashionManagerWoman>();
        manager->mover = managerObject->AddComponent<SimplePathMover>();
        manager->mover->moveSpeed = 10.0f;
        manager->animator = MakeAnimator(managerObject, {Bool("speech"), Bool("talk")});
        manager->emoji = MakeSpawner("Manager Bubble", managerObject, "Talk", 0.3f);
        manager->speechForward = MakeObject("Speech Forward", env)->transform();
        manager->speechForward->SetPosition({0, 0, 5});
        for (int i = 0; i < 3; ++i) {
            const float x = -4.0f + 4.0f * static_cast<float>(i);
            Engine::SceneObject* employeeObject = MakeObject("Employee " + std::to_string(i), env);
            employeeObject->transform()->SetPosition({x, 0, 4});
            auto* employee = employeeObject->AddComponent<FashionManagerEmployee>();
            employee->animator = MakeAnimator(employeeObject, {Bool("talk"), {"state", Engine::Animation::AnimatorControllerParameterType::Int}});
            employee->emoji = MakeSpawner("Employee Bubble " + std::to_string(i), employeeObject, "Talk", 0.3f);
            manager->employeeProperties.push_back({Engine::Ref<FashionManagerEmployee>(employee),
                                                   Engine::Ref<SimplePath>(MakePath("To " + std::to_string(i), {{0, 0, 0}, {x, 0, 3}}, env))});
        }
        stage->woman = manager;
    }

    void Open() {
        env->SetActive(true);
        Step();
    }
    // The next switch with a forced activity (0 talk, 1 speech) and a forced pick of an employee.
    void Switch(int state, float pick = 0.0f) {
        ForceDraws({state == 1 ? 0.9f : 0.1f, pick});
        stage->ChangeState();
    }
    Vector3 Where() const { return manager->transform()->position(); }

    Engine::SceneObject* env = nullptr;
    FashionManagerStageController* stage = nullptr;
    FashionManagerWoman* manager = nullptr;
};

TEST_F(FashionManagerStageTest, ASecondControllerDestroysItself) {
    Open();
    EXPECT_EQ(FashionManagerStageController::Instance(), stage);
    Engine::SceneObject* other = MakeObject("Other", Room()->sceneObject());
    auto* second = other->AddComponent<FashionManagerStageController>();
    Engine::Ref<FashionManagerStageController> secondRef(second);
    Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(FashionManagerStageController::Instance(), stage);
}

// Talk after talk: another employee each time, straight from the first's end point (never back
// at her spot in between); the one left shows the talk-complete bubble.
TEST_F(FashionManagerStageTest, TwoTalksInARowPickTwoEmployees) {
    Open();
    Switch(0);
    ASSERT_TRUE(RunUntil([&] { return manager->IsTalking; }, 3.0));
    for (int round = 0; round < 6; ++round) {
        const int before = manager->CurrentProperty;
        Switch(0, round % 2 ? 0.9f : 0.1f);
        EXPECT_NE(manager->CurrentProperty, before) << round;
        float nearestSpot = 1e9f;
        ASSERT_TRUE(RunUntil(
            [&] {
                nearestSpot = std::min(nearestSpot, Where().magnitude());
                return manager->IsTalking;
            },
            3.0));
        if (before >= 0) {
            EXPECT_GT(nearestSpot, 1.0f) << "straight over, not by her spot";
        }
        RunFrames(2);
        EXPECT_TRUE(manager->animator->GetBool("talk"));
        EXPECT_TRUE(manager->CurrentEmployee()->animator->GetBool("talk"));
    }
    // The employee left behind after a talk that never reached agreement shows the bubble.
    FashionManagerEmployee* left = manager->CurrentEmployee();
    WatchBubbles(left->emoji.Get(), "Left");
    ASSERT_FALSE(left->EmployeeAgreed);
    Switch(0);
    RunFrames(1);
    EXPECT_FALSE(BubblesOf("Left").empty());
    EXPECT_EQ(BubblesOf("Left").back().category, "Default");
}

// A switch while she is still on her way: only the new walk counts. She arrives at the new
// employee's end point, and the old walk neither pulls her nor starts the talk on its way.
TEST_F(FashionManagerStageTest, ASwitchDuringAWalkReplacesIt) {
    manager->mover->moveSpeed = 2.0f;
    Open();
    Switch(1);
    ASSERT_TRUE(RunUntil([&] { return !manager->mover->isMoving(); }, 5.0));
    Switch(0, 0.1f);
    const int first = manager->CurrentProperty;
    RunSeconds(0.5);
    ASSERT_TRUE(manager->mover->isMoving());
    Switch(0, 0.9f);
    const int second = manager->CurrentProperty;
    ASSERT_NE(first, second);
    Vector3 end;
    Vector3 forward;
    manager->employeeProperties[static_cast<std::size_t>(second)].path->GetPathEnd(true, end, forward);
    Vector3 whereWhenTalking;
    ASSERT_TRUE(RunUntil(
        [&] {
            whereWhenTalking = Where();
            return manager->IsTalking;
        },
        10.0));
    EXPECT_LT((whereWhenTalking - end).magnitude(), 0.05f);
    RunSeconds(3.0);
    EXPECT_LT((Where() - end).magnitude(), 0.05f) << "nothing else pulls her";
    EXPECT_TRUE(manager->animator->GetBool("talk"));
    EXPECT_TRUE(manager->CurrentEmployee()->animator->GetBool("talk"));
}

// Speech after speech keeps "speech" on and every employee shows the talk-complete bubble.
TEST_F(FashionManagerStageTest, SpeechAfterSpeech) {
    Open();
    Switch(1);
    ASSERT_TRUE(RunUntil([&] { return !stage->IsGivingSpeech && manager->animator->GetBool("speech"); }, 3.0));
    std::vector<FashionManagerEmployee*> team;
    for (auto& p : manager->employeeProperties) {
        team.push_back(p.employee.Get());
        EXPECT_TRUE(p.employee->animator->GetBool("talk"));
        EXPECT_EQ(p.employee->animator->GetInteger("state"), 1);
    }
    ClearBubbles();
    Switch(1);
    EXPECT_TRUE(manager->animator->GetBool("speech"));
    RunFrames(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(BubblesOf("Employee Bubble " + std::to_string(i)).size(), 1u) << i;
    // A talk after the speech turns it off.
    Switch(0);
    EXPECT_FALSE(manager->animator->GetBool("speech"));
}

// The switching timer: shared, on frame time, standing still while she walks, not boosted.
TEST_F(FashionManagerStageTest, TheTimerStandsStillWhileSheWalksAndIgnoresTheBoost) {
    manager->mover->moveSpeed = 1.0f;
    Open();
    Switch(0);
    ASSERT_TRUE(manager->mover->isMoving());
    Brisquel::Utils::UpdateUtils::CurrentTime = 0.0f;
    RunSeconds(1.0);
    ASSERT_TRUE(manager->mover->isMoving());
    EXPECT_EQ(Brisquel::Utils::UpdateUtils::CurrentTime, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return !manager->mover->isMoving(); }, 10.0));
    SetRoomSpeed(4.0);
    const float start = Brisquel::Utils::UpdateUtils::CurrentTime;
    RunSeconds(1.0);
    EXPECT_NEAR(Brisquel::Utils::UpdateUtils::CurrentTime - start, 1.0f, 0.02f);
}

// Shown again during a talk: the poses are set again and the turns start over with her bubble.
TEST_F(FashionManagerStageTest, ShownAgainTheTalkStartsOver) {
    Open();
    Switch(0);
    ASSERT_TRUE(RunUntil([&] { return manager->IsTalking; }, 3.0));
    RunSeconds(0.5);
    HideRoom();
    manager->animator->SetBool("talk", false);
    ClearBubbles();
    ShowRoom();
    RunFrames(2);
    EXPECT_TRUE(manager->animator->GetBool("talk"));
    EXPECT_FALSE(BubblesOf("Manager Bubble").empty());
}

}  // namespace
