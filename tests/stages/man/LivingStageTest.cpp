/*
 * Drives the living-room stage through whole simulated days of lying, strolling and tapped
 * activities, and checks when each phase starts and ends. The fixture builds a character, his
 * mover and a hand-made animator controller under one inactive holder; activating that holder
 * starts the stage. Tests then tap through the stage's handlers, step simulated time and read back
 * the stage's state, the animator's state, the mover's position and the recorded bubbles. Random
 * draws have to be forced before the show that consumes them. Stage and animator can disagree for
 * a while, so tests wait on whichever one the next step depends on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/core/Object.h"
#include "stages/man/LivingStage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::Vector3;
using namespace Engine::Animation;

// The living character's animator as the scenes have it: "slacking" (the default) takes "situp"
// (a second-long clip back to "slacking"); every state goes to "walk" on the bool and "walk" holds
// until a trigger sends it to "piano", "art" or, through a second of "lie down", to "slacking". The activity clips call
// OnActivityEmojiReady half a second in.
class LivingStageTest : public TestSupport::StageHarness {
protected:
    // The clips are made before BuildController, which stores pointers to them in the animator
    // states. The holder is inactive while objects are added, so the stage is fully wired before
    // Show starts it.
    void SetUp() override {
        StageHarness::SetUp();
        activityClip_ = std::make_unique<AnimationClip>();
        activityClip_->length = 2.0f;
        activityClip_->loop = true;
        // Half a second into the clip, well inside the one second the activity test waits for the
        // first bubble.
        activityClip_->events.push_back(AnimationEvent{0.5f, "OnActivityEmojiReady", 0.0f, 0, {}, {}});
        situpClip_ = std::make_unique<AnimationClip>();
        situpClip_->length = 1.0f;
        BuildController();

        holder = MakeObject("Living");
        holder->SetActive(false);
        Engine::SceneObject* characterObject = MakeObject("Character", holder);
        mover = characterObject->AddComponent<SimplePathMover>();
        mover->moveSpeed = 4.0f;
        character = characterObject->AddComponent<LivingCharacter>();
        character->mover = mover;
        character->phone = MakeObject("Phone", characterObject);
        animator = characterObject->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller_.get());

        stage = MakeObjectWith<LivingStageController>("Stage", holder);
        stage->livingCharacter = character;
        Engine::SceneObject* slack = MakeObject("Slack Spot", holder);
        slack->transform()->SetPosition({-1.0f, 0.0f, 0.0f});
        stage->slackLocator = slack->transform();
        stage->situpEmoji = MakeSpawner("Situp", holder, "Talk");
        // The stroll lies away from the slack spot, so finding him at (-1, 0, 0) afterwards shows
        // that he came back.
        stage->wanderPath = MakePath("Wander", {{2.0f, 0.0f, 2.0f}, {4.0f, 0.0f, 2.0f}}, holder);
        stage->pianoActivityData = Activity(CharState::Piano, "Piano", {5.0f, 0.0f, 0.0f});
        stage->artActivityData = Activity(CharState::Art, "Art", {-5.0f, 0.0f, 0.0f});
    }

    // Builds one activity whose path starts at the slack spot and stops at `end`. The locator sits
    // 0.5 further along z, so a distance check can tell standing at the activity from merely
    // reaching the end of the path. Equal range bounds fix the activity at 8 seconds whatever is
    // drawn.
    CommonActivityData Activity(CharState state, const std::string& name, Vector3 end) {
        CommonActivityData data;
        data.charState = state;
        data.timeRange = {8.0f, 8.0f};
        data.path = MakePath(name + " Path", {{-1.0f, 0.0f, 0.0f}, end}, holder);
        Engine::SceneObject* locator = MakeObject(name + " Spot", holder);
        locator->transform()->SetPosition(end + Vector3(0.0f, 0.0f, 0.5f));
        data.locator = locator->transform();
        data.emoji = MakeSpawner(name, holder, "Learning");
        return data;
    }

    // Assembles the one-layer state machine. Both clips are owned by the fixture and only
    // referenced here, and the one-second sit-up clip also serves as "lie down".
    void BuildController() {
        controller_ = std::make_unique<RuntimeAnimatorController>();
        for (const char* trigger : {"slack", "situp", "art", "piano"}) {
            AnimatorControllerParameter p;
            p.name = trigger;
            p.type = AnimatorControllerParameterType::Trigger;
            controller_->parameters.push_back(p);
        }
        AnimatorControllerParameter walk;
        walk.name = "walk";
        walk.type = AnimatorControllerParameterType::Bool;
        controller_->parameters.push_back(walk);
        // Makes a transition taken while the named bool or trigger is set.
        auto on = [](const std::string& to, const std::string& parameter) {
            AnimatorStateTransition t;
            t.to = to;
            t.conditions.push_back({parameter, AnimatorConditionMode::If, 0.0f});
            return t;
        };
        auto Named = [](const std::string& name) {
            AnimatorState state;
            state.name = name;
            return state;
        };
        AnimatorControllerLayer layer;
        layer.name = "Base";
        AnimatorState slacking = Named("slacking");
        slacking.transitions = {on("walk", "walk"), on("situp", "situp")};
        AnimatorState situp = Named("situp");
        situp.clip = Engine::Ref<AnimationClip>(situpClip_.get());
        // Carries no condition, only an exit time, so the state leaves by itself once its clip has
        // played; "lie down" reuses a copy of it.
        AnimatorStateTransition back;
        back.to = "slacking";
        back.hasExitTime = true;
        situp.transitions = {on("walk", "walk"), back};
        AnimatorState walking = Named("walk");
        walking.transitions = {on("lie down", "slack"), on("piano", "piano"), on("art", "art")};
        AnimatorState lieDown = Named("lie down");
        lieDown.clip = Engine::Ref<AnimationClip>(situpClip_.get());
        AnimatorStateTransition lain = back;
        lieDown.transitions = {on("walk", "walk"), lain};
        AnimatorState piano = Named("piano");
        piano.clip = Engine::Ref<AnimationClip>(activityClip_.get());
        piano.transitions = {on("walk", "walk"), on("slacking", "slack")};
        // Copying piano gives art the same clip, bubble event and ways out; only the name and the
        // trigger leading here differ.
        AnimatorState art = piano;
        art.name = "art";
        layer.states = {slacking, situp, walking, lieDown, piano, art};
        controller_->layers.push_back(layer);
    }

    void Show() { holder->SetActive(true); }
    bool InAnimatorState(const char* name) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(name); }
    // Asks the stage, not the animator: he can count as lying while the animator is still in
    // another state.
    bool Lying() const { return stage->CurrCharState() == CharState::Slack; }
    float DistanceTo(Vector3 point) const { return (MoverPosition(mover) - point).magnitude(); }

    // Shows the stage with a first lying phase of `slack` seconds and waits until he lies animated.
    void ShowLying(float slackUnit = 0.0f) {
        // The argument is a unit draw, not seconds: 0 gives 10 s, 0.5 gives 15 s and 1 gives 20 s.
        // It is forced before Show because the first show draws the lying time.
        ForceDraws({slackUnit});
        Show();
        // Waits for the animator as well, since taps are ignored until it plays slacking.
        ASSERT_TRUE(RunUntil([&] { return character->IsSlackingAnimating(); }, 1.0));
    }

    // Held here because the animator and its states are given plain pointers to these objects.
    std::unique_ptr<AnimationClip> activityClip_;
    std::unique_ptr<AnimationClip> situpClip_;
    std::unique_ptr<RuntimeAnimatorController> controller_;
    Engine::SceneObject* holder = nullptr;
    SimplePathMover* mover = nullptr;
    LivingCharacter* character = nullptr;
    Animator* animator = nullptr;
    LivingStageController* stage = nullptr;
};

TEST_F(LivingStageTest, FirstShowLiesAtTheSpotWithThePhoneForTheDrawnTimeThenStrolls) {
    struct Case {
        float unit;
        float seconds;
    };
    for (const Case c : {Case{0.0f, 10.0f}, Case{0.5f, 15.0f}, Case{1.0f, 20.0f}}) {
        SCOPED_TRACE(c.seconds);
        // Every case needs a stage that has never been shown. The extra pair stays balanced with
        // the SetUp and TearDown that the framework runs around the test body.
        TearDown();
        SetUp();
        // Before the first show no time has been drawn, which reads as -1.
        EXPECT_EQ(stage->CurrStateTimeLeft, -1.0f);
        ForceDraws({c.unit});
        Show();
        Step();
        EXPECT_TRUE(Lying());
        EXPECT_NEAR(stage->CurrStateTimeLeft, c.seconds, 0.05f);
        EXPECT_LT(DistanceTo({-1.0f, 0.0f, 0.0f}), 1e-3f);
        EXPECT_TRUE(character->phone->activeSelf());
        // Brackets the end of the phase: for 10 s he still lies at about 9.8 s and must be up by
        // about 10.2 s.
        RunSeconds(c.seconds - 0.2);
        EXPECT_TRUE(Lying());
        EXPECT_FALSE(MoverMoving(mover));
        ASSERT_TRUE(RunUntil([&] { return !Lying(); }, 0.4));
        EXPECT_EQ(stage->CurrCharState(), CharState::Wander);
        EXPECT_FALSE(character->phone->activeSelf());
        // The stage enters Wander before the mover starts, so the walk gets a short grace period.
        ASSERT_TRUE(RunUntil([&] { return MoverMoving(mover); }, 0.5));
        // The stroll ends back at the lying spot, lying again.
        ASSERT_TRUE(RunUntil([&] { return Lying(); }, 20.0));
        EXPECT_LT(DistanceTo({-1.0f, 0.0f, 0.0f}), 1e-3f);
        EXPECT_TRUE(character->phone->activeSelf());
    }
}

TEST_F(LivingStageTest, ATapOnTheActivityEndsLyingWithinAFrameThenLyingThenAStroll) {
    struct Case {
        CharState state;
        const char* animatorState;
        const char* bubble;
        Vector3 spot;
    };
    for (const Case c : {Case{CharState::Piano, "piano", "Piano", {5.0f, 0.0f, 0.5f}},
                         Case{CharState::Art, "art", "Art", {-5.0f, 0.0f, 0.5f}}}) {
        SCOPED_TRACE(c.animatorState);
        TearDown();
        SetUp();
        ShowLying();
        if (c.state == CharState::Piano)
            stage->OnPianoTapped(nullptr);
        else
            stage->OnArtTapped(nullptr);
        // A single frame must be enough, although the 10 s lying phase has barely begun.
        Step();
        EXPECT_EQ(stage->CurrCharState(), c.state);
        ASSERT_TRUE(RunUntil([&] { return stage->CurrActivityState() == ActivityState::Activity; }, 10.0));
        // The spot is the locator, 0.5 beyond the path's end in z, so he must have been placed
        // there after the walk.
        EXPECT_LT(DistanceTo(c.spot), 1e-3f);
        ASSERT_TRUE(RunUntil([&] { return InAnimatorState(c.animatorState); }, 0.2));
        // The clip's event pops the activity's own bubble; the stage pops none on a timer.
        ASSERT_TRUE(RunUntil([&] { return !BubblesOf(c.bubble).empty(); }, 1.0));
        EXPECT_TRUE(BubblesOf(c.bubble)[0].positive);
        ASSERT_TRUE(RunUntil([&] { return Lying(); }, 20.0));
        EXPECT_LT(DistanceTo({-1.0f, 0.0f, 0.0f}), 1e-3f);
        // This lying time is not forced; 25 s leaves room for the longest draw of 20 s.
        ASSERT_TRUE(RunUntil([&] { return !Lying(); }, 25.0));
        EXPECT_EQ(stage->CurrCharState(), CharState::Wander);
    }
}

TEST_F(LivingStageTest, TapsAreIgnoredUnlessHeLiesAndTheAnimatorPlaysSlacking) {
    enum class When { GettingDown, Strolling, AtThePiano };
    for (When when : {When::GettingDown, When::Strolling, When::AtThePiano}) {
        SCOPED_TRACE(static_cast<int>(when));
        TearDown();
        SetUp();
        if (when == When::GettingDown) {
            // Still walking in the animator although the stage already counts him lying.
            animator->Play("walk", 0, 0.0f);
            ForceDraws({0.0f});
            Show();
            Step();
            ASSERT_TRUE(Lying());
            ASSERT_FALSE(character->IsSlackingAnimating());
        } else {
            ShowLying();
            if (when == When::Strolling) {
                // ShowLying drew the shortest phase, 10 s, so the stroll begins within 12 s.
                ASSERT_TRUE(RunUntil([&] { return stage->CurrCharState() == CharState::Wander && MoverMoving(mover); }, 12.0));
            } else {
                stage->OnPianoTapped(nullptr);
                ASSERT_TRUE(RunUntil([&] { return stage->CurrActivityState() == ActivityState::Activity; }, 10.0));
            }
        }
        // Snapshot taken before the taps: afterwards the state must match and the time left may
        // have shrunk only by about the one frame stepped.
        const CharState state = stage->CurrCharState();
        const float left = stage->CurrStateTimeLeft;
        stage->OnPianoTapped(nullptr);
        stage->OnArtTapped(nullptr);
        stage->OnLayDownTapped(nullptr);
        Step();
        EXPECT_EQ(stage->CurrCharState(), state);
        // Still Wander, so the ignored taps have not queued an activity for later either.
        EXPECT_EQ(stage->NextActivityCharStage(), CharState::Wander);
        EXPECT_GT(stage->CurrStateTimeLeft, left - 0.1f);
        EXPECT_FALSE(character->situpEmojiQueued);
        // Longer than the one-second sit-up, so a bubble that was merely delayed would have
        // appeared by now.
        RunSeconds(1.5);
        EXPECT_TRUE(BubblesOf("Situp").empty());
    }
}

TEST_F(LivingStageTest, TwoTapsGiveOneSitUpBubbleAtAThirdOfTheSitUpAndAnotherSitUpAnother) {
    // The 20 s phase keeps the stroll from cutting in on the two sit-ups.
    ShowLying(1.0f);
    stage->OnLayDownTapped(nullptr);
    stage->OnLayDownTapped(nullptr);
    const float tapped = Engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return !BubblesOf("Situp").empty(); }, 1.0));
    const float popped = BubblesOf("Situp")[0].time;
    // A third of the one-second clip is 0.333 s; the upper bound allows a few frames for the
    // trigger and the transition to take effect.
    EXPECT_GE(popped - tapped, 0.33f);
    EXPECT_LE(popped - tapped, 0.45f);
    EXPECT_TRUE(BubblesOf("Situp")[0].positive);
    EXPECT_TRUE(InAnimatorState("situp"));
    // A tap during the sit-up is not one of the lying character.
    stage->OnLayDownTapped(nullptr);
    ASSERT_TRUE(RunUntil([&] { return character->IsSlackingAnimating(); }, 1.0));
    RunSeconds(0.5);
    EXPECT_EQ(BubblesOf("Situp").size(), 1u);
    stage->OnLayDownTapped(nullptr);
    // Enough for the second bubble, due about 0.33 to 0.45 s after its tap.
    RunSeconds(0.6);
    EXPECT_EQ(BubblesOf("Situp").size(), 2u);
    EXPECT_TRUE(Lying());
}

TEST_F(LivingStageTest, TimeScaleTwoHalvesTheLyingPhase) {
    stage->SetTimeScale(2.0f);
    ForceDraws({0.2f});  // 12 s
    Show();
    // A draw of 0.2 gives 10 + 0.2 * 10 = 12 s, which passes in 6 s at scale 2; the checks bracket
    // that moment between about 5.8 and 6.2 s.
    RunSeconds(5.8);
    EXPECT_TRUE(Lying());
    ASSERT_TRUE(RunUntil([&] { return !Lying(); }, 0.4));
}

TEST_F(LivingStageTest, AHideMidActivityResumesTheRemainderWithoutWalkingThereAgain) {
    ShowLying();
    stage->OnPianoTapped(nullptr);
    ASSERT_TRUE(RunUntil([&] { return stage->CurrActivityState() == ActivityState::Activity; }, 10.0));
    RunSeconds(3.0);
    holder->SetActive(false);
    // Far longer than the whole 8 s activity, so counting hidden time would end it. With 3 s spent
    // before the hide, 5 s must remain.
    RunSeconds(30.0);
    EXPECT_NEAR(stage->CurrStateTimeLeft, 5.0f, 0.1f);
    holder->SetActive(true);
    Step();
    EXPECT_EQ(stage->CurrActivityState(), ActivityState::Activity);
    EXPECT_FALSE(MoverMoving(mover));
    EXPECT_LT(DistanceTo({5.0f, 0.0f, 0.5f}), 1e-3f);
    EXPECT_TRUE(InAnimatorState("piano"));
    // Nearly uses up the 5 s left; a restarted 8 s activity would overrun the 0.4 s allowed below.
    RunSeconds(4.8);
    EXPECT_EQ(stage->CurrActivityState(), ActivityState::Activity);
    ASSERT_TRUE(RunUntil([&] { return stage->CurrActivityState() == ActivityState::WalkingBack; }, 0.4));
    ASSERT_TRUE(RunUntil([&] { return Lying(); }, 10.0));
}

TEST_F(LivingStageTest, AReShownLyingCharacterTakesATapAtOnceWithTheTimeLeftKept) {
    ShowLying(1.0f);
    RunSeconds(4.0);
    holder->SetActive(false);
    RunSeconds(10.0);
    holder->SetActive(true);
    // Checked with no frame in between, so the animator has to be back in slacking as soon as the
    // holder is activated.
    EXPECT_TRUE(character->IsSlackingAnimating());
    // Of the 20 s drawn, 4 s were spent while visible; the 10 hidden seconds do not count.
    EXPECT_NEAR(stage->CurrStateTimeLeft, 16.0f, 0.1f);
    stage->OnArtTapped(nullptr);
    Step();
    EXPECT_EQ(stage->CurrCharState(), CharState::Art);
}

}  // namespace
