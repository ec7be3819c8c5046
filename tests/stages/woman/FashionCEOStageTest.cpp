/*
 * Runs the CEO stage in a scene built in code and checks the loop of parade, rating, reactions and
 * next parade. Build wires the stage under an inactive object, Open switches it on, and
 * RunUntilRated supplies the animation event that the rating waits for. Room speed and forced
 * draws are set between Build and Open, so they are in place before the stage starts. Results are
 * read from animator parameters, bubbles, CurrentModels and the number of pooled copies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/scene/Brisquel.h"
#include "stages/woman/FashionCEOStage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::SceneObject;
using Engine::Animation::AnimatorControllerParameterType;

// Runway slots come in from x = -6 to a spot near x = 0 and leave to x = 6; the assistant comes
// in from the right to x = 3.
class FashionCEOStageTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        MakeAspectRoom();
    }

    // Overwrites env, stage and ceo, so a test that builds in a loop destroys the old env first.
    // With 0 slots there are neither paths nor a model template, and the rating comes without a
    // parade.
    void Build(int slots, float normalChance, float boostedChance, bool withAssistant = true) {
        env = MakeObject("Fashion CEO", Room()->sceneObject());
        env->SetActive(false);
        stage = env->AddComponent<FashionCEOStageController>();
        BindTimeScale(stage);
        SceneObject* ceoObject = MakeObject("CEO", env);
        ceo = ceoObject->AddComponent<FashionCEOWoman>();
        ceo->animator = MakeAnimator(ceoObject, {Bool("talk"), Float("good")});
        ceo->emoji = MakeSpawner("CEO Bubble", ceoObject, "Default", 0.5f);
        ceo->note = MakeObject("Note", ceoObject);
        ceo->tableNote = MakeObject("Table Note", env);
        // Starting state is her own note shown and the table note hidden; RunUntilRated recognises
        // the moment to rate by the swap of the two.
        ceo->tableNote->SetActive(false);
        ceo->normalGoodChance = normalChance;
        ceo->boostedGoodChance = boostedChance;
        stage->woman = ceo;
        for (int i = 0; i < slots; ++i) {
            const float z = static_cast<float>(i);
            InOutPaths slot;
            slot.inPath = MakePath("In " + std::to_string(i), {{-6, 0, z}, {-1, 0, z}}, env);
            slot.outPath = MakePath("Out " + std::to_string(i), {{-1, 0, z}, {6, 0, z}}, env);
            stage->modelPaths.push_back(slot);
        }
        if (slots > 0) stage->models.emplace_back(ModelTemplate());
        if (withAssistant) {
            stage->employeePath.inPath = MakePath("Assistant In", {{6, 0, -1}, {3, 0, -1}}, env);
            stage->employeePath.outPath = MakePath("Assistant Out", {{3, 0, -1}, {6, 0, -1}}, env);
            stage->employees.emplace_back(AssistantTemplate());
        }
    }

    FashionCEOModel* ModelTemplate() {
        SceneObject* object = MakeTemplate("Model");
        auto* model = object->AddComponent<FashionCEOModel>();
        model->mover = object->AddComponent<SimplePathMover>();
        // The way in is 5 units, so 0.25 s at this speed; the way out is 7 units, so 0.35 s. The
        // waits in the tests rely on both.
        model->mover->moveSpeed = 20.0f;
        model->animator = MakeAnimator(object, {Bool("move"), Bool("react"), Bool("happy"), Bool("jump"), Float("cycleOffset"),
                                                Trigger("pose"), {"poseBlend", AnimatorControllerParameterType::Int}});
        return model;
    }

    FashionCEOEmployee* AssistantTemplate() {
        SceneObject* object = MakeTemplate("Assistant");
        auto* assistant = object->AddComponent<FashionCEOEmployee>();
        assistant->mover = object->AddComponent<SimplePathMover>();
        assistant->mover->moveSpeed = 20.0f;
        assistant->animator = MakeAnimator(object, {Bool("walk"), Bool("talk")});
        assistant->talkTime = {0.5f, 0.5f};
        return assistant;
    }

    // Plays the CEO's rating clip: its event once she has put her note on the table.
    bool RunUntilRated(double maxSeconds) {
        // The polled condition also acts: it fires RateEvent as soon as the notes have swapped,
        // then reports Rated in the same poll. Testing Rated first keeps the event from firing
        // again after the rating.
        return RunUntil(
            [&] {
                if (!ceo->Rated && ceo->tableNote->activeSelf() && !ceo->note->activeSelf()) ceo->RateEvent();
                return ceo->Rated;
            },
            maxSeconds);
    }

    void Open() {
        // This clock is static, so without the reset it would carry over from the previous build
        // or test.
        Brisquel::Utils::UpdateUtils::CurrentTime = 0.0f;
        env->SetActive(true);
    }

    SceneObject* env = nullptr;
    FashionCEOStageController* stage = nullptr;
    FashionCEOWoman* ceo = nullptr;
};

TEST_F(FashionCEOStageTest, TheRatingBeatsADrawOfZeroToAHundredWithTheChanceOfTheStagesSpeed) {
    struct Case {
        const char* name;
        float normal;
        float boosted;
        double speed;
        float unit;  // the rating draw: floor(unit * 101)
        bool good;
    };
    // The comparison is strict: chance 0 loses to draw 0, and chance 100 loses to draw 100. A unit
    // of 0.985 gives floor(99.485) = 99, which 100 beats. A unit of 1.0 has to count as 100, since
    // 101 still beats it. A unit of 0.5 gives 50, which lies between the chances 0 and 101, so
    // those cases show which chance was used.
    const Case cases[] = {
        {"chance 0 against draw 0", 0.0f, 100.0f, 1.0, 0.0f, false},
        {"chance 100 against draw 100", 100.0f, 0.0f, 1.0, 1.0f, false},
        {"chance 100 against draw 99", 100.0f, 0.0f, 1.0, 0.985f, true},
        {"chance above 100 against draw 100", 101.0f, 0.0f, 1.0, 1.0f, true},
        {"speed 1 rates with the normal chance", 0.0f, 101.0f, 1.0, 0.5f, false},
        {"any boost rates with the boosted chance", 0.0f, 101.0f, 1.01, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No runway and no assistant: the rating's draw is the stage's first.
        Build(0, c.normal, c.boosted, false);
        SetRoomSpeed(c.speed);
        ForceDraws({c.unit});
        Open();
        ASSERT_TRUE(RunUntilRated(1.0));
        EXPECT_EQ(ceo->good, c.good);
        EXPECT_FLOAT_EQ(ceo->animator->GetFloat("good"), c.good ? 1.0f : 0.0f);
        RunFrames(2);
        ASSERT_FALSE(BubblesOf("CEO Bubble").empty());
        EXPECT_EQ(BubblesOf("CEO Bubble").front().positive, c.good);
        // The next case reads front(), which must be its own bubble and not one left from this
        // case.
        ClearBubbles();
        Engine::Object::DestroyImmediate(env);
    }
}

TEST_F(FashionCEOStageTest, OnAGoodRatingExactlyOneModelJumpsOnABadOneNone) {
    for (bool good : {true, false}) {
        SCOPED_TRACE(good);
        // No draw needs forcing: 101 beats even the highest draw of 100, and 0 cannot beat even a
        // draw of 0.
        Build(3, good ? 101.0f : 0.0f, 0.0f);
        Open();
        ASSERT_TRUE(RunUntilRated(10.0));
        RunFrames(2);
        ASSERT_EQ(stage->CurrentModels.size(), 3u);
        int jumpers = 0;
        for (const auto& model : stage->CurrentModels) {
            EXPECT_TRUE(model->animator->GetBool("react"));
            EXPECT_EQ(model->animator->GetBool("happy"), good);
            jumpers += model->animator->GetBool("jump") ? 1 : 0;
        }
        EXPECT_EQ(jumpers, good ? 1 : 0);
        Engine::Object::DestroyImmediate(env);
    }
}

TEST_F(FashionCEOStageTest, TheRatingWaitsForEveryArrivalAndTheNextParadeWalksInDuringTheWalkOut) {
    Build(2, 50.0f, 50.0f);
    Open();
    Step();
    ASSERT_EQ(SpawnedCopies("Model"), 2);
    EXPECT_TRUE(stage->CurrentModels.front()->IsMovingIn);
    EXPECT_TRUE(ceo->note->activeSelf());
    EXPECT_FALSE(ceo->tableNote->activeSelf());
    // The models need 0.25 s, the assistant 0.15 s and then 0.5 s of talk.
    ASSERT_TRUE(RunUntil([&] { return ceo->animator->GetBool("talk"); }, 2.0));
    for (const auto& model : stage->CurrentModels) EXPECT_FALSE(model->IsMovingIn);
    ASSERT_TRUE(RunUntilRated(3.0));
    // A copy, because the stage replaces the contents of CurrentModels with the next parade.
    const auto firstParade = stage->CurrentModels;
    // Reactions last 2 s, so 2.1 s lands about 0.1 s into the change of parades, when neither the
    // 0.25 s walk in nor the 0.35 s walk out has finished.
    RunSeconds(2.1);
    EXPECT_NE(stage->CurrentModels.front(), firstParade.front());
    EXPECT_EQ(SpawnedCopies("Model"), 4) << "the old parade walks out while the new one walks in";
    EXPECT_TRUE(firstParade.front()->mover->isMoving());
    EXPECT_TRUE(stage->CurrentModels.front()->IsMovingIn);
    RunSeconds(1.0);
    EXPECT_EQ(SpawnedCopies("Model"), 2) << "the walked-out models went back to the pool";
}

TEST_F(FashionCEOStageTest, HidingDuringTheReactionsRepeatsThemThenMovesOutOnce) {
    Build(2, 101.0f, 101.0f);
    Open();
    ASSERT_TRUE(RunUntilRated(10.0));
    RunSeconds(1.0);
    HideRoom();
    // Clears the pose while hidden, so finding "react" set after ShowRoom proves that the
    // reactions were started again.
    for (const auto& model : stage->CurrentModels) model->StopReact();
    RunSeconds(3.0);
    ShowRoom();
    Step();
    for (const auto& model : stage->CurrentModels) EXPECT_TRUE(model->animator->GetBool("react")) << "reactions again";
    const auto parade = stage->CurrentModels;
    // One second had already passed before hiding. Reactions that merely went on would end after
    // one more second, within this wait.
    RunSeconds(1.5);
    EXPECT_EQ(stage->CurrentModels, parade) << "the repeated reactions last the full 2 s";
    // Now about 2.2 s after showing: the old parade is still on its 0.35 s walk out, so 2 old and
    // 2 new copies exist. A second move-out would bring in another parade and raise the count.
    RunSeconds(0.7);
    EXPECT_NE(stage->CurrentModels, parade);
    EXPECT_EQ(SpawnedCopies("Model"), 4) << "one move-out, one new parade";
}

}  // namespace
