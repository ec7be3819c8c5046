/*
 * Runs the same tests against two stage types that turn a character's animator states into emoji
 * bubbles and a random "idea_val". The animator's enter and update listeners call the stage by
 * method name, and the tests fire those events themselves. Random draws are queued in advance, so
 * the resulting value shows which range was used and the number left shows whether a draw took
 * place.
 */
#include <gtest/gtest.h>

#include "components/animation/AnimationStateListeners.h"
#include "platform/core/Object.h"
#include "stages/man/HomeOfficeStageController.h"
#include "stages/woman/WomanStudyStage.h"
#include "tests/support/StageHarness.h"

namespace {

// The same fixture serves both worlds' idea stages: the study is the home office by another name.
template <class Stage>
class IdeaStageTest : public TestSupport::StageHarness {
protected:
    // Builds the character and the stage as separate objects, under a room or at the root when
    // inRoom is false. The fixture's pointers refer to the latest stage made.
    Stage* MakeStage(bool inRoom) {
        Engine::SceneObject* parent = nullptr;
        if (inRoom) parent = MakeAspectRoom()->sceneObject();
        Engine::SceneObject* character = MakeObject("Character", parent);
        animator = MakeAnimator(character, {Float("idea_val")}, 1, {"think", "good", "bad"});
        enter = character->AddComponent<Tolvane::AnimationStateEnterListener>();
        update = character->AddComponent<Tolvane::AnimationStateUpdateListener>();
        spawner = MakeSpawner("Bubble", character, "Learning");
        // Off until wired, so that its first enable sees its references, as in a built scene.
        Engine::SceneObject* holder = MakeObject("Stage", parent);
        holder->SetActive(false);
        auto* stage = holder->AddComponent<Stage>();
        stage->animator = animator;
        stage->emojiSpawner = spawner;
        // Bound by name, so each stage type in StageTypes must offer handlers with exactly these
        // two names.
        enter->onEvent.Bind(Engine::Ref<Engine::Object>(stage), "OnMainCharAnimStateEnter");
        update->onEvent.Bind(Engine::Ref<Engine::Object>(stage), "OnMainCharAnimStateUpdate");
        return stage;
    }
    float IdeaValue() const { return animator->GetFloat("idea_val"); }

    Engine::Animation::Animator* animator = nullptr;
    Tolvane::AnimationStateEnterListener* enter = nullptr;
    Tolvane::AnimationStateUpdateListener* update = nullptr;
    EmojiSpawner* spawner = nullptr;
};

using StageTypes = ::testing::Types<HomeOfficeStageController, WomanStudyStage>;
// Each TYPED_TEST below runs once per listed type. Its body reaches fixture members through this->
// because the base class depends on the type parameter.
TYPED_TEST_SUITE(IdeaStageTest, StageTypes);

TYPED_TEST(IdeaStageTest, GoodPopsPositiveBadPopsNegativeOthersNothing) {
    auto* stage = this->MakeStage(true);
    stage->sceneObject()->SetActive(true);
    this->Step();
    this->FireStateEnter(this->animator, "good");
    this->Step();
    // Entering "think" between the other two must leave no bubble, which is why exactly two are
    // expected.
    this->FireStateEnter(this->animator, "think");
    this->Step();
    this->FireStateEnter(this->animator, "bad");
    this->Step();
    const auto bubbles = this->BubblesOf("Bubble");
    ASSERT_EQ(bubbles.size(), 2u);
    EXPECT_TRUE(bubbles[0].positive);
    EXPECT_EQ(bubbles[0].category, "Learning");
    EXPECT_FALSE(bubbles[1].positive);
}

// Updates within the interval draw nothing; once it has passed the next one draws; every show
// forces a draw whatever the throttle says.
TYPED_TEST(IdeaStageTest, ThrottleDrawsAtMostOncePerIntervalAndShowForcesADraw) {
    auto* stage = this->MakeStage(true);
    // Queued before the stage is switched on because enabling it draws at once. A draw of 0 gives
    // the bottom of the range, -2, and 1 gives the top, 2.
    this->ForceDraws({0.0f});
    stage->sceneObject()->SetActive(true);
    EXPECT_FLOAT_EQ(this->IdeaValue(), -2.0f);
    this->ForceDraws({1.0f});
    // At 0.5 s the interval is still running, so neither event may use the queued draw; at 1.05 s
    // it has passed.
    this->RunSeconds(0.5);
    this->FireStateUpdate(this->animator, "think");
    this->FireStateEnter(this->animator, "think");
    EXPECT_EQ(Engine::Random::ForcedDrawsLeft(), 1);
    EXPECT_FLOAT_EQ(this->IdeaValue(), -2.0f);
    this->RunSeconds(0.55);
    this->FireStateUpdate(this->animator, "think");
    // The second update falls in the new interval. If it drew as well, the queue would be empty
    // and a random value would almost surely replace the 2.
    this->FireStateUpdate(this->animator, "think");
    EXPECT_EQ(Engine::Random::ForcedDrawsLeft(), 0);
    EXPECT_FLOAT_EQ(this->IdeaValue(), 2.0f);

    // The last draw has only just happened, so only the show can cause this one; 0.5 lands in the
    // middle of -2 .. 2, at 0.
    this->ForceDraws({0.5f});
    this->HideRoom();
    this->ShowRoom();
    EXPECT_EQ(Engine::Random::ForcedDrawsLeft(), 0);
    EXPECT_FLOAT_EQ(this->IdeaValue(), 0.0f);
}

// The boosted range (-1 .. 3) only above 1; a stage outside any room always draws -2 .. 2.
TYPED_TEST(IdeaStageTest, BoostedRangeOnlyInARoomAboveOne) {
    struct Case {
        bool inRoom;
        double speed;
        float atTop;
    };
    for (const Case& c : {Case{false, 1.0, 2.0f}, Case{true, 1.0, 2.0f}, Case{true, 2.0, 3.0f}}) {
        SCOPED_TRACE(testing::Message() << c.inRoom << " " << c.speed);
        auto* stage = this->MakeStage(c.inRoom);
        // Set before the stage is enabled, since the first draw already depends on the room's
        // speed.
        if (c.inRoom) this->SetRoomSpeed(c.speed);
        this->ForceDraws({1.0f, 0.0f});
        stage->sceneObject()->SetActive(true);
        EXPECT_FLOAT_EQ(this->IdeaValue(), c.atTop);
        // No time has passed since the enable, so true is needed to draw in spite of the throttle.
        // It takes the queued 0, the bottom of the range: -1 when boosted, otherwise -2.
        stage->RandomizeIdeaValue(true);
        EXPECT_FLOAT_EQ(this->IdeaValue(), c.atTop == 3.0f ? -1.0f : -2.0f);
        if (c.inRoom) {
            // Destroying the room takes the character and the stage with it as its children;
            // without a room they are two root objects and have to be destroyed one by one.
            Engine::Object::DestroyImmediate(this->Room()->sceneObject());
        } else {
            Engine::Object::DestroyImmediate(this->animator->sceneObject());
            Engine::Object::DestroyImmediate(stage->sceneObject());
        }
    }
}

}  // namespace
