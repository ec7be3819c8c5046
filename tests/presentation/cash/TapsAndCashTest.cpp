/*
 * Drives taps and flying income numbers through simulated frames of fixed length and checks what
 * the player would see or feel. A tap enters through the input router, may be kept by a blocking
 * target under the finger, and otherwise reaches the tap processor, whose countdown raises an
 * interpolant that a curve turns into the universe's speed multiplier. The cash tests select a
 * room that holds a locator, run frames, and then read the controller's active list, the pool and
 * a static spawn counter. Both halves configure components on inactive objects, so activation has
 * to come last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/parameters/Parameter.h"
#include "economy/settings/Settings.h"
#include "platform/math/Random.h"
#include "platform/native/NativePlugin.h"
#include "platform/physics/Collider.h"
#include "platform/pool/IPoolable.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Tweens.h"
#include "presentation/cash/FlyingCash.h"
#include "presentation/cash/FlyingCashController.h"
#include "presentation/cash/FlyingCashLocator.h"
#include "presentation/cash/PoolUtils.h"
#include "presentation/input/InteractiveTapTarget.h"
#include "tests/presentation/PresentationFixture.h"
#include "ui/widgets/AbstractTextSetter.h"

namespace {

using namespace PresentationTests;
using Engine::LogLevel;
using Engine::Vector3;

// The count runs on for the whole test, so a test with several taps compares it with an earlier
// reading.
std::size_t Vibrations() { return Engine::NativePlugin::CallsTo("com.tarnwick.vesk.utils.Vibrator", "vibrate").size(); }

class TapTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        AddWorld("man.dat", 1.0);
        MakeUniverse();
        Boot();
        // The tests take a vibrate call as the sign that a tap was accepted, which works only with
        // the setting on.
        Vesk::Settings::SetVibrateEnabled(true);
        Engine::SceneObject* cameraObject = MakeObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        // Standing back on the z axis lets a tap at the screen's centre reach a target left at the
        // origin.
        cameraObject->transform()->SetLocalPosition({0, 0, -10});
        cameraObject->AddComponent<Engine::Camera>();
        input = MakeObjectWith<InputController>("Input");
        processor = MakeTapProcessor(Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    }

    // The object stays inactive until the curve and the countdown are set, because activation is
    // when the processor examines its curve: a curve with too few keys logs its error there.
    TapProcessor* MakeTapProcessor(const Engine::AnimationCurve& curve) {
        Engine::SceneObject* object = MakeObject("Taps");
        object->SetActive(false);
        auto* made = object->AddComponent<TapProcessor>();
        made->tapInterpolantCurve = curve;
        made->noTapCountdownDuration = 0.5f;
        object->SetActive(true);
        return made;
    }

    // The target keeps its default place at the origin, and the collider is what the tap can hit.
    // The listener captures the fixture and adds to the shared targetTaps, so a test that makes
    // several targets resets the counter itself.
    InteractiveTapTarget* MakeTarget(bool blocking) {
        Engine::SceneObject* bell = MakeObject("Bell");
        bell->AddComponent<Engine::Physics::BoxCollider>();
        auto* target = bell->AddComponent<InteractiveTapTarget>();
        target->blockFurtherTap = blocking;
        target->onTapped.AddListener(this, "tapped", [this](InteractiveTapTarget*) { ++targetTaps; });
        return target;
    }

    double UniverseTapSpeed() const { return universe->TapSpeedMultiplier()->Value().Value(); }

    InputController* input = nullptr;
    TapProcessor* processor = nullptr;
    int targetTaps = 0;
};

TEST_F(TapTest, OneTapSpeedsUpForItsCountdownAndThenSlowsDownAtTheSameRate) {
    std::vector<Engine::Vector2> tapped;
    TapProcessor::OnTapped.Add(this, "tapped", [&tapped](const Engine::Vector2& at) { tapped.push_back(at); });
    input->OnTap(FingerAt(10, 10));  // nothing there: a void tap
    EXPECT_EQ(tapped.size(), 1u);
    EXPECT_EQ(Vibrations(), 1u);
    // Ten frames of 0.05 s use up the 0.5 s countdown. The interpolant climbs by 1 per second, so
    // it stands at 0.5, and the linear curve makes that a multiplier of 1 + 0.5 = 1.5.
    RunFrames(10, 0.05);
    EXPECT_NEAR(processor->tapInterpolant, 0.5f, 1e-4f);
    EXPECT_NEAR(UniverseTapSpeed(), 1.5, 1e-4);
    EXPECT_NEAR(processor->TapSpeedMultiplier().Value(), 1.5, 1e-4);
    RunFrames(5, 0.05);
    EXPECT_NEAR(processor->tapInterpolant, 0.25f, 1e-4f);
    // Half a second of falling from 0.25 would end at -0.25; the exact zero shows that the fall
    // stops at the bottom.
    RunFrames(10, 0.05);
    EXPECT_EQ(processor->tapInterpolant, 0.0f);
    EXPECT_DOUBLE_EQ(UniverseTapSpeed(), 1.0);
}

TEST_F(TapTest, ATapThatStartsOverTheInterfaceDoesNothing) {
    int voids = 0;
    InputController::OnTapVoid.Add(this, "void", [&voids](const Engine::Input::Finger&) { ++voids; });
    MakeTarget(true);
    input->OnTap(FingerAt(270, 480, true));
    // The processor is also called directly, past the router, so each of the two has to refuse the
    // finger by itself. The position is the one that would hit the target, which leaves the
    // interface flag as the reason for the refusal.
    processor->OnTap(FingerAt(270, 480, true));
    EXPECT_EQ(voids, 0);
    EXPECT_EQ(targetTaps, 0);
    EXPECT_EQ(Vibrations(), 0u);
    EXPECT_EQ(processor->noTapCountdown, 0.0f);
}

TEST_F(TapTest, ABlockingTargetTakesTheTapAndANonBlockingOneSharesIt) {
    struct Case {
        bool blocking;
        std::size_t vibrations;
        bool spedUp;
    };
    for (const Case& c : {Case{true, 0, false}, Case{false, 1, true}}) {
        SCOPED_TRACE(c.blocking);
        targetTaps = 0;
        InteractiveTapTarget* target = MakeTarget(c.blocking);
        const std::size_t before = Vibrations();
        // Cleared so that a positive countdown afterwards can come only from this case's tap.
        processor->noTapCountdown = 0.0f;
        input->OnTap(FingerAt(270, 480));  // the screen's centre: the bell at the origin
        EXPECT_EQ(targetTaps, 1);
        EXPECT_EQ(Vibrations() - before, c.vibrations);
        EXPECT_EQ(processor->noTapCountdown > 0.0f, c.spedUp);
        // Removed at once, since the next case puts its own bell at the same spot and expects
        // exactly one hit.
        Engine::Object::DestroyImmediate(target->sceneObject());
    }
}

TEST_F(TapTest, AClickOfTheTouchFacadeReachesTheTarget) {
    MakeTarget(true);
    // A click takes two steps, one that sees the finger down and one that sees it lifted, so each
    // state needs its own frame.
    Engine::Input::Touch::InjectFinger(0, {270, 480}, true);
    Step();
    Engine::Input::Touch::InjectFinger(0, {270, 480}, false);
    Step();
    EXPECT_EQ(targetTaps, 1);
    input->SetEnabled(false);
    Engine::Input::Touch::InjectFinger(0, {270, 480}, true);
    Step();
    Engine::Input::Touch::InjectFinger(0, {270, 480}, false);
    Step();
    EXPECT_EQ(targetTaps, 1) << "a disabled router hears nothing";
}

TEST_F(TapTest, TheCurveSetsTheMultiplierWithinOneAndTheMaximum) {
    struct Case {
        const char* name;
        Engine::AnimationCurve curve;
        double multiplier;
    };
    // On the scale of the linear case an end value of 1.5 would give 1 + 1.5 = 2.5, which is cut
    // to the maximum of 2. The curve after it would give 1 - 0.5 = 0.5, which is raised to 1.
    Engine::AnimationCurve above(std::vector<Engine::Keyframe>{{0.0f, 0.0f}, {1.0f, 1.5f}});
    Engine::AnimationCurve below(std::vector<Engine::Keyframe>{{0.0f, 0.0f}, {1.0f, -0.5f}});
    const std::vector<Case> cases = {
        {"linear 0 to 1", Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f), 2.0},
        {"above 1 gives the maximum", above, 2.0},
        {"below 0 gives 1", below, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TapProcessor* made = MakeTapProcessor(c.curve);
        processor->SetEnabled(false);
        made->OnTap(FingerAt(10, 10));
        // The first tap started a countdown of 0.5 s, enough to bring the interpolant only to 0.5.
        // The longer duration takes effect through the second tap, and the 25 frames that follow
        // (1.25 s) then pass the full second needed to reach 1, where it stays.
        made->noTapCountdownDuration = 10.0f;
        made->OnTap(FingerAt(10, 10));
        RunFrames(25, 0.05);
        EXPECT_NEAR(made->tapInterpolant, 1.0f, 1e-4f);
        EXPECT_NEAR(made->TapSpeedMultiplier().Value(), c.multiplier, 1e-5);
        Engine::Object::DestroyImmediate(made->sceneObject());
        // The multiplier belongs to the universe and outlives the destroyed processor, so it is
        // put back to neutral by hand for the next case.
        universe->TapSpeedMultiplier()->SetValue(Vesk::SecuredDouble(1.0));
    }
}

TEST_F(TapTest, ACurveOfOneKeyKeepsTheMultiplierAtOne) {
    processor->SetEnabled(false);
    // The single key has the value 1, which would double the speed if it were evaluated; the
    // processor is expected to stay at 1 instead.
    Engine::AnimationCurve single(std::vector<Engine::Keyframe>{{0.0f, 1.0f}});
    TapProcessor* made = MakeTapProcessor(single);
    EXPECT_EQ(Logs().Count(LogLevel::Error, "The tap curve needs two keys"), 1u);
    made->OnTap(FingerAt(10, 10));
    RunFrames(10, 0.05);
    EXPECT_DOUBLE_EQ(made->TapSpeedMultiplier().Value(), 1.0);
}

// A poolable that counts the copies handed out.
class SpawnCounter : public Engine::Behaviour, public Engine::IPoolable {
public:
    // Static because every pooled copy carries its own component while the tests want one total.
    // It also outlives the fixture, so SetUp has to zero it.
    static inline int spawns = 0;
    void OnSpawn() override { ++spawns; }
    void OnDespawn() override {}
};

class FlyingCashTest : public PresentationFixture {
protected:
    // The room, its speed parameter and the locator exist before the controller is activated, and
    // the visual world is initialised before a world and a room are selected. The test room passes
    // its speed parameter on as the frequency of the flying cash, which gives the tests a handle
    // on the spawn rate.
    void SetUp() override {
        PresentationFixture::SetUp();
        SpawnCounter::spawns = 0;
        AddWorld("man.dat", 1.0);
        MakeUniverse();
        Boot();
        G(0).Upgrade();
        MakeVisualWorld();
        room = MakeRoom("Health", rooms->sceneObject());
        speed = std::make_shared<Vesk::Parameter>("speed", 1.0);
        room->speedNode = speed;
        MakeObjectWith<FlyingCashLocator>("Cash Anchor", room->sceneObject());

        Engine::SceneObject* numberTemplate = MakeTemplate("Flying Number");
        auto* text = numberTemplate->AddComponent<Engine::Render::TextMesh>();
        auto* setter = numberTemplate->AddComponent<SceneTextSetter>();
        setter->replaceTemplate = "+{0}";
        auto* fc = numberTemplate->AddComponent<FlyingCash>();
        fc->text = text;
        fc->textSetter = Engine::Ref<AbstractTextSetter>(setter);
        numberTemplate->AddComponent<SpawnCounter>();

        Engine::SceneObject* cashObject = MakeObject("Flying Cash", visual->sceneObject());
        cashObject->SetActive(false);
        cash = cashObject->AddComponent<FlyingCashController>();
        cash->objectPool = numberTemplate;
        cash->incomeParam.name = "IncomeFinal";
        // A number about half a unit tall in the rig's view of 16 units.
        cash->orthoScaleMultiplier = 3.0f;
        cash->orthoPowerFactor = 1.0f;
        cash->cashProperties = {Engine::Ref<FlyingCash>(fc), 1.0f, 3.0f, 1.5f, 1.0f, 0.2f};
        cashObject->SetActive(true);

        visual->PreInit();
        visual->Init();
        rooms->OnWorldChanged(&W(0));
        rooms->SelectRoom(RoomType::Health, true);
    }

    TestRoom* room = nullptr;
    std::shared_ptr<Vesk::Parameter> speed;
    FlyingCashController* cash = nullptr;
};

TEST_F(FlyingCashTest, ANumberRisesEveryTwoSecondsAndEverySecondWhileSpedUp) {
    RunSeconds(10.0, 0.05);
    const int calm = SpawnCounter::spawns;
    // Ten seconds at one number every two seconds make 5; the lower bound allows for waits that
    // run over to the next frame. At double speed the same span makes about 10.
    EXPECT_GE(calm, 4);
    EXPECT_LE(calm, 5);
    speed->SetValue(Vesk::SecuredDouble(2.0));
    EXPECT_DOUBLE_EQ(room->FlyingCashFreqParameter()->Value().Value(), 2.0);
    RunSeconds(10.0, 0.05);
    EXPECT_GE(SpawnCounter::spawns - calm, 9);
    EXPECT_LE(SpawnCounter::spawns - calm, 11);
    ASSERT_GT(cash->ActiveCount(), 0);
    FlyingCash* number = cash->ActiveCashes().front();
    EXPECT_EQ(number->Text()->text(), "+" + (*W(0).Parameters())["IncomeFinal"]->Value().ToString());
}

TEST_F(FlyingCashTest, CameraMovesInQuickSuccessionHoldSpawningUntilAfterTheLast) {
    RunSeconds(3.0, 0.05);
    ASSERT_GT(cash->ActiveCount(), 0);
    room->OnCameraModifying.Invoke();
    EXPECT_EQ(cash->ActiveCount(), 0) << "the numbers in flight go back";
    RunSeconds(0.2, 0.05);
    room->OnCameraModified.Invoke();
    // By now 0.5 s have passed since the first event but only 0.3 s since the last, and the lock
    // still holds. It opens within the next 0.1 s, so the delay is counted from the last event.
    RunSeconds(0.3, 0.05);
    EXPECT_TRUE(cash->locked);
    RunSeconds(0.1, 0.05);
    EXPECT_FALSE(cash->locked);
}

TEST_F(FlyingCashTest, NumbersWobbleNotReversedThenReversedThenNeverThreeAlike) {
    Engine::Random::InitState(7);
    std::vector<bool> sides;
    // Each call returns the side for the next number and also records it, so calling it in a loop
    // plays through the sequence without spawning anything.
    for (int i = 0; i < 200; ++i) sides.push_back(cash->IsPreviousEntriesDuplicated());
    EXPECT_FALSE(sides[0]);
    EXPECT_TRUE(sides[1]);
    for (std::size_t i = 2; i < sides.size(); ++i) {
        EXPECT_FALSE(sides[i] == sides[i - 1] && sides[i - 1] == sides[i - 2]) << "at " << i;
    }
    Engine::Random::InitState(7);
    std::vector<bool> again;
    // The seed alone does not fix the sequence: the recorded sides steer it too, and the first two
    // results follow from an empty history.
    cash->previousInstances.clear();
    for (int i = 0; i < 200; ++i) again.push_back(cash->IsPreviousEntriesDuplicated());
    EXPECT_EQ(again, sides) << "the same seed, the same sides";
}

TEST_F(FlyingCashTest, ANumberGoesBackToThePoolOnceWhateverEndsIt) {
    RunSeconds(2.5, 0.05);
    ASSERT_EQ(cash->ActiveCount(), 1);
    FlyingCash* number = cash->ActiveCashes().front();
    cash->DespawnCash(number);
    cash->DespawnCash(number);
    EXPECT_FALSE(Engine::Pool::IsSpawned(number->sceneObject()));
    EXPECT_FALSE(Logs().Contains(LogLevel::Warning, "Pool: cannot despawn"));
    EXPECT_EQ(cash->ActiveCount(), 0);

    // One that rises out of every camera's view goes back before its tween ends.
    cash->cashProperties.verticalLength = 20.0f;
    // Up to 60 frames, or 3 s, cover the two-second wait. Stopping on the first number leaves the
    // following second free of another spawn, so an empty list can only mean that this number has
    // gone.
    for (int frame = 0; frame < 60 && cash->ActiveCount() == 0; ++frame) Step(0.05);
    ASSERT_EQ(cash->ActiveCount(), 1) << "a fresh number counts as seen";
    RunSeconds(1.0, 0.05);
    EXPECT_EQ(cash->ActiveCount(), 0) << "gone while its tween still runs";
}

TEST_F(FlyingCashTest, WithoutALocatorOrARoomCameraNothingSpawnsAndTheLoopGoesOn) {
    Engine::Object::DestroyImmediate(FlyingCashLocator::activeLocator());
    RunSeconds(5.0, 0.05);
    EXPECT_EQ(SpawnCounter::spawns, 0);
    MakeObjectWith<FlyingCashLocator>("Second Anchor", room->sceneObject());
    // A little more than one two-second wait: a loop that kept running without an anchor spawns
    // once in it, and a loop that had ended would leave the count at 0.
    RunSeconds(2.1, 0.05);
    EXPECT_EQ(SpawnCounter::spawns, 1);
}

TEST_F(FlyingCashTest, PoolHousekeepingRemovesOnePoolAndForgetsThoseOfDestroyedTemplates) {
    RunSeconds(2.5, 0.05);
    Engine::SceneObject* other = MakeTemplate("Other");
    // Spawning from a template creates its pool, which brings the registry to two beside the pool
    // of the flying numbers.
    Engine::Pool::Spawn(*other, Vector3::zero(), Engine::Quaternion::identity());
    EXPECT_EQ(Engine::Pool::Registry().size(), 2u);
    EXPECT_TRUE(PoolUtils::RemovePool(other));
    EXPECT_FALSE(PoolUtils::RemovePool(other));
    EXPECT_EQ(Engine::Pool::Registry().size(), 1u);
    // Here objectPool refers to the number template itself, so destroying it leaves a pool without
    // a template for CleanPools to drop.
    Engine::Object::DestroyImmediate(cash->objectPool.Get());
    PoolUtils::CleanPools();
    EXPECT_TRUE(Engine::Pool::Registry().empty());
}

}  // namespace
