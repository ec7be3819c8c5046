/*
 * Steps the cooking stage through simulated frames to check its cycle, dish, hiding, effects and
 * bubbles, then checks how the make-up character looks after each animation call. The kitchen
 * fixture wires cook, places, dish and effects under an inactive environment; a test adjusts
 * ranges or room speed, switches the environment on and steps until the state it needs appears.
 * The make-up fixture has no stage: its test calls the animation handlers by hand, in the order of
 * the routine, and compares the visible objects as strings of digits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stages/woman/WomanCookingStage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::SceneObject;
using State = WomanCookingStage::State;

// The four places one unit apart; the cook walks fast, so a walk costs a few frames.
class WomanCookingStageTest : public TestSupport::StageHarness {
protected:
    // The kitchen is left inactive here so that a test can still change time ranges, speed or
    // effects before the stage first runs. Each test has to switch it on itself.
    void SetUp() override {
        StageHarness::SetUp();
        MakeAspectRoom();
        env = MakeObject("Kitchen", Room()->sceneObject());
        env->SetActive(false);
        stage = env->AddComponent<WomanCookingStage>();
        // The stage is bound by property name, which is how SetRoomSpeed reaches its timers. The
        // 2.5 s cycle at speed 2 depends on this binding.
        Listener()->onSpeedChanged.Bind(Engine::Ref<Engine::Object>(stage), "TimeScale");
        SceneObject* cookObject = MakeObject("Cook", env);
        cook = cookObject->AddComponent<WomanCooking>();
        cook->mover = cookObject->AddComponent<SimplePathMover>();
        // At 60 units a second a one-unit walk takes about 1/60 s, and the three units from the
        // dish back to the chopping place 0.05 s. The cycle test's 0.4 s allowance relies on walks
        // this short.
        cook->mover->moveSpeed = 60.0f;
        cook->animator = MakeAnimator(cookObject, {Trigger("idle"), Trigger("walk"), Trigger("chop"), Trigger("mix"),
                                                   Trigger("fry"), Trigger("salt"), Trigger("enjoy")});
        cook->knife = MakeObject("Knife", cookObject);
        cook->pan = MakeObject("Pan", cookObject);
        cook->salt = MakeObject("Salt", cookObject);
        cook->spoons = {MakeObject("Spoon A", cookObject), MakeObject("Spoon B", cookObject)};
        stage->woman = cook;
        float x = 0.0f;
        for (auto* locator : {&stage->chopLocator, &stage->mixLocator, &stage->fryLocator, &stage->dishLocator}) {
            *locator = MakeObject("Locator", env)->transform();
            (*locator)->SetPosition({x, 0, 0});
            x += 1.0f;
        }
        // Equal ends take the randomness out of the draw: every step lasts exactly 1 s at speed 1,
        // so the five add up to 5 s.
        for (auto* range : {&stage->chopTimeRange, &stage->mixTimeRange, &stage->fryTimeRange, &stage->saltTimeRange,
                            &stage->enjoyTimeRange}) {
            *range = {1.0f, 1.0f};
        }
        for (int i = 0; i < 3; ++i) stage->chopObjects.emplace_back(MakeObject("Veggy " + std::to_string(i), env));
        SceneObject* dishObject = MakeObject("Dish", env);
        dish = dishObject->AddComponent<WomanCookingDish>();
        dish->salad = MakeObject("Salad", dishObject);
        dish->veggy = MakeObject("Veggy", dishObject);
        dish->fish = MakeObject("Fish", dishObject);
        dish->glitter = MakeObject("Glitter", dishObject);
        stage->dish = dish;
        stage->chopFX = MakeObjectWith<Engine::Render::ParticleSystem>("Chop FX", env);
        stage->mixFX = MakeObjectWith<Engine::Render::ParticleSystem>("Mix FX", env);
    }

    // Game time between two starts of chopping.
    double CycleLength() {
        double firstChop = -1.0;
        // Starting from the current state means a chop already under way is not counted as a
        // start; only a change into Chop is.
        State last = stage->CurrState;
        for (double t = 0; t < 30.0; t += kFrame) {
            Step();
            if (stage->CurrState == State::Chop && last != State::Chop) {
                if (firstChop >= 0) return Engine::Time::time() - firstChop;
                firstChop = Engine::Time::time();
            }
            last = stage->CurrState;
        }
        // Fewer than two starts within 30 s give -1, which fails the caller's lower bound instead
        // of looping forever.
        return -1.0;
    }

    SceneObject* env = nullptr;
    WomanCookingStage* stage = nullptr;
    WomanCooking* cook = nullptr;
    WomanCookingDish* dish = nullptr;
};

TEST_F(WomanCookingStageTest, ACycleLastsItsFiveStepsOnTheStagesSpeedPlusTheWalks) {
    struct Case {
        double speed;
        double steps;
    };
    // Five steps of 1 s make 5.0 s at speed 1 and 5.0 / 2 = 2.5 s at speed 2.
    for (const Case& c : {Case{1.0, 5.0}, Case{2.0, 2.5}}) {
        SCOPED_TRACE(c.speed);
        SetRoomSpeed(c.speed);
        env->SetActive(true);
        const double cycle = CycleLength();
        // Four walks of at most a few frames each.
        EXPECT_GE(cycle, c.steps);
        EXPECT_LE(cycle, c.steps + 0.4);
        // Whatever state the first case leaves behind does no harm, since CycleLength waits for a
        // fresh entry into Chop before it starts measuring.
        env->SetActive(false);
    }
}

TEST_F(WomanCookingStageTest, TheDishGrowsStepByStepAndIsSoldWithCash) {
    dish->cash = MakeObjectWith<Engine::Render::ParticleSystem>("Cash", env);
    // With no steady emission, any particle must come from the sale's burst. That makes a count
    // above zero the sign of a sale, and the count itself the size of the burst.
    dish->cash->rateOverTime = 0.0f;
    env->SetActive(true);
    std::vector<std::string> seen;
    auto parts = [&] {
        std::string shown;
        for (const auto& part : {dish->veggy, dish->salad, dish->fish, dish->glitter}) shown += part->activeSelf() ? "1" : "0";
        return shown;
    };
    bool sold = false;
    for (double t = 0; t < 8.0 && !sold; t += kFrame) {
        Step();
        // Only changes are stored, and the look is taken before the loop can end, so the emptied
        // dish is still recorded in the frame of the sale.
        if (seen.empty() || seen.back() != parts()) seen.push_back(parts());
        sold = dish->cash->particleCount() > 0;
    }
    EXPECT_TRUE(sold);
    // The digits are veggy, salad, fish and glitter: "1100" is a dish with veggy and salad but no
    // fish yet. Parts only add up until the sale clears all four at once.
    EXPECT_EQ(seen, (std::vector<std::string>{"0000", "1000", "1100", "1110", "1111", "0000"}));
    EXPECT_GE(dish->cash->particleCount(), 10);
    EXPECT_LE(dish->cash->particleCount(), 20);
}

TEST_F(WomanCookingStageTest, AHideKeepsTheStepsCountdownAndTheWalkGoesOn) {
    stage->chopTimeRange = {4.0f, 4.0f};
    env->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return stage->CurrState == State::Chop; }, 1.0));
    RunSeconds(1.5);
    HideRoom();
    // The 5 s hidden exceed the 2.5 s left of the step (4 - 1.5), so a countdown that ran on while
    // hidden would have left Chop by the time of the next check.
    RunSeconds(5.0);
    ShowRoom();
    EXPECT_EQ(stage->CurrState, State::Chop);
    EXPECT_NEAR(stage->CurrStateTimeLeft, 2.5f, 0.05f);
    const double shown = Engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return stage->CurrState == State::Walk; }, 5.0));
    EXPECT_NEAR(Engine::Time::time() - shown, 2.5, 0.05);
    // Hidden mid-walk: the mover holds, and the walk's arrival starts mixing once shown.
    HideRoom();
    RunSeconds(1.0);
    ShowRoom();
    ASSERT_TRUE(RunUntil([&] { return stage->CurrState == State::Mix; }, 1.0));
    EXPECT_TRUE(cook->spoons.front()->activeSelf());
    EXPECT_FALSE(cook->knife->activeSelf());
    EXPECT_TRUE(stage->mixFX->emissionEnabled);
}

TEST_F(WomanCookingStageTest, TheShownVegetableNeverChangesTwiceWithinThreeQuartersOfASecond) {
    stage->chopTimeRange = {1000.0f, 1000.0f};
    // A 1000 s step at speed 50 takes 20 s, twice the 10 s watched below, so chopping cannot end
    // during the test.
    SetRoomSpeed(50.0);
    env->SetActive(true);
    std::vector<float> changes;
    float last = stage->lastRndVeggyTime;
    for (double t = 0; t < 10.0; t += kFrame) {
        Step();
        if (stage->lastRndVeggyTime != last) {
            changes.push_back(stage->lastRndVeggyTime);
            last = stage->lastRndVeggyTime;
        }
    }
    // Eight changes give at least seven gaps, so the loop below cannot pass for want of anything
    // to compare.
    ASSERT_GE(changes.size(), 8u) << "at this speed every chance is taken";
    for (std::size_t i = 1; i < changes.size(); ++i) EXPECT_GT(changes[i] - changes[i - 1], 0.75f);
    int shown = 0;
    for (const auto& veggy : stage->chopObjects) shown += veggy->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

TEST_F(WomanCookingStageTest, TheChopEffectRunsOnlyWhileTheClipSaysSoAndTheStepLasts) {
    env->SetActive(true);
    EXPECT_FALSE(stage->chopFX->emissionEnabled) << "off when created";
    ASSERT_TRUE(RunUntil([&] { return stage->CurrState == State::Chop; }, 1.0));
    stage->OnAnimatorChopping(1);
    EXPECT_TRUE(stage->chopFX->emissionEnabled);
    stage->OnAnimatorChopping(0);
    EXPECT_FALSE(stage->chopFX->emissionEnabled);
    // No frame is stepped after this, so the state has no chance to move on. Only the time left
    // differs from the first call, and the same argument must now leave the effect off.
    stage->CurrStateTimeLeft = 0.0f;
    stage->OnAnimatorChopping(1);
    EXPECT_FALSE(stage->chopFX->emissionEnabled);
}

TEST_F(WomanCookingStageTest, EnteredStatesPopTheirBubbles) {
    SceneObject* object = MakeObject("Cook Bubbles", env);
    auto* bubbles = object->AddComponent<WomanCookingEmoji>();
    bubbles->emoji = MakeSpawner("Cook Bubble", object, "Default", 0.2f);
    bubbles->specialEmoji.name = "Eat";
    struct Case {
        const char* state;
        const char* category;  // empty: no bubble
    };
    const Case cases[] = {{"chop", "Default"}, {"mix", "Default"}, {"fry", "Default"}, {"enjoy", "Eat"},
                          {"salt", ""},        {"walk", ""},       {"idle", ""}};
    env->SetActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        ClearBubbles();
        // The handler is called directly and without an animator, so the result depends on the
        // state alone.
        bubbles->OnAnimatorEnterState(nullptr, StateNamed(c.state), 0);
        RunSeconds(0.5);
        if (std::string(c.category).empty()) {
            EXPECT_TRUE(Bubbles().empty());
        } else {
            ASSERT_EQ(Bubbles().size(), 1u);
            EXPECT_EQ(Bubbles().front().category, c.category);
            EXPECT_TRUE(Bubbles().front().positive);
        }
    }
}

class WomanMakeupTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        SceneObject* object = MakeObject("Make-up");
        makeup = object->AddComponent<WomanMakeup>();
        for (auto* prop : {&makeup->cucumberPiece, &makeup->lipStick, &makeup->brush, &makeup->sprayBottle, &makeup->phone,
                           &makeup->faceMask, &makeup->zits, &makeup->faceRaw, &makeup->faceNice, &makeup->faceHappy}) {
            *prop = MakeObject("Prop", object);
        }
        for (int i = 0; i < 2; ++i) makeup->faceCucumbers.emplace_back(MakeObject("Cucumber", object));
        makeup->makeupFX = MakeObjectWith<Engine::Render::ParticleSystem>("Make-up FX", object);
        makeup->sprayFX = MakeObjectWith<Engine::Render::ParticleSystem>("Spray FX", object);
        makeup->glitterFX = MakeObjectWith<Engine::Render::ParticleSystem>("Glitter FX", object);
        // One frame runs before the test body, so the starting look is already in place at the
        // first check.
        Step();
    }

    // The digits follow the order of the list passed in, so reordering a list in Looks changes
    // every expected string.
    std::string Shown(const std::vector<Engine::Ref<SceneObject>>& objects) const {
        std::string shown;
        for (const auto& o : objects) shown += o->activeSelf() ? "1" : "0";
        return shown;
    }
    // Hand props (piece, lipstick, brush, spray, phone), then mask, zits, faces (raw, nice, happy).
    std::string Looks() const {
        return Shown({makeup->cucumberPiece, makeup->lipStick, makeup->brush, makeup->sprayBottle, makeup->phone}) + "|" +
               Shown({makeup->faceMask, makeup->zits}) + "|" + Shown({makeup->faceRaw, makeup->faceNice, makeup->faceHappy}) +
               "|" + Shown(makeup->faceCucumbers);
    }

    WomanMakeup* makeup = nullptr;
};

TEST_F(WomanMakeupTest, CucumberPlacesShowTheFirstSlicesAndWashingBringsTheRawFaceBack) {
    // Read this as empty hands, mask off and zits showing, the raw face, and both slices hidden.
    EXPECT_EQ(Looks(), "00000|01|100|00") << "restarted before the first frame";
    makeup->OnMaskEnd();
    makeup->OnCucumberAnimStart();
    // The argument is a total, not an increment: 1 shows the first of the two slices, 5 shows both
    // and 0 hides both again.
    makeup->OnCucumberPlace(1);
    EXPECT_EQ(Looks(), "10000|11|100|10");
    makeup->OnCucumberPlace(5);
    EXPECT_EQ(Shown(makeup->faceCucumbers), "11") << "a count above the slices shows all";
    makeup->OnCucumberPlace(0);
    EXPECT_EQ(Shown(makeup->faceCucumbers), "00");
    // Lipstick and brush replace the cucumber piece, and mask and zits go, but the face stays raw;
    // the nice face is first seen in the spray check.
    makeup->OnMakeupAnimStart();
    EXPECT_EQ(Looks(), "01100|00|100|00");
    makeup->OnMakeupEnd();
    makeup->OnSprayAnimStart();
    makeup->OnSprayBegin();
    EXPECT_TRUE(makeup->sprayFX->emissionEnabled);
    EXPECT_EQ(Looks(), "00010|00|010|00");
    makeup->OnSprayEnd();
    makeup->OnCuteAnimStart();
    makeup->OnCutePhoneOn();
    EXPECT_EQ(Looks(), "00001|00|001|00");
    EXPECT_TRUE(makeup->glitterFX->emissionEnabled);
    // Glitter was just seen emitting, so its check at the end proves that washing stops it.
    makeup->OnWashStart();
    makeup->OnWashEnd();
    EXPECT_EQ(Looks(), "00000|01|100|00");
    EXPECT_FALSE(makeup->makeupFX->emissionEnabled);
    EXPECT_FALSE(makeup->sprayFX->emissionEnabled);
    EXPECT_FALSE(makeup->glitterFX->emissionEnabled);
}

}  // namespace
