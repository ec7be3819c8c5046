/*
 * Drives animators with explicit Update calls, one long or several short, and checks the state
 * they are in, how far it has run and what trace the behaviours and receivers left. The data is
 * built from the inside out, clips first and the controller last, because a layer holds copies of
 * its states: a state has to be complete before it goes in. An animator stands in its first listed
 * state as soon as it has a controller, but reports entering it only in the next update. One test
 * steps whole engine frames instead, to check where animators run within a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/animation/ClipEvents.h"
#include "platform/core/SceneObject.h"
#include "platform/time/Time.h"
#include "tests/platform/animation/AnimationFixture.h"

namespace AnimationTests {
namespace {

using PT = AnimatorControllerParameterType;
using CM = AnimatorConditionMode;

class AnimatorTest : public AnimationFixture {
protected:
    // Idle -> Walk on one condition; both states loop, one second long.
    RuntimeAnimatorController* TwoStates(std::vector<AnimatorCondition> conditions) {
        AnimationClip* loop = Clip("Loop", 1.0f, true);
        AnimatorState idle = State("Idle", loop);
        idle.transitions.push_back(To("Walk", std::move(conditions)));
        // One parameter of each type, none with a default set here, so they start as false or
        // zero. The unused ones do no harm and let one controller serve every condition kind.
        return Controller({Param("b", PT::Bool), Param("t", PT::Trigger), Param("f", PT::Float), Param("i", PT::Int)},
                          {Layer("Base", {idle, State("Walk", loop)})});
    }
};

// Greater and Less are strict: a float of 0.5 is not Greater than 0.5, and an int of 2 is not Less
// than 2. An IfNot condition holds without any setter, since a bool starts false, and a condition
// on a parameter the controller lacks never holds.
TEST_F(AnimatorTest, TransitionsOnEachConditionKind) {
    struct Case {
        const char* name;
        AnimatorCondition condition;
        // A plain function pointer, so the lambdas below cannot capture and get the animator as an
        // argument.
        void (*set)(Animator&);
        bool taken;
    };
    const std::vector<Case> cases = {
        {"bool If true", {"b", CM::If, 0}, [](Animator& a) { a.SetBool("b", true); }, true},
        {"bool If false", {"b", CM::If, 0}, [](Animator&) {}, false},
        {"bool IfNot false", {"b", CM::IfNot, 0}, [](Animator&) {}, true},
        {"bool IfNot true", {"b", CM::IfNot, 0}, [](Animator& a) { a.SetBool("b", true); }, false},
        {"trigger set", {"t", CM::If, 0}, [](Animator& a) { a.SetTrigger("t"); }, true},
        {"trigger set and reset", {"t", CM::If, 0}, [](Animator& a) { a.SetTrigger("t"); a.ResetTrigger("t"); }, false},
        {"float Greater above", {"f", CM::Greater, 0.5f}, [](Animator& a) { a.SetFloat("f", 0.6f); }, true},
        {"float Greater equal", {"f", CM::Greater, 0.5f}, [](Animator& a) { a.SetFloat("f", 0.5f); }, false},
        {"float Less below", {"f", CM::Less, 0.5f}, [](Animator& a) { a.SetFloat("f", 0.4f); }, true},
        {"int Greater", {"i", CM::Greater, 2}, [](Animator& a) { a.SetInteger("i", 3); }, true},
        {"int Less no", {"i", CM::Less, 2}, [](Animator& a) { a.SetInteger("i", 2); }, false},
        {"int Equals", {"i", CM::Equals, 2}, [](Animator& a) { a.SetInteger("i", 2); }, true},
        {"int Equals no", {"i", CM::Equals, 2}, [](Animator& a) { a.SetInteger("i", 3); }, false},
        {"int NotEqual", {"i", CM::NotEqual, 2}, [](Animator& a) { a.SetInteger("i", 3); }, true},
        {"unknown parameter", {"nope", CM::If, 0}, [](Animator&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The condition is part of the controller, so each case needs a controller and an animator
        // of its own; this also keeps parameters from leaking into the next case.
        Animator* animator = MakeAnimator(TwoStates({c.condition}));
        c.set(*animator);
        // One short update is enough: the transition has no duration set, so Walk is already the
        // current state when it returns.
        animator->Update(0.1f);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"), c.taken);
    }
}

// The exit point splits the second update. Idle is at 1.0 s of its 2 s and leaves at 0.75 * 2 =
// 1.5 s, which uses half of the step; the remaining 0.5 s goes to Walk, giving 0.5 / 2 = 0.25.
// Dropping the rest would read 0, and giving Walk the whole step would read 0.5.
TEST_F(AnimatorTest, ExitTimeCutsTheStepAndTheNewStateRunsOnForTheRest) {
    AnimationClip* loop = Clip("Loop", 2.0f, true);
    AnimatorState idle = State("Idle", loop);
    AnimatorStateTransition t = To("Walk");
    t.hasExitTime = true;
    t.exitTime = 0.75f;
    idle.transitions.push_back(t);
    Animator* animator = MakeAnimator(Controller({}, {Layer("Base", {idle, State("Walk", loop)})}));
    animator->Update(1.0f);  // 0.5 of Idle
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    animator->Update(1.0f);  // Idle reaches 0.75 after 0.5 s; Walk runs the other 0.5 s
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Walk"));
    // A state answers to its short name and to the one prefixed with its layer's name.
    EXPECT_TRUE(info.IsName("Base.Walk"));
    EXPECT_NEAR(info.normalizedTime, 0.25f, 1e-5);
    EXPECT_FLOAT_EQ(info.length, 2.0f);
}

TEST_F(AnimatorTest, LoopingExitTimeBelowOneIsReachedOncePerCycle) {
    // Bool condition plus exit time 0.5: setting the bool after the half does not transition at
    // once; the next cycle's half does.
    AnimationClip* loop = Clip("Loop", 1.0f, true);
    AnimatorState idle = State("Idle", loop);
    AnimatorStateTransition t = To("Walk", {{"b", CM::If, 0}});
    t.hasExitTime = true;
    t.exitTime = 0.5f;
    idle.transitions.push_back(t);
    Animator* animator = MakeAnimator(Controller({Param("b", PT::Bool)}, {Layer("Base", {idle, State("Walk", loop)})}));
    // Crosses 0.5 while the bool is still false, so this cycle's chance is used up.
    animator->Update(0.6f);
    animator->SetBool("b", true);
    animator->Update(0.6f);  // 1.2: no half crossed
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    animator->Update(0.4f);  // 1.6: crossed 1.5
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
}

// A trigger is a flag and not a counter: setting it twice before an update still gives one entry
// into Dance. The transition that uses it clears it, and the two further updates would show a
// second entry if one had been queued.
TEST_F(AnimatorTest, TriggerIsConsumedByOneTransitionOnly) {
    AnimationClip* loop = Clip("Loop", 1.0f, true);
    AnimatorState dance = State("Dance", loop);
    dance.behaviours.push_back({"AnimationTests.Recorder", nlohmann::json::object()});
    AnimatorControllerLayer layer = Layer("Base", {State("Idle", loop), dance});
    // Hangs on the layer and not on Idle, so it is tested whichever state is current.
    layer.anyStateTransitions.push_back(To("Dance", {{"hit", CM::If, 0}}));
    Animator* animator = MakeAnimator(Controller({Param("hit", PT::Trigger), Param("unused", PT::Trigger)}, {layer}));
    animator->SetTrigger("hit");
    animator->SetTrigger("hit");
    animator->SetTrigger("unused");
    EXPECT_TRUE(animator->GetBool("hit"));  // reading a trigger
    animator->Update(0.1f);
    EXPECT_FALSE(animator->GetBool("hit"));
    EXPECT_TRUE(animator->GetBool("unused"));  // no transition tests it: it stays set
    animator->Update(0.1f);
    animator->Update(0.1f);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "rec enter Dance"), 1);
}

// Normalised time gains step * animator speed * state speed * speed parameter / clip length. After
// 5 s, A has 5 / 2 = 2.5 and B has 5 * 2 * 0.5 / 2 = 2.5. The whole part counts finished cycles,
// so it is not wrapped back into 0 to 1.
TEST_F(AnimatorTest, NormalisedTimeGrowsAcrossLoopsAndFollowsSpeeds) {
    AnimationClip* loop = Clip("Loop", 2.0f, true);
    AnimationClip* once = Clip("Once", 2.0f, false);
    AnimatorState a = State("A", loop);
    AnimatorState b = State("B", once);
    b.speed = 2.0f;
    b.speedParameter = "mult";
    AnimatorControllerParameter mult = Param("mult", PT::Float);
    mult.defaultFloat = 0.5f;
    AnimatorControllerLayer second = Layer("Second", {b});
    Animator* animator = MakeAnimator(Controller({mult}, {Layer("Base", {a}), second}));
    animator->Update(5.0f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.5f, 1e-5);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 2.5f, 1e-5);  // not looping: grows on
    // The multiplier is the parameter's value alone; the state's own speed of 2 is not mixed in.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(1).speedMultiplier, 0.5f);
    animator->SetSpeed(2.0f);
    animator->SetFloat("mult", 1.0f);
    // The new speeds apply from here on and leave the time already played as it is: A gains 1 * 2
    // / 2 = 1, and B gains 1 * 2 * 2 * 1 / 2 = 2.
    animator->Update(1.0f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.5f, 1e-5);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 4.5f, 1e-5);
}

// A time parameter replaces the clock: A reads 0.7 after ten seconds because the parameter says
// so. A cycle offset only shifts the start, so B reads 0.25 + 10 / 1 = 10.25. The offset comes
// from the parameter's default, which is in place before the state is first played.
TEST_F(AnimatorTest, TimeAndCycleOffsetFromParameters) {
    AnimationClip* loop = Clip("Loop", 1.0f, true);
    AnimatorState scrub = State("A", loop);
    scrub.timeParameter = "t";
    AnimatorState offset = State("B", loop);
    offset.cycleOffsetParameter = "o";
    AnimatorControllerParameter o = Param("o", PT::Float);
    o.defaultFloat = 0.25f;
    Animator* animator = MakeAnimator(Controller({Param("t", PT::Float), o}, {Layer("L0", {scrub}), Layer("L1", {offset})}));
    animator->SetFloat("t", 0.7f);
    animator->Update(10.0f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.7f, 1e-6);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 10.25f, 1e-5);
}

// One update of 2.5 s has to replay all that lies within it. A runs to 1.0 and fires its events by
// time, though the clip lists them the other way round. B gets the remaining 1.5 s and pings at
// 0.1 and 1.1. Update and move are reported once, at the end and for the state then current, so A
// gets neither.
TEST_F(AnimatorTest, StateCallbacksAndClipEventsInTimeOrderInOneLongUpdate) {
    AnimationClip* first = Clip("First", 1.0f, false, {Event(0.5f, "Step", 2), Event(0.25f, "Step", 1)});
    AnimationClip* second = Clip("Second", 1.0f, true, {Event(0.1f, "Ping")});
    AnimatorState a = State("A", first);
    a.behaviours.push_back({"AnimationTests.Recorder", nlohmann::json::object()});
    AnimatorStateTransition t = To("B");
    t.hasExitTime = true;
    t.exitTime = 1.0f;
    a.transitions.push_back(t);
    AnimatorState b = State("B", second);
    b.behaviours.push_back({"AnimationTests.Recorder", nlohmann::json::object()});
    Animator* animator = MakeAnimator(Controller({}, {Layer("Base", {a, b})}));
    animator->Update(2.5f);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"rec enter A", "step 1", "step 2", "rec exit A", "rec enter B", "ping",
                                                 "ping", "rec update B", "rec move B"}));
}

// A fade keeps two states alive: Idle stays current and Walk is the next one until the duration
// has passed, then Walk becomes current with the time it gathered as the next state. Idle's exit
// is reported once for the whole fade.
TEST_F(AnimatorTest, CrossFadeReportsBothStatesAndEndsOnTheNextOne) {
    AnimationClip* loop = Clip("Loop", 1.0f, true);
    AnimatorState idle = State("Idle", loop);
    AnimatorStateTransition t = To("Walk", {{"b", CM::If, 0}});
    t.duration = 0.5f;
    idle.transitions.push_back(t);
    AnimatorState walk = State("Walk", loop);
    walk.behaviours.push_back({"AnimationTests.Recorder", nlohmann::json::object()});
    idle.behaviours.push_back({"AnimationTests.Recorder", nlohmann::json::object()});
    Animator* animator = MakeAnimator(Controller({Param("b", PT::Bool)}, {Layer("Base", {idle, walk})}));
    animator->SetBool("b", true);
    // The condition is tested after Idle has moved, so the fade begins at the end of this step and
    // Walk gets none of the 0.1 s. That is why Walk reads 0.3 after the next update and not 0.4.
    animator->Update(0.1f);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Walk"));
    animator->Update(0.3f);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_NEAR(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-5);
    // Brings the fade to 0.6 s, past its 0.5 s. Walk keeps its 0.6 and does not start over on
    // becoming current.
    animator->Update(0.3f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-5);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "rec exit Idle"), 1);

    animator->Play("Idle", 0, 0.5f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));  // at the next update
    // A zero step carries out the requested Play without moving time, so the start offset of 0.5
    // can be read back unchanged.
    animator->Update(0.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-6);

    animator->CrossFade("Walk", 0.25f, 0, 0.0f);  // a quarter of Idle's one-second length
    // A fade asked for by a call begins before time moves, unlike one started by a condition, so
    // this step counts: 0.1 + 0.2 = 0.3 s is past the 0.25 s after the second update.
    animator->Update(0.1f);
    EXPECT_TRUE(animator->IsInTransition(0));
    animator->Update(0.2f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
}

// Layers are applied in order on one property. The override layer at weight 0.5 blends base 0 and
// 10 to 5, and the additive layer adds nothing at weight 0. With both weights at 1 the override
// gives 10, and the additive layer puts its change on top.
TEST_F(AnimatorTest, LayerWeightsAndBlendingOfTransformCurves) {
    AnimationClip* base = Clip("Base", 1.0f, true);
    base->curves.push_back({"", "localPosition.x", Engine::AnimationCurve::Constant(0, 1, 0)});
    AnimationClip* over = Clip("Over", 1.0f, true);
    over->curves.push_back({"", "localPosition.x", Engine::AnimationCurve::Constant(0, 1, 10)});
    AnimationClip* add = Clip("Add", 1.0f, true);
    // Additive blending uses the distance from the first key: halfway the curve is at 2 and its
    // first key at 0, so it adds 2.
    add->curves.push_back({"", "localPosition.x", Engine::AnimationCurve({{0, 0}, {1, 4}})});
    AnimatorControllerLayer l1 = Layer("Override", {State("A", over)});
    l1.defaultWeight = 0.5f;
    AnimatorControllerLayer l2 = Layer("Additive", {State("A", add)});
    l2.blendingMode = AnimatorLayerBlendingMode::Additive;
    l2.defaultWeight = 0.0f;
    Animator* animator = MakeAnimator(Controller({}, {Layer("Base", {State("A", base)}), l1, l2}));
    EXPECT_EQ(animator->GetLayerIndex("Additive"), 2);
    EXPECT_EQ(animator->GetLayerIndex("Missing"), -1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.5f);
    animator->Update(0.5f);
    EXPECT_NEAR(animator->transform()->localPosition().x, 5.0f, 1e-4);
    animator->SetLayerWeight(2, 1.0f);
    animator->SetLayerWeight(1, 1.0f);
    // Applies the new weights at the same point in time, so that the difference comes from the
    // weights alone.
    animator->Update(0.0f);
    EXPECT_NEAR(animator->transform()->localPosition().x, 12.0f, 1e-4);  // 10, plus 2 above the first key
}

// The override replaces the clip with its length and its events. After one second the original has
// pinged at 0.5, while the swapped actor is at 1 / 4 = 0.25 of the long clip and has fired
// nothing.
TEST_F(AnimatorTest, OverrideControllerSwapsClips) {
    AnimationClip* shortClip = Clip("Short", 1.0f, true, {Event(0.5f, "Ping")});
    AnimationClip* longClip = Clip("Long", 4.0f, true, {Event(3.0f, "Say")});
    RuntimeAnimatorController* base = Controller({}, {Layer("Base", {State("A", shortClip)})});
    auto over = std::make_unique<AnimatorOverrideController>();
    over->runtimeAnimatorController = base;
    over->SetOverride("Short", longClip);
    EXPECT_EQ(over->animationClips(), std::vector<AnimationClip*>{longClip});
    Animator* original = MakeAnimator(base, "Original");
    Animator* swapped = MakeAnimator(over.get(), "Swapped");
    original->Update(1.0f);
    swapped->Update(1.0f);
    EXPECT_FLOAT_EQ(swapped->GetCurrentAnimatorStateInfo(0).length, 4.0f);
    EXPECT_NEAR(swapped->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5);
    EXPECT_EQ(Trace(), std::vector<std::string>{"ping"});
    // Ends exactly on the event at 3.0 s, which still belongs to this step.
    swapped->Update(2.0f);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"ping", "say "}));
}

// Kept state means both the current state and the parameters; a reset drops both. Nothing is
// updated after the object becomes active again, so the result is that of the switch itself and
// not of a transition taken anew.
TEST_F(AnimatorTest, KeepOrResetStateOnDisable) {
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        Animator* animator = MakeAnimator(TwoStates({{"b", CM::If, 0}}));
        EXPECT_TRUE(animator->keepAnimatorStateOnDisable());
        animator->SetKeepAnimatorStateOnDisable(keep);
        animator->SetBool("b", true);
        animator->Update(0.1f);
        animator->sceneObject()->SetActive(false);
        animator->sceneObject()->SetActive(true);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"), keep);
        EXPECT_EQ(animator->GetBool("b"), keep);
    }
}

TEST_F(AnimatorTest, ControllerSwapKeepsMatchingParameters) {
    Animator* animator = MakeAnimator(TwoStates({{"b", CM::If, 0}}));
    animator->SetFloat("f", 3.0f);
    animator->SetInteger("i", 4);
    RuntimeAnimatorController* other =
        Controller({Param("f", PT::Float), Param("i", PT::Bool)}, {Layer("Base", {State("C")})});
    animator->SetRuntimeAnimatorController(other);
    EXPECT_FLOAT_EQ(animator->GetFloat("f"), 3.0f);
    EXPECT_FALSE(animator->GetBool("i"));  // same name, other type: default
    EXPECT_EQ(animator->runtimeAnimatorController(), other);
    // The new first state is current at once, without an update.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("C"));
}

// A pooled actor is given the controller it already plays: the same as a swap (states from the
// start, parameters kept), with a changed override clip or state behaviours still built anew.
TEST_F(AnimatorTest, SettingTheSameControllerAgainRestartsItsStates) {
    AnimationClip* shortClip = Clip("Short", 1.0f, true);
    AnimationClip* longClip = Clip("Long", 4.0f, true);
    AnimatorState idle = State("Idle", shortClip);
    idle.transitions.push_back(To("Walk", {{"b", CM::If, 0}}));
    RuntimeAnimatorController* base = Controller({Param("b", PT::Bool), Param("t", PT::Trigger), Param("f", PT::Float)},
                                                 {Layer("Base", {idle, State("Walk", shortClip)})});
    auto over = std::make_unique<AnimatorOverrideController>();
    over->runtimeAnimatorController = base;

    struct Case {
        const char* name;
        RuntimeAnimatorController* controller;
        // Runs between playing the controller and setting it again. The clip comes as an argument
        // because a function pointer cannot capture it.
        void (*between)(AnimatorOverrideController&, AnimationClip* longClip);
        float walkLength;  // of the state played after the transition
    };
    const std::vector<Case> cases = {
        {"plain controller", base, [](AnimatorOverrideController&, AnimationClip*) {}, 1.0f},
        {"override unchanged", over.get(), [](AnimatorOverrideController&, AnimationClip*) {}, 1.0f},
        {"override swapped a clip meanwhile", over.get(),
         [](AnimatorOverrideController& o, AnimationClip* clip) { o.SetOverride("Short", clip); }, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one override controller, so a clip swapped in by an earlier case has to
        // be taken out before the animator is made.
        over->SetOverride("Short", nullptr);
        Animator* animator = MakeAnimator(c.controller);
        animator->SetBool("b", true);
        animator->SetTrigger("t");
        animator->SetFloat("f", 2.5f);
        // The bool leads to Walk. The trigger is tested by no transition and so is still set when
        // the controller is given again.
        animator->Update(0.5f);
        ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
        c.between(*over, longClip);
        // The pointer is the one already set, but its contents may have changed, so it cannot be
        // skipped as equal: in the third case "Short" now stands for the 4 s clip.
        animator->SetRuntimeAnimatorController(c.controller);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "states start again";
        EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
        EXPECT_TRUE(animator->GetBool("b"));
        EXPECT_TRUE(animator->GetBool("t")) << "a set trigger stays set over a swap";
        EXPECT_FLOAT_EQ(animator->GetFloat("f"), 2.5f);
        // The kept bool takes Idle to Walk again, where the length shows which clip was bound.
        animator->Update(0.5f);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
        EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, c.walkLength);
    }

    // State behaviours are made anew, as by any swap: the state is entered by a new one.
    AnimatorState dance = State("Dance", shortClip);
    dance.behaviours.push_back({"AnimationTests.Recorder", nlohmann::json::object()});
    Animator* dancer = MakeAnimator(Controller({}, {Layer("Base", {dance})}), "Dancer");
    const std::vector<Recorder*> before = dancer->GetBehaviours<Recorder>();
    ASSERT_EQ(before.size(), 1u);
    // Marks the old instance. The label tells old from new, while an address could be reused for
    // the new one; the old pointer must not be read after the swap.
    before[0]->label = "used";
    dancer->SetRuntimeAnimatorController(dancer->runtimeAnimatorController());
    const std::vector<Recorder*> after = dancer->GetBehaviours<Recorder>();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0]->label, "rec") << "a fresh behaviour";
}

// The unknown event comes round at 0.5, 1.5 and 2.5 and is warned about once. It does not hold up
// the event after it, which pings at 0.6, 1.6 and 2.6.
TEST_F(AnimatorTest, UnknownEventNameIsLoggedOncePerClipAndName) {
    AnimationClip* loop = Clip("Wave", 1.0f, true, {Event(0.5f, "Nobody"), Event(0.6f, "Ping")});
    Animator* animator = MakeAnimator(Controller({}, {Layer("Base", {State("A", loop)})}));
    // Asking whether a name has a receiver on the object calls nothing.
    EXPECT_TRUE(ClipEvents::HasReceiver(*animator->sceneObject(), "Ping"));
    EXPECT_FALSE(ClipEvents::HasReceiver(*animator->sceneObject(), "Nobody"));
    EXPECT_FALSE(ClipEvents::HasReceiver(*Engine::SceneObject::Create("Bare"), "Ping")) << "no component of its type";
    EXPECT_EQ(Trace(), std::vector<std::string>{});
    animator->Update(3.0f);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "ping"), 3);
    const auto warnings = Logs().Messages(Engine::LogLevel::Warning);
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& m) { return m.find("'Nobody' of clip 'Wave'") != std::string::npos; }),
              1);
}

// Events can be raised without an update, and the type of the argument goes with the receiver's
// parameter. The trace has no "enter" line: raising Exit calls the behaviours of A directly and
// does not play the state.
TEST_F(AnimatorTest, RaisedEventsReachReceiversAndStateBehaviours) {
    AnimatorState a = State("A");
    a.behaviours.push_back({"AnimationTests.Recorder", {{"label", "x"}}});
    Animator* animator = MakeAnimator(Controller({}, {Layer("Base", {a, State("B")})}));
    animator->RaiseClipEvent("Step", 7);
    animator->RaiseClipEvent("Weigh", 1.5f);
    animator->RaiseClipEvent("Say", std::string("hi"));
    animator->RaiseStateEvent(0, "A", StateEvent::Exit);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"step 7", "weigh 1.5", "say hi", "x exit A"}));
    // Only A carries a behaviour, so one is found although the layer has two states.
    EXPECT_EQ(animator->GetBehaviours<Recorder>().size(), 1u);
}

// The thrower comes before the recorder in the same state, so the recorder's lines prove that the
// exception ended one callback only: the next behaviour, the clip event and the later callbacks
// still ran.
TEST_F(AnimatorTest, ThrowingBehaviourIsLoggedAndTheAnimatorGoesOn) {
    AnimatorState a = State("A", Clip("Loop", 1.0f, true, {Event(0.5f, "Ping")}));
    a.behaviours.push_back({"AnimationTests.Thrower", nlohmann::json::object()});
    a.behaviours.push_back({"AnimationTests.Recorder", nlohmann::json::object()});
    Animator* animator = MakeAnimator(Controller({}, {Layer("Base", {a})}));
    animator->Update(0.6f);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "behaviour failed"));
    EXPECT_EQ(Trace(), (std::vector<std::string>{"rec enter A", "ping", "rec update A", "rec move A"}));
}

// Samples the animator at two points of a frame. The fields start at -1, a value the checks would
// reject if a callback had not run.
class Probe : public Engine::Behaviour {
public:
    Animator* animator = nullptr;
    float inUpdate = -1, inLate = -1;

protected:
    void Update() override { inUpdate = animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }
    void LateUpdate() override { inLate = animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }
};

// Update still sees the time of the frame before, 0, and LateUpdate sees this frame's 0.25, so
// scripts can correct a pose after the animators have moved it.
TEST_F(AnimatorTest, FrameAdvancesAnimatorsBetweenUpdateAndLateUpdateOnGameTime) {
    Animator* animator = MakeAnimator(TwoStates({}));
    auto* probe = animator->sceneObject()->AddComponent<Probe>();
    probe->animator = animator;
    Step(0.25);
    EXPECT_FLOAT_EQ(probe->inUpdate, 0.0f);
    EXPECT_NEAR(probe->inLate, 0.25f, 1e-5);
    // Game time stands still at scale 0, so the frame adds nothing.
    Engine::Time::SetTimeScale(0.0f);
    Step(0.25);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5);
    // Back to normal first, so that the last step is held back by the disabled animator alone. The
    // scale is global state and would otherwise stay at 0.
    Engine::Time::SetTimeScale(1.0f);
    animator->SetEnabled(false);
    Step(0.25);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5);
}

// A setter with an unknown name or the wrong type changes nothing and warns. The two sets and the
// read of "ghost" leave one warning in all, and reading it gives false.
TEST_F(AnimatorTest, MissingParametersAreLoggedOnceAndIgnored) {
    Animator* animator = MakeAnimator(TwoStates({}));
    animator->SetBool("ghost", true);
    animator->SetBool("ghost", true);
    animator->SetFloat("b", 1.0f);  // wrong type
    EXPECT_FALSE(animator->GetBool("ghost"));
    // A hash of the name reaches the same parameter as the name does; "f" was not set and reads 0.
    EXPECT_EQ(animator->GetFloat(Animator::StringToHash("f")), 0.0f);
    const auto warnings = Logs().Messages(Engine::LogLevel::Warning);
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& m) { return m.find("'ghost'") != std::string::npos; }),
              1);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Warning, "'b'"));
}

}  // namespace
}  // namespace AnimationTests
