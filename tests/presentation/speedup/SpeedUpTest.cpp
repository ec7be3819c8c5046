/*
 * Checks how a room's speed reaches the things that move in it, and how activators switch objects
 * on and off as game values change. In the first half a parameter drives a test room, whose
 * listener scales animators, spinners, particles and tween groups from their own starting speeds.
 * In the second half a booted world supplies generators and an aspect, and raising their levels
 * must fire events or show objects at the right moment. Listeners and many of the activators are
 * made on inactive objects, because enabling is itself a tested step and their fields have to be
 * filled before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/quick/Spinner.h"
#include "economy/parameters/Parameter.h"
#include "platform/animation/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "presentation/speedup/Activators.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "presentation/speedup/TweenSpeedup.h"
#include "tests/presentation/PresentationFixture.h"

namespace {

using namespace PresentationTests;
using Engine::LogLevel;

class SpeedUpTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        room = MakeRoom("Room", nullptr);
        source = std::make_shared<Vesk::Parameter>("speed", 1.0);
        // The speed source is attached before the room is initialised and activated. The room then
        // runs without a world, since only its speed matters here.
        room->speedNode = source;
        room->PreInit();
        room->OnWorldChanged(nullptr);
        room->Activate();
    }

    // Returns a listener that has not been enabled yet, so a test can add targets first and then
    // watch what enabling does. Each multiplier it announces is appended to heard.
    RoomSpeedUpListener* MakeListener(Engine::SceneObject* parent) {
        Engine::SceneObject* object = MakeObject("Props", parent);
        object->SetActive(false);
        auto* listener = object->AddComponent<RoomSpeedUpListener>();
        listener->onSpeedChanged.AddListener(this, "heard", [this](float m) { heard.push_back(m); });
        return listener;
    }
    void Speed(double v) { source->SetValue(Vesk::SecuredDouble(v)); }

    TestRoom* room = nullptr;
    std::shared_ptr<Vesk::Parameter> source;
    std::vector<float> heard;
};

TEST_F(SpeedUpTest, EveryTargetRunsAtTheRoomsSpeedTimesItsOwn) {
    RoomSpeedUpListener* listener = MakeListener(room->sceneObject());
    Engine::SceneObject* props = listener->sceneObject();
    auto* animator = MakeObjectWith<Engine::Animation::Animator>("Fan", props);
    animator->SetSpeed(0.5f);
    auto* spinner = MakeObjectWith<Tolvane::Spinner>("Spinner", props);
    spinner->speedScale = 2.0f;
    auto* chimney = MakeObjectWith<Engine::Render::ParticleSystem>("Chimney", props);
    chimney->simulationSpeed = 0.25f;
    chimney->rateOverTimeMultiplier = 3.0f;
    auto* group = MakeObjectWith<TweenSpeedup>("Group", props);
    // Called after the children exist but while their parent is still inactive, so collecting has
    // to find inactive objects as well.
    listener->CollectTargets();
    listener->affectParticlesEmission = true;
    props->SetActive(true);

    // Each value is its own start times 3: the animator's 0.5 becomes 1.5 and the emission rate of
    // 3 becomes 9.
    Speed(3.0);
    EXPECT_FLOAT_EQ(animator->speed(), 1.5f);
    EXPECT_FLOAT_EQ(spinner->speedScale, 6.0f);
    EXPECT_FLOAT_EQ(chimney->simulationSpeed, 0.75f);
    EXPECT_FLOAT_EQ(chimney->rateOverTimeMultiplier, 9.0f);
    EXPECT_FLOAT_EQ(group->timeScale(), 3.0f);
    // Going back to 1 must restore the starting values. Scaling the current speed instead would
    // leave the animator at 1.5.
    Speed(1.0);
    EXPECT_FLOAT_EQ(animator->speed(), 0.5f);
    EXPECT_FLOAT_EQ(spinner->speedScale, 2.0f);
    EXPECT_FLOAT_EQ(chimney->simulationSpeed, 0.25f);
    EXPECT_FLOAT_EQ(chimney->rateOverTimeMultiplier, 3.0f);
    EXPECT_FLOAT_EQ(group->timeScale(), 1.0f);
    // One entry each for the animator, the spinner and the group, and two for the chimney.
    EXPECT_EQ(listener->defaultSpeedDict.size(), 5u) << "the particles' two speeds are kept apart";

    // A target destroyed and another made: its entry is never taken for the newcomer.
    Engine::Object::DestroyImmediate(animator->sceneObject());
    auto* fresh = MakeObjectWith<Engine::Animation::Animator>("New Fan", props);
    fresh->SetSpeed(2.0f);
    // Added straight to the list, without collecting again, so its own speed has to be picked up
    // at the next change. That gives 2 x 2 = 4; the old fan's 0.5 would give 1.
    listener->targetAnimators.emplace_back(fresh);
    Speed(2.0);
    EXPECT_FLOAT_EQ(fresh->speed(), 4.0f);
}

TEST_F(SpeedUpTest, EnablingAppliesTheRoomsSpeedForcedAndChangesApplyOnce) {
    Speed(2.0);
    RoomSpeedUpListener* listener = MakeListener(room->sceneObject());
    // Brings the listener level with the room's 2 while it is still inactive, so that only a
    // forced update can announce 2 on enabling.
    listener->ForceSpeed(2.0f);
    heard.clear();
    listener->sceneObject()->SetActive(true);
    EXPECT_EQ(heard, std::vector<float>{2.0f}) << "forced, although it already was 2";
    Speed(3.0);
    Speed(3.0);
    EXPECT_EQ(heard, (std::vector<float>{2.0f, 3.0f}));
    // A forced speed holds only until the room's speed next changes; the step from 3 to 2 below
    // replaces it.
    listener->ForceSpeed(5.0f);
    EXPECT_FLOAT_EQ(listener->SpeedMult(), 5.0f);
    Speed(2.0);
    EXPECT_FLOAT_EQ(listener->SpeedMult(), 2.0f);
    listener->SetEnabled(false);
    Speed(4.0);
    EXPECT_FLOAT_EQ(listener->SpeedMult(), 2.0f) << "disabled, it keeps the last speed";
}

// With no room above it, the listener announces nothing on enabling and stays at 1, but ForceSpeed
// still works.
TEST_F(SpeedUpTest, AListenerOutsideARoomKeepsItsSpeed) {
    RoomSpeedUpListener* listener = MakeListener(nullptr);
    listener->sceneObject()->SetActive(true);
    EXPECT_TRUE(heard.empty());
    Speed(3.0);
    EXPECT_FLOAT_EQ(listener->SpeedMult(), 1.0f);
    listener->ForceSpeed(2.0f);
    EXPECT_FLOAT_EQ(listener->SpeedMult(), 2.0f);
}

TEST_F(SpeedUpTest, ATweenGroupRetimesItsLiveTweensAndNewOnesStartAtItsScale) {
    Engine::SceneObject* owner = MakeObject("Walker");
    auto* group = owner->AddComponent<TweenSpeedup>();
    // The group finds its tweens by this id, so both tweens below are given the same owner.
    group->tweenID = Engine::Ref<Engine::Object>(owner);
    float a = 0.0f, b = 0.0f;
    auto first = Engine::Tween::Tweens::To<float>([&] { return a; }, [&](const float& v) { a = v; }, 1.0f, 1.0f);
    first.SetId(owner);
    group->SetTimeScale(2.0f);
    EXPECT_FLOAT_EQ(first.timeScale(), 2.0f);
    auto second = Engine::Tween::Tweens::To<float>([&] { return b; }, [&](const float& v) { b = v; }, 1.0f, 1.0f);
    // A new tween does not pick up the group's scale by itself here; whoever makes it asks for the
    // scale and sets it.
    second.SetId(owner).SetTimeScale(TweenSpeedup::GetTweenSpeed(owner));
    EXPECT_FLOAT_EQ(second.timeScale(), 2.0f);
    EXPECT_FLOAT_EQ(TweenSpeedup::GetTweenSpeed(group), 2.0f) << "a component's object counts";
    EXPECT_FLOAT_EQ(TweenSpeedup::GetTweenSpeed(nullptr), 1.0f);
    EXPECT_FLOAT_EQ(TweenSpeedup::GetTweenSpeed(MakeObject("Plain")), 1.0f);
    // At scale 2, 0.3 seconds cover 0.6 of the one-second tween; unscaled they would cover only
    // 0.3.
    RunSeconds(0.3);
    EXPECT_GT(a, 0.5f);
}

class ActivatorTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        AddWorld("man.dat", 1.0);
        MakeUniverse();
        Boot();
        W(0).AddGold(Vesk::SecuredDouble(1e6));
    }
    // Makes the component on an inactive object, so that its enabling waits until the test has
    // filled in the fields and activates the object.
    template <class T>
    T* Disabled(const std::string& name) {
        Engine::SceneObject* object = MakeObject(name);
        object->SetActive(false);
        return object->AddComponent<T>();
    }
};

TEST_F(ActivatorTest, AGeneratorEventFiresOnceAndInstantlyOnlyWhileWatched) {
    struct Case {
        const char* name;
        int levelAtEnable;
        int targetedLevel;
        bool invert;
        std::vector<std::string> atEnable;
        // The whole record since enabling, not just what the upgrades added.
        std::vector<std::string> afterUpgrade;
    };
    // The level must be above the target, not equal to it: level 1 passes a target of 0 but not of
    // 1, until the first upgrade makes it 2. A condition already met at enabling gives the plain
    // event alone; one met later gives the instant event too.
    const std::vector<Case> cases = {
        {"level 1 over 0", 1, 0, false, {"event"}, {"event"}},
        {"level 0 then upgraded", 0, 0, false, {}, {"event", "instant"}},
        {"inverted at level 0", 0, 0, true, {"event"}, {"event"}},
        {"level 1 over 1", 1, 1, false, {}, {"event", "instant"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one generator, so each sets its level anew before its activator is
        // enabled.
        G(0).SetCurrentLevel(c.levelAtEnable);
        auto* activator = Disabled<GeneratorActivatorEvent>("Activator");
        activator->generator = Engine::Ref<Generator>(&G(0));
        activator->targetedLevel = c.targetedLevel;
        activator->invert = c.invert;
        std::vector<std::string> fired;
        activator->onGeneratorEvent.AddListener(this, "event", [&fired] { fired.push_back("event"); });
        activator->onInstantEvent.AddListener(this, "instant", [&fired] { fired.push_back("instant"); });
        activator->sceneObject()->SetActive(true);
        EXPECT_EQ(fired, c.atEnable);
        G(0).Upgrade();
        // The condition still holds after this second upgrade, so a repeated event would show in
        // the record.
        G(0).Upgrade();
        EXPECT_EQ(fired, c.afterUpgrade);
        activator->SetEnabled(false);
        activator->SetEnabled(true);
        EXPECT_EQ(fired, c.afterUpgrade) << "it never fires again";
        // The listeners hold a reference to this pass's fired, so the activator must go before
        // that vector does.
        Engine::Object::DestroyImmediate(activator->sceneObject());
    }
}

TEST_F(ActivatorTest, AGeneratorStateShowsItsObjectAndReplaysOnlyOnARealChange) {
    G(0).SetCurrentLevel(0);
    auto* activator = Disabled<GeneratorBasedActivator>("Activator");
    Engine::SceneObject* target = MakeObject("Desk");
    Engine::SceneObject* pop = MakeObject("Pop");
    activator->generator = Engine::Ref<Generator>(&G(0));
    activator->objectTarget = target;
    activator->animationTarget = pop;
    activator->sceneObject()->SetActive(true);
    EXPECT_FALSE(target->activeSelf());
    EXPECT_FALSE(pop->activeSelf());
    G(0).Upgrade();
    EXPECT_TRUE(target->activeSelf());
    EXPECT_TRUE(pop->activeSelf()) << "the appearance plays";
    // Switched off by hand, so that a replay would be seen as the object coming back on.
    pop->SetActive(false);
    G(0).Upgrade();
    EXPECT_FALSE(pop->activeSelf()) << "1 to 2 changes nothing";
}

TEST_F(ActivatorTest, VisualStatesFollowTheAspectsLevelWithTheAnimationOnlyLive) {
    Aspect& health = *W(0).AspectHealth();
    health.VisualLevel().SetValue(0);
    auto* activator = Disabled<VisualBasedActivator>("Pads");
    std::vector<Engine::SceneObject*> pads, pops;
    for (int k = 1; k <= 3; ++k) {
        VisualBasedActivator::State state;
        // The three states ask for a level of at least 1, 2 and 3, so level 2 turns on the first
        // two pads.
        state.condition.b = static_cast<float>(k);
        state.condition.comp = Tolvane::NumericComparison::ComparisionType::GEqual;
        pads.push_back(MakeObject("Pad" + std::to_string(k)));
        pads.back()->SetActive(false);
        pops.push_back(MakeObject("Pop" + std::to_string(k)));
        pops.back()->SetActive(false);
        state.gameObject = pads.back();
        state.animation = pops.back();
        activator->states.push_back(state);
    }
    health.VisualLevel().SetValue(2);
    activator->sceneObject()->SetActive(true);
    EXPECT_TRUE(pads[0]->activeSelf());
    EXPECT_TRUE(pads[1]->activeSelf());
    EXPECT_FALSE(pads[2]->activeSelf());
    EXPECT_FALSE(pops[1]->activeSelf()) << "at enable without the animation";
    health.VisualLevel().SetValue(3);
    EXPECT_TRUE(pads[2]->activeSelf());
    EXPECT_TRUE(pops[2]->activeSelf());
    EXPECT_FALSE(pops[0]->activeSelf()) << "a state already on is left alone";
    // Disabling also switches off an appearance animation that is still on, but leaves the pads as
    // they are.
    activator->SetEnabled(false);
    EXPECT_FALSE(pops[2]->activeSelf());
    health.VisualLevel().SetValue(0);
    EXPECT_TRUE(pads[2]->activeSelf()) << "disabled, it no longer follows";
}

TEST_F(ActivatorTest, ValuesSwitchObjectsAndBehavioursByTheComparison) {
    auto* activator = MakeObjectWith<ValueBasedActivator>("Gauge");
    activator->condition.b = 0.5f;
    activator->condition.comp = Tolvane::NumericComparison::ComparisionType::Greater;
    Engine::SceneObject* lamp = MakeObject("Lamp");
    auto* spinner = MakeObjectWith<Tolvane::Spinner>("Fan");
    // The flag reverses the result for that target. A scene object is switched by its active
    // state, a behaviour by its enabled state, and the empty last entry must be passed over.
    activator->targets = {{Engine::Ref<Engine::Object>(lamp), false}, {Engine::Ref<Engine::Object>(spinner), true}, {}};
    activator->UpdateValue(1.0f);
    EXPECT_TRUE(lamp->activeSelf());
    EXPECT_FALSE(spinner->enabled());
    // The comparison is strict, so 0.5 against 0.5 fails and both targets flip.
    activator->UpdateValue(0.5f);
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_TRUE(spinner->enabled());
}

TEST_F(ActivatorTest, AnActivatorWithoutItsGeneratorSaysSoOnceAndDoesNothing) {
    auto* event = Disabled<GeneratorActivatorEvent>("Event");
    auto* state = Disabled<GeneratorBasedActivator>("State");
    Engine::SceneObject* target = MakeObject("Target");
    state->objectTarget = target;
    event->sceneObject()->SetActive(true);
    state->sceneObject()->SetActive(true);
    // Enabling a second time must not log the error again.
    event->SetEnabled(false);
    event->SetEnabled(true);
    EXPECT_EQ(Logs().Count(LogLevel::Error, "[Event] no generator"), 1u);
    EXPECT_EQ(Logs().Count(LogLevel::Error, "[State] no generator"), 1u);
    EXPECT_TRUE(target->activeSelf());
}

TEST_F(ActivatorTest, AnEnablingAffectorFollowsItsOwnEnabledState) {
    Engine::SceneObject* target = MakeObject("Target");
    auto* affector = MakeObjectWith<EnablingAffector>("Affector");
    affector->target = target;
    affector->invert = true;
    // The affector was created enabled, before its fields were set; turning it off and on makes it
    // act with them.
    affector->SetEnabled(false);
    affector->SetEnabled(true);
    EXPECT_FALSE(target->activeSelf());
    affector->SetEnabled(false);
    EXPECT_TRUE(target->activeSelf());
    // Called directly, it acts even while the affector is disabled, and the inversion still
    // applies.
    affector->Affect(true);
    EXPECT_FALSE(target->activeSelf());
}

}  // namespace
