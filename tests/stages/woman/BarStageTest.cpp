/*
 * Builds a small bar in code, with two seats, a bartender, a guitar player, a gift giver and the
 * woman they court, then plays it frame by frame and checks who comes, drinks, serves, courts and
 * leaves. SetUp wires the actors into the stage while their root object is inactive; a test then
 * changes delays or ranges and calls Open, which activates the root and runs a first frame. From
 * there the tests steer through the room speed, forced random draws, clip events raised on an
 * animator and hiding the room, and read the actors' state between frames. Ranges mostly have
 * equal ends, so a draw from them gives one known value and time limits can be tight.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pool/Pool.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/FrameLoop.h"
#include "stages/woman/BarStage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::Vector3;

// A counter along x = 0..6 at z = 0; seats at x = 2 (counter) and x = 8 (off the counter), each
// reached along its own short path from z = 5; the bartender behind the counter at z = -1; the
// guitar player comes from x = 12 to x = 10.
class BarStageTest : public TestSupport::StageHarness {
protected:
    // The order inside matters: the root is switched off before components are added, so they have
    // their references by the time Open activates them, and the guest templates come before the
    // seats and the giver, which copy the controller taken from the first template.
    void SetUp() override {
        StageHarness::SetUp();
        MakeAspectRoom();
        env = MakeObject("Bar", Room()->sceneObject());
        env->SetActive(false);
        stage = env->AddComponent<BarStage>();
        // The binding goes by member name, so a speed set on the room reaches the stage's
        // TimeScale. Without it SetRoomSpeed would change the room and leave the bar at its old
        // pace.
        Listener()->onSpeedChanged.Bind(Engine::Ref<Engine::Object>(stage), "TimeScale");
        Listener()->UpdateSpeed(true);
        stage->heartFX = MakeObject("Hearts", env)->AddComponent<Engine::Render::ParticleSystem>();
        // BurstOf counts live particles, so the system must not emit by itself when the root is
        // activated.
        stage->heartFX->playOnAwake = false;

        Engine::SceneObject* womanObject = MakeObject("Woman", env);
        woman = womanObject->AddComponent<BarWoman>();
        woman->animator = MakeAnimator(womanObject, {}, 2);
        woman->emoji = MakeSpawner("Woman Bubble", womanObject, "Talk");
        // The two categories get different names so that a test can tell from the spawner's
        // current category whether she is chatting or shy.
        woman->emojiCategoryTalk.name = "Talk";
        woman->emojiCategoryShy.name = "Default";
        stage->woman = woman;

        // Guest stores the first template's animator controller in the fixture. Seat and the giver
        // setup below read it, so moving them above this line would hand them an empty reference.
        male = Guest("Man", false);
        stage->maleAvatars.emplace_back(male);
        stage->femaleAvatars.emplace_back(Guest("Lady", true));

        atBar = Seat("Counter Seat", {2, 0, 0});
        offBar = Seat("Corner Seat", {8, 0, 0});

        Engine::SceneObject* tenderObject = MakeObject("Bartender", env);
        tender = tenderObject->AddComponent<BarTender>();
        tenderObject->transform()->SetPosition({0, 0, -1});
        tender->avatar = Body(tenderObject, {Trigger("walk"), Trigger("giveDrink"), Trigger("clean")});
        // The walk covers x = 0 to 6, which takes in the counter seat at x = 2, the extra one a
        // test adds at x = 4 and the cleaning spot at x = 5.
        tender->walkPath = MakePath("Behind Counter", {{0, 0, -1}, {6, 0, -1}}, env);
        tender->cloth = MakeObject("Cloth", tenderObject);
        tender->cleanLocs.emplace_back(MakeObject("Clean Spot", env)->transform());
        tender->cleanLocs[0]->SetPosition({5, 0, -1});
        stage->bartender = tender;

        Engine::SceneObject* guitarObject = MakeObject("Guitar Player", env);
        guitarObject->transform()->SetPosition({12, 0, 0});
        guitar = guitarObject->AddComponent<BarGuyGuitar>();
        guitar->avatar = Body(guitarObject, {Trigger("walk"), Trigger("guitar")});
        guitar->inPath = MakePath("Guitar In", {{12, 0, 0}, {10, 0, 0}}, env);
        guitar->guitarLoc = MakeObject("Guitar Spot", env)->transform();
        guitar->heartLoc = MakeObject("Heart Spot", env)->transform();
        guitar->emojiSpawner = MakeSpawner("Guitar Bubble", guitarObject, "Talk");
        stage->guitarGuy = guitar;

        Engine::SceneObject* giverObject = MakeObject("Gift Giver", env);
        giver = giverObject->AddComponent<BarGuyGift>();
        // A thousand seconds keeps the giver away for the whole of a test. Tests that want him
        // shorten this before Open.
        giver->startNewGuyDelayRange = {1000.0f, 1000.0f};
        giver->inPath = MakePath("Giver In", {{-4, 0, 4}, {-1, 0, 1}}, env);
        giver->outPath = giver->inPath;
        giver->emojiSpawner = MakeSpawner("Giver Bubble", giverObject, "Talk");
        giver->animController = controller;
        Engine::SceneObject* giftObject = MakeObject("Gift", giverObject);
        giver->giftObject = giftObject->AddComponent<BarGift>();
        giver->giftObject->subObjects = {Engine::Ref<Engine::SceneObject>(MakeObject("Roses", giftObject)),
                                         Engine::Ref<Engine::SceneObject>(MakeObject("Box", giftObject))};
        stage->giftGuy = giver;

        // The bartender's animator takes his serve trigger in its step (unless a test holds it).
        takeTrigger = Engine::FrameLoop::AddPhaseHook(Engine::FramePhase::Animation, "BarStageTest.TakeTrigger", [this] {
            // With the trigger left set the serve does not end, which lets a test look at the bar
            // in the middle of one.
            if (holdServe) return;
            if (auto* a = tender->avatar->animator(); a && a->GetBool("giveDrink")) a->ResetTrigger("giveDrink");
        });
    }
    void TearDown() override {
        // The hook captures this fixture and reads the bartender through it, so it has to go
        // before the base class takes the scene down.
        Engine::FrameLoop::RemovePhaseHook(takeTrigger);
        StageHarness::TearDown();
    }

    // A fixed actor's body: the avatar, a fast mover and an animator on one object.
    BarPersonAvatar* Body(Engine::SceneObject* object, const std::vector<Param>& params) {
        // The high mover speed keeps walks short against the tests' time limits, which are mostly
        // one to three seconds.
        auto* avatar = object->AddComponent<BarPersonAvatar>();
        object->AddComponent<SimplePathMover>()->moveSpeed = 20.0f;
        MakeAnimator(object, params, 2);
        return avatar;
    }

    // Makes a template for pooled bodies, not a guest standing in the scene. Seats and the giver
    // share one controller, so each template declares the parameters for sitting and drinking as
    // well as those for the gift.
    BarPersonAvatar* Guest(const std::string& name, bool female) {
        Engine::SceneObject* object = MakeTemplate(name);
        auto* avatar = object->AddComponent<BarPersonAvatar>();
        avatar->isFemale = female;
        object->AddComponent<SimplePathMover>()->moveSpeed = 20.0f;
        Engine::Animation::Animator* animator = MakeAnimator(
            object, {Trigger("walk"), Trigger("idle"), Trigger("drink"), Trigger("gift"), Trigger("walkNoGift")}, 2);
        // Taken from the first template made and then left alone; later templates do not replace
        // it.
        if (!controller) controller = Engine::Ref<Engine::Animation::RuntimeAnimatorController>(animator->runtimeAnimatorController());
        MakeObject("Hand", object)->AddComponent<BarDrinkLocator>();
        MakeObject("Arms", object)->AddComponent<BarGiftLocator>();
        return avatar;
    }

    // Makes a seat and enters it in one of the stage's two lists by its x: below 6 it is a counter
    // seat served by the bartender, otherwise it is off the counter. Seats at x = 2 and 4 go to
    // the first list, x = 8 to the second. The order of calls is the order in the list, which the
    // serving test relies on.
    BarGuySitting* Seat(const std::string& name, const Vector3& at) {
        Engine::SceneObject* object = MakeObject(name, env);
        auto* seat = object->AddComponent<BarGuySitting>();
        seat->animController = controller;
        seat->animControllerFemale = controller;
        // Equal ends fix the timing: a first guest sets out 0.1 s after opening and drinks for 2
        // s. Tests that need faster or slower guests overwrite these before Open.
        seat->startNewGuyDelayRange = {0.1f, 0.1f};
        seat->newGuyTimeRange = {0.5f, 0.5f};
        seat->drinkTimeRange = {2.0f, 2.0f};
        // The way in starts five units in front of the seat, so the counter seat at (2, 0, 0) is
        // reached from (2, 0, 5). The same path object also serves as the way out.
        seat->inPath = MakePath(name + " In", {at + Vector3{0, 0, 5}, at}, env);
        seat->outPath = seat->inPath;
        seat->sitLoc = MakeObject(name + " Spot", env)->transform();
        seat->sitLoc->SetPosition(at);
        seat->drink = MakeObject(name + " Glass", object);
        (at.x < 6.0f ? stage->sittersAtBar : stage->sittersOffBar).emplace_back(seat);
        return seat;
    }

    // The extra frame lets the stage run once before a test looks at it. It can be called again
    // after the root has been switched off, as the guitar test does for each speed.
    void Open() {
        env->SetActive(true);
        Step();
    }

    // Clearing first makes the count that of the particles emitted by the action alone. It is read
    // straight afterwards, before further frames could let hearts expire.
    int BurstOf(const std::function<void()>& act) {
        stage->heartFX->Clear();
        act();
        return stage->heartFX->particleCount();
    }

    Engine::SceneObject* env = nullptr;
    BarStage* stage = nullptr;
    BarWoman* woman = nullptr;
    BarPersonAvatar* male = nullptr;
    BarGuySitting* atBar = nullptr;
    BarGuySitting* offBar = nullptr;
    BarTender* tender = nullptr;
    BarGuyGuitar* guitar = nullptr;
    BarGuyGift* giver = nullptr;
    Engine::Ref<Engine::Animation::RuntimeAnimatorController> controller;
    std::uint64_t takeTrigger = 0;
    // Read by the animation hook in each frame; a test sets it while the bartender is on his way
    // and clears it to let the serve finish.
    bool holdServe = false;
};

// The limit is strict: a scale of exactly 1 keeps him waiting, 1.01 already brings him. Two visits
// within the 600 frames show that he returns while the boost lasts instead of playing once.
TEST_F(BarStageTest, TheGuitarPlayerComesOnlyAboveScaleOneAndKeepsComingBackWhileBoosted) {
    struct Case {
        double speed;
        int minVisits;
    };
    for (const Case& c : {Case{1.0, 0}, Case{1.01, 2}, Case{2.0, 2}}) {
        SCOPED_TRACE(c.speed);
        guitar->guitarTimeRange = {0.3f, 0.3f};
        // Set before Open so that the first frame already runs at the speed under test.
        SetRoomSpeed(c.speed);
        Open();
        int visits = 0;
        BarGuyGuitar::State last = guitar->CurrentState;
        for (int i = 0; i < 600; ++i) {
            Step();
            // Counts entries into the playing state, not frames spent in it, by comparing with the
            // state of the previous frame.
            if (guitar->CurrentState == BarGuyGuitar::State::Guitar && last != BarGuyGuitar::State::Guitar) ++visits;
            last = guitar->CurrentState;
        }
        if (c.minVisits == 0) {
            EXPECT_EQ(visits, 0);
            EXPECT_EQ(guitar->CurrentState, BarGuyGuitar::State::Waiting);
        } else {
            EXPECT_GE(visits, c.minVisits);
        }
        env->SetActive(false);
    }
}

// Two kinds of burst are compared. The one at the end of the gift clip grows with the stage scale,
// while the guitar player's farewell depends on the random draw alone.
TEST_F(BarStageTest, GiftHeartsFollowTheScaleAndTheFarewellBurstDoesNot) {
    SetRoomSpeed(2.0);
    giver->startNewGuyDelayRange = {0.0f, 0.0f};
    Open();
    // The giver's body comes from the pool, so its animator, which carries the clip events, can be
    // fetched once he has one.
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(giver->Avatar); }, 1.0));
    Engine::Animation::Animator* body = giver->Avatar->animator();
    struct Case {
        float speed;
        float unit;
        int hearts;
    };
    // At scale 2 the lowest draw gives 16 hearts and the highest 22, which is 8 to 11 per unit of
    // scale. At 1.5 the highest draw comes to 11 x 1.5 = 16.5 and yields 16.
    for (const Case& c : {Case{2.0f, 0.0f, 16}, Case{2.0f, 1.0f, 22}, Case{1.5f, 1.0f, 16}, Case{1.0f, 0.5f, 10}}) {
        // Set on the stage directly, with no frame between this and the event, so nothing else can
        // use up the forced draw.
        stage->SetTimeScale(c.speed);
        ForceDraws({c.unit});
        EXPECT_EQ(BurstOf([&] { body->RaiseClipEvent("OnString", std::string("giftEnd")); }), c.hearts)
            << c.speed << " " << c.unit;
    }
    // An unknown text does nothing.
    EXPECT_EQ(BurstOf([&] { body->RaiseClipEvent("OnString", std::string("giftMaybe")); }), 0);

    // The farewell: 22 to 29 at any speed.
    for (const float unit : {0.0f, 1.0f}) {
        // Both speeds are above 1, as he would not come otherwise, and far enough apart to show up
        // a burst that followed the scale.
        for (const double speed : {1.5, 3.0}) {
            SetRoomSpeed(speed);
            ASSERT_TRUE(RunUntil([&] { return guitar->CurrentState == BarGuyGuitar::State::Guitar; }, 5.0));
            // Leaves less than a frame of playing time, so the very next step ends the song and
            // sets off the farewell.
            guitar->GuitarTimeLeft = 0.001f;
            // Every draw of that frame gets the unit, whoever else draws in it.
            while (Engine::Random::ForcedDrawsLeft() > 0) Engine::Random::value();
            // The queue is emptied first because draws left from the round before would be served
            // ahead of these: after a round with 0, the round with 1 could still draw a 0 and get
            // 22 hearts instead of 29.
            ForceDraws(std::vector<float>(8, unit));
            const int burst = BurstOf([&] { Step(); });
            EXPECT_EQ(guitar->CurrentState, BarGuyGuitar::State::GoingOut);
            EXPECT_EQ(burst, unit == 0.0f ? 22 : 29);
        }
    }
}

// A guest who turns to the guitar player puts the glass away and stops the drinking clock; once
// the song is over, both are restored and the clock goes on from where it stood.
TEST_F(BarStageTest, WatchingGuestsKeepTheirDrinkingTimeAndGetTheGlassBack) {
    giver->startNewGuyDelayRange = {1000.0f, 1000.0f};
    guitar->guitarTimeRange = {3.0f, 3.0f};
    Open();
    // Both must be drinking before the speed goes up, since a guest who is still walking in does
    // not turn when the guitar player arrives.
    ASSERT_TRUE(RunUntil([&] { return atBar->HasStartedDrinking && offBar->HasStartedDrinking; }, 3.0));
    EXPECT_TRUE(atBar->drink->activeSelf());
    SetRoomSpeed(2.0);
    ASSERT_TRUE(RunUntil([&] { return guitar->CurrentState == BarGuyGuitar::State::Guitar; }, 2.0));
    ASSERT_TRUE(atBar->IsWatchingGuitar);
    EXPECT_FALSE(atBar->drink->activeSelf());
    EXPECT_FLOAT_EQ(atBar->Avatar->animator()->GetLayerWeight(1), 1.0f);
    // The remainders are taken after the guests have turned, so an exact match one second later
    // means the clock stood still and did not merely slow down. The wait fits inside the song:
    // three seconds, or 1.5 if it runs at the doubled scale.
    const float left = atBar->DrinkTimeLeft;
    const float leftOff = offBar->DrinkTimeLeft;
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(atBar->DrinkTimeLeft, left);
    EXPECT_FLOAT_EQ(offBar->DrinkTimeLeft, leftOff);
    ASSERT_TRUE(RunUntil([&] { return guitar->CurrentState == BarGuyGuitar::State::GoingOut; }, 3.0));
    for (BarGuySitting* seat : {atBar, offBar}) {
        EXPECT_FALSE(seat->IsWatchingGuitar);
        EXPECT_TRUE(seat->drink->activeSelf());
        EXPECT_FLOAT_EQ(seat->Avatar->animator()->GetLayerWeight(1), 0.0f);
    }
    SetRoomSpeed(1.0);
    Step();
    // A single frame at normal speed has to lower the value again, which shows the pause has been
    // lifted and not just the look restored.
    EXPECT_LT(atBar->DrinkTimeLeft, left);
}

// Calls the seat directly, without the guitar player, to pin down when a guest refuses to turn.
// The time limit lies between the two values tried: 0.15 s left is too little, 0.2 s is enough.
TEST_F(BarStageTest, AGuestWithLittleDrinkLeftOrStillWalkingInDoesNotTurn) {
    Open();
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(atBar->Avatar); }, 1.0));
    // Guards the premise: with the guest already seated, the refusal below would say nothing about
    // walking in.
    ASSERT_FALSE(atBar->IsSeated);
    atBar->SetViewGuitar(true);
    EXPECT_FALSE(atBar->IsWatchingGuitar) << "still walking in";
    ASSERT_TRUE(RunUntil([&] { return atBar->HasStartedDrinking; }, 3.0));
    atBar->DrinkTimeLeft = 0.15f;
    atBar->SetViewGuitar(true);
    EXPECT_FALSE(atBar->IsWatchingGuitar) << "0.15 s left";
    atBar->DrinkTimeLeft = 0.2f;
    atBar->SetViewGuitar(true);
    EXPECT_TRUE(atBar->IsWatchingGuitar);
}

TEST_F(BarStageTest, OffCounterGuestsDrinkWithinTenFramesWhileTheBartenderIsBusy) {
    // With no start delay both guests arrive together, so the one at the counter keeps the
    // bartender occupied while the corner guest has to get a drink without him.
    for (BarGuySitting* seat : {atBar, offBar}) seat->startNewGuyDelayRange = {0.0f, 0.0f};
    Open();
    ASSERT_TRUE(RunUntil([&] { return offBar->IsSeated; }, 2.0));
    int frames = 0;
    // The count starts once the guest is seated. The cap of 20 lies above the allowed 10, so a
    // late drink is reported with its frame count and a missing one does not loop for ever.
    while (!offBar->HasStartedDrinking && frames < 20) {
        Step();
        ++frames;
    }
    EXPECT_TRUE(offBar->HasStartedDrinking);
    EXPECT_LE(frames, 10);
}

TEST_F(BarStageTest, CounterGuestsAreServedInListOrderOneAtATime) {
    // Added after the fixture's own counter seat, so it stands second in the list, and at x = 4 it
    // counts as a counter seat.
    BarGuySitting* second = Seat("Second Seat", {4, 0, 0});
    for (BarGuySitting* seat : {atBar, second}) seat->startNewGuyDelayRange = {0.0f, 0.0f};
    Open();
    // Waiting for both to sit makes the order meaningful; with one guest seated the bartender
    // would have no choice to make.
    ASSERT_TRUE(RunUntil([&] { return atBar->IsSeated && second->IsSeated; }, 2.0));
    ASSERT_TRUE(RunUntil([&] { return tender->CurrentTarget.Get() == atBar; }, 1.0));
    // The serve lasts while his animator has not taken the trigger.
    holdServe = true;
    ASSERT_TRUE(RunUntil([&] { return tender->IsGivingDrink; }, 1.0));
    // A full second within the held serve: neither guest gets a drink and he does not turn to
    // cleaning, so the serve blocks all his other work.
    RunSeconds(1.0);
    EXPECT_FALSE(atBar->HasStartedDrinking);
    EXPECT_FALSE(second->HasStartedDrinking);
    EXPECT_FALSE(tender->IsCleaning);
    // From the next animation phase the hook takes the trigger again, which lets the first guest
    // be served and then the second.
    holdServe = false;
    ASSERT_TRUE(RunUntil([&] { return atBar->HasStartedDrinking; }, 3.0));
    EXPECT_FALSE(second->HasStartedDrinking);
    ASSERT_TRUE(RunUntil([&] { return second->HasStartedDrinking; }, 3.0));
}

// The gifters are added by hand. The real ones stay away meanwhile, as the giver's delay is a
// thousand seconds and the guitar player does not come at normal speed.
TEST_F(BarStageTest, TwoCourtingActorsKeepHerShyUntilBothHaveLeft) {
    Open();
    Engine::Animation::Animator* her = woman->animator.Get();
    woman->AddGifter(giver);
    woman->AddGifter(guitar);
    // Adding the same actor twice keeps one entry, so the single RemoveGifter below is enough to
    // take him out again.
    woman->AddGifter(giver);
    EXPECT_EQ(woman->gifters.size(), 2u);
    // Half a second is longer than the 0.35 s tween, so the layer weight has reached its end
    // value.
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(her->GetLayerWeight(1), 1.0f);
    EXPECT_EQ(woman->emoji->category.name, "Default");
    woman->RemoveGifter(giver);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(her->GetLayerWeight(1), 1.0f);
    EXPECT_EQ(woman->emoji->category.name, "Default");
    woman->RemoveGifter(guitar);
    // Sampled on both sides of the tween's end: at 0.2 s the weight is still falling, at 0.4 s it
    // has passed 0.35 s and is zero.
    RunSeconds(0.2);
    EXPECT_GT(her->GetLayerWeight(1), 0.0f) << "a 0.35 s tween of plain time";
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(her->GetLayerWeight(1), 0.0f);
    EXPECT_EQ(woman->emoji->category.name, "Talk");
}

TEST_F(BarStageTest, TheGiftGiverCourtsHerThroughHisClipEventsAndLeavesWithoutHisRelay) {
    giver->startNewGuyDelayRange = {0.2f, 0.2f};
    giver->newGuyTimeRange = {0.5f, 0.5f};
    Open();
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(giver->Avatar); }, 1.0));
    // Kept as a plain pointer because the giver's own reference is empty after he has left, and
    // the body still has to be examined then.
    BarPersonAvatar* body = giver->Avatar.Get();
    ASSERT_TRUE(giver->AnimEventTeller);
    // The gift travels on the pooled body while he is there. It must return to the giver before
    // the body goes back, or it would stay with whoever gets that body next.
    EXPECT_TRUE(giver->giftObject->transform()->IsChildOf(body->transform()));
    ASSERT_TRUE(RunUntil([&] { return !body->mover()->isMoving(); }, 2.0));
    body->animator()->RaiseClipEvent("OnString", std::string("giftBegin"));
    EXPECT_TRUE(woman->IsCourted());
    // The event itself starts the courting at once, while the bubble appears with the next frame.
    EXPECT_EQ(BubblesOf("Giver Bubble").size(), 0u);
    Step();
    EXPECT_EQ(BubblesOf("Giver Bubble").size(), 1u);
    body->animator()->RaiseClipEvent("OnString", std::string("giftLeave"));
    EXPECT_FALSE(woman->IsCourted());
    ASSERT_TRUE(RunUntil([&] { return !giver->Avatar; }, 2.0));
    // The relay is added for one visit. Left on the body, it would still be there for the next
    // actor who is given it.
    EXPECT_EQ(body->GetComponent<Tolvane::AnimationClipEventTeller>(), nullptr);
    EXPECT_TRUE(giver->giftObject->transform()->IsChildOf(giver->transform()));
    EXPECT_FALSE(Engine::Pool::IsSpawned(body->sceneObject()));
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(giver->Avatar); }, 1.0)) << "the next giver after the pause";
}

// Every body the pool hands out goes back once: the seats' guests cycle while the giver comes
// and goes, and a spawned body belongs to one actor at a time.
TEST_F(BarStageTest, ABodyIsNeverDespawnedTwice) {
    // Short pauses and drinks pack many arrivals and departures into the 900 frames, so bodies
    // change hands often.
    giver->startNewGuyDelayRange = {0.2f, 0.2f};
    giver->newGuyTimeRange = {0.3f, 0.3f};
    for (BarGuySitting* seat : {atBar, offBar}) seat->drinkTimeRange = {0.3f, 0.3f};
    Open();
    int giverVisits = 0;
    int cycles = 0;
    bool hadGiver = false;
    for (int i = 0; i < 900; ++i) {
        Step();
        if (giver->Avatar && !hadGiver) ++giverVisits;
        hadGiver = static_cast<bool>(giver->Avatar);
        // Stands in for the clip: once he has stopped walking, and while his relay exists, the
        // event that sends him off is raised.
        if (giver->Avatar && !giver->Avatar->mover()->isMoving() && giver->AnimEventTeller) {
            giver->Avatar->animator()->RaiseClipEvent("OnString", std::string("giftLeave"));
        }
        std::vector<BarPersonAvatar*> held;
        for (BarGuySitting* seat : {atBar, offBar})
            if (seat->Avatar) held.push_back(seat->Avatar.Get());
        if (giver->Avatar) held.push_back(giver->Avatar.Get());
        for (std::size_t a = 0; a < held.size(); ++a) {
            EXPECT_TRUE(Engine::Pool::IsSpawned(held[a]->sceneObject()));
            // Compares each pair held in this frame. The assertion ends the test at once, as
            // further frames with a shared body would add nothing but follow-up failures.
            for (std::size_t b = a + 1; b < held.size(); ++b) ASSERT_NE(held[a], held[b]) << "one body, two actors";
        }
        if (!atBar->Avatar) ++cycles;
    }
    EXPECT_GE(giverVisits, 3);
    EXPECT_GT(cycles, 0);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0u);
}

TEST_F(BarStageTest, AHiddenSeatResumesTheDrinkRemainderAndAnEmptySeatFillsAtOnce) {
    Open();
    ASSERT_TRUE(RunUntil([&] { return offBar->HasStartedDrinking; }, 2.0));
    RunSeconds(0.5);
    const float left = offBar->DrinkTimeLeft;
    HideRoom();
    // Longer than the whole drink of 2 s, so a clock that went on while hidden would have run out.
    RunSeconds(5.0);
    ShowRoom();
    EXPECT_FLOAT_EQ(offBar->DrinkTimeLeft, left);
    // About 1.5 s remain after half a second of drinking. The limit of 0.2 s beyond that would be
    // missed if showing the room had started the full 2 s again.
    ASSERT_TRUE(RunUntil([&] { return offBar->IsExiting; }, left + 0.2));
    ASSERT_TRUE(RunUntil([&] { return !offBar->Avatar; }, 2.0));
    // The seat is empty now. The one frame allowed after showing it is far shorter than its
    // newGuyTimeRange of 0.5 s.
    HideRoom();
    Step();
    ShowRoom();
    Step();
    EXPECT_TRUE(offBar->Avatar) << "the start countdown is used up: a new guest at once";
}

}  // namespace
