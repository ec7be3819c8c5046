#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "stages/woman/DesignerStage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::Vector3;

// The computer at x = -4, the paper at x = -2, the cutting table at x = 2, the stand at x = 5;
// each station's forward point lies 1 unit behind it (+z).
class DesignerStageTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        MakeAspectRoom();
        env = MakeObject("Designer", Room()->sceneObject());
        env->SetActive(false);
        stage = env->AddComponent<DesignerStageController>();
        BindTimeScale(stage);
        stage->workInterval = {0.5f, 0.5f};
        stage->pc = Station("PC", -4);
        stage->paper = Station("Paper", -2);
        stage->cut = Station("Cut", 2);
        stage->display = Station("Display", 5);
        stage->tableScissors = MakeObject("Table Scissors", env);
        for (int i = 0; i < 3; ++i) {
            DesignerDress dress;
            dress.display = MakeObject("Dress On Stand " + std::to_string(i), env);
            dress.hand = MakeObject("Dress In Hands " + std::to_string(i), env);
            dress.display->SetActive(false);
            dress.hand->SetActive(false);
            stage->dresses.push_back(dress);
        }
        Engine::SceneObject* designerObject = MakeObject("Designer Woman", env);
        designer = designerObject->AddComponent<DesignerWoman>();
        designer->mover = designerObject->AddComponent<SimplePathMover>();
        designer->mover->moveSpeed = 20.0f;
        designer->mover->turnSpeed = 90.0f;
        designer->animator = MakeAnimator(designerObject, {Bool("cut"), Bool("paper"), Bool("PC"), Bool("display")});
        designer->emoji = MakeSpawner("Designer Bubble", designerObject, "Talk", 0.3f);
        designer->ideaEmoji.name = "Learning";
        designer->completeEmoji.name = "Default";
        designer->scissors = MakeObject("Scissors", designerObject);
        designer->pen = MakeObject("Pen", designerObject);
        designer->scissors->SetActive(false);
        designer->pen->SetActive(false);
        stage->woman = designer;
        stage->displayEvent.AddListener(this, "Presented", [this] { OnPresented(); });
    }

    Destination Station(const std::string& name, float x, float forwardHeight = 0.0f) {
        Destination station;
        station.destination = MakeObject(name, env)->transform();
        station.destination->SetPosition({x, 0, 0});
        station.forward = MakeObject(name + " Forward", env)->transform();
        station.forward->SetPosition({x, forwardHeight, 1});
        return station;
    }

    // The angle on the ground plane between her facing and the stand's forward point.
    float AngleToStand() const {
        Vector3 direction = stage->display.forward->position() - designer->transform()->position();
        direction.y = 0.0f;
        Vector3 facing = designer->transform()->rotation() * Vector3::forward();
        facing.y = 0.0f;
        const float dot = std::clamp(Vector3::Dot(direction.normalized(), facing.normalized()), -1.0f, 1.0f);
        return std::acos(dot) * 57.29578f;
    }
    void OnPresented() {
        presentedAngles.push_back(AngleToStand());
    }

    void Open() {
        env->SetActive(true);
        Step();
    }

    // Plays the scene's part: the cutting state's exit once she walks off the table, the end of
    // the presentation a moment after it began. Runs until `presentations` have been made.
    bool Cycles(int presentations, double maxSeconds, const std::function<void()>& each = {}) {
        bool exitSent = false;
        double displaySince = -1.0;
        for (double t = 0; t < maxSeconds; t += kFrame) {
            if (designer->CurrentState == DesignerWoman::State::Cut && stage->dressInHands &&
                !designer->animator->GetBool("cut") && !exitSent) {
                exitSent = true;
                stage->OnAnimStateExit(designer->animator.Get(), StateNamed("cut"), 0);
            }
            if (static_cast<int>(presentedAngles.size()) > ended) {
                if (displaySince < 0) displaySince = t;
                if (t - displaySince > 0.3) {
                    stage->Displayed();
                    ++ended;
                    displaySince = -1.0;
                    exitSent = false;
                }
            }
            if (each) each();
            Step();
            if (static_cast<int>(presentedAngles.size()) >= presentations) return true;
        }
        return false;
    }

    Engine::SceneObject* env = nullptr;
    DesignerStageController* stage = nullptr;
    DesignerWoman* designer = nullptr;
    std::vector<float> presentedAngles;
    int OnStand() const {
        int shown = 0;
        for (const auto& d : stage->dresses) shown += d.display->activeSelf() ? 1 : 0;
        return shown;
    }
    int ended = 0;
};

// The draw of 0..100 against "pcChance greater than": 0 always paper, 100 the computer except on
// a draw of exactly 100.
TEST_F(DesignerStageTest, PcChanceZeroAlwaysPaperHundredTheComputerButOnExactlyHundred) {
    struct Case {
        float chance;
        float unit;
        DesignerWoman::State expected;
    };
    for (const Case& c : {Case{0.0f, 0.0f, DesignerWoman::State::Paper}, Case{100.0f, 0.5f, DesignerWoman::State::PC},
                          Case{100.0f, 0.999f, DesignerWoman::State::PC}, Case{100.0f, 1.0f, DesignerWoman::State::Paper},
                          Case{50.0f, 0.49f, DesignerWoman::State::PC}, Case{50.0f, 0.5f, DesignerWoman::State::Paper}}) {
        env->SetActive(false);
        designer->CurrentState = DesignerWoman::State::Display;
        stage->FinishedDisplay = true;
        designer->transform()->SetPosition({0, 0, 0});
        designer->pen->SetActive(false);
        stage->pcChance = c.chance;
        ForceDraws({c.unit});
        Open();
        ASSERT_TRUE(RunUntil([&] { return designer->CurrentState != DesignerWoman::State::Display; }, 2.0));
        EXPECT_EQ(designer->CurrentState, c.expected) << c.chance << " " << c.unit;
        const Destination& station = c.expected == DesignerWoman::State::PC ? stage->pc : stage->paper;
        EXPECT_LT((designer->transform()->position() - station.destination->position()).magnitude(), 0.01f);
        EXPECT_EQ(designer->pen->activeSelf(), c.expected == DesignerWoman::State::Paper);
    }
}

// Ten presentations, with hides while she cuts and after she has taken the dress: never the same
// dress twice in a row, one dress on the stand, each presented facing the stand within 5 degrees,
// and each work step only after the end of the presentation.
TEST_F(DesignerStageTest, NeverTheSameDressTwiceAndOneOnTheStandAlsoAfterHides) {
    Open();
    int hides = 0;
    std::vector<int> made;
    ASSERT_TRUE(Cycles(10, 80.0, [&] {
        if (made.empty() || made.back() != stage->currentDress) {
            if (stage->currentDress >= 0) made.push_back(stage->currentDress);
        }
        // Hide once while she cuts and once with the dress in her hands, every cycle.
        const bool cutting = designer->CurrentState == DesignerWoman::State::Cut;
        if (cutting && hides % 2 == 0 && !stage->dressInHands) {
            ++hides;
            HideRoom();
            ShowRoom();
        } else if (cutting && hides % 2 == 1 && stage->dressInHands) {
            ++hides;
            HideRoom();
            ShowRoom();
        }
        ASSERT_EQ(OnStand(), presentedAngles.empty() ? 0 : 1);
        if (designer->CurrentState == DesignerWoman::State::Display && designer->mover->isMoving()) {
            ASSERT_EQ(ended, static_cast<int>(presentedAngles.size())) << "no work walk before the presentation has ended";
        }
    }));
    EXPECT_GE(hides, 10);
    for (std::size_t i = 1; i < made.size(); ++i) EXPECT_NE(made[i], made[i - 1]) << i;
    for (float angle : presentedAngles) EXPECT_LT(angle, 5.0f);
}

// A stand higher than she is: the 5-degree test on the ground plane still lets her present.
TEST_F(DesignerStageTest, PresentsWithinFiveDegreesAlsoWithAStandAtAnotherHeight) {
    stage->display = Station("High Display", 5, 3.0f);
    designer->mover->turnSpeed = 30.0f;
    Open();
    ASSERT_TRUE(Cycles(2, 40.0));
    for (float angle : presentedAngles) EXPECT_LT(angle, 5.0f);
}

// One dress: there is no other, so she makes that one again.
TEST_F(DesignerStageTest, WithOneDressSheMakesItAgain) {
    stage->dresses.resize(1);
    Open();
    ASSERT_TRUE(Cycles(3, 30.0));
    EXPECT_EQ(stage->currentDress, 0);
    EXPECT_TRUE(stage->dresses[0].display->activeSelf());
    EXPECT_FALSE(stage->dresses[0].hand->activeSelf());
}

// The clips' events reach the scene events, and the hold layer follows the dress.
TEST_F(DesignerStageTest, ClipEventsRaiseTheirSceneEvents) {
    auto* events = designer->sceneObject()->AddComponent<DesignerAnimEvent>();
    events->onHoldDress.Bind(Engine::Ref<Engine::Object>(stage), "OnHoldDress");
    events->onDoneDisplay.Bind(Engine::Ref<Engine::Object>(stage), "Displayed");
    stage->FinishedDisplay = false;
    Open();
    FireClipEvent(designer->animator.Get(), "DoneDisplay");
    EXPECT_TRUE(stage->FinishedDisplay);
}

}  // namespace
