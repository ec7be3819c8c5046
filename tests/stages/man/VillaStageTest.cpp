/*
 * Plays the villa's living stage in a small test scene and checks where its characters go, when,
 * and in which state: first the man with his activities, then the dog that can ride on the
 * cleaner. Both fixtures wire their scene under a hidden holder; a test adjusts levels and times
 * and then shows the holder, which starts the behaviour. Where a test measures time, the random
 * range has equal ends, so a wait has a known length and can be checked just short of its end and
 * just past it. The furniture items belong to the fixture, and the scene gets references to them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "economy/items/LivingEnv.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingLife.h"
#include "platform/core/SceneObject.h"
#include "stages/man/VillaStage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::Vector3;
using State = LivingVillaCharacter::State;

// With a top level of 1, level 0 stands for a piece not owned and level 1 for an owned one. The
// caller keeps the item alive for as long as the scene refers to it.
std::unique_ptr<LivingItem> Item(const std::string& name, int level) {
    auto item = std::make_unique<LivingItem>();
    item->SetName(name);
    item->maxLevel = Vesk::SecuredInt(1);
    item->SetCurrentLevel(level);
    return item;
}

// The villa under a living holder (the living room hides and shows it). The character's animator
// is the harness's: the test plays the part of the real controller's "done" state (ChillAction
// once a read or a painting has gone on for a second, or once the look at the sea is over).
class VillaCharacterTest : public TestSupport::StageHarness {
protected:
    // The holder stays off until a test shows it, so the stage does not start with half its fields
    // set. The three items come before the Add calls, which take plain pointers to them.
    void SetUp() override {
        StageHarness::SetUp();
        holder = MakeLivingHolder("Villa");
        holder->SetActive(false);
        bookcase = Item("Bookcase", 0);
        easel = Item("Easel", 0);
        terrace = Item("Terrace", 0);
        Engine::SceneObject* man = MakeObject("Man", holder);
        man->transform()->SetPosition(chillAt);
        character = man->AddComponent<LivingVillaCharacter>();
        auto* mover = man->AddComponent<SimplePathMover>();
        mover->moveSpeed = 6.0f;
        animator = MakeAnimator(man, {Bool("walk"), Bool("chill"), Bool("sea"), Trigger("book"), Trigger("art")});
        // Called once the mover and the animator are on the object. The fixture does not assign
        // character->mover itself, yet Frame and the tests read it.
        character->Reset();
        character->book = MakeObject("Book", man);
        character->book->SetActive(false);
        stage = MakeObjectWith<LivingVillaStageController>("Stage", holder);
        stage->character = character;
        // Slack is the one real range here, for the long random run. Tests that count seconds
        // replace it with equal ends.
        stage->slackTime = {2.0f, 3.0f};
        stage->emojiInterval = {1.0f, 1.0f};
        stage->seaTime = {1.0f, 1.0f};
        // The paths start at the chill spot. Book, Art and Sea lie 3 units away, half a second at
        // speed 6; the round is about 2.8 + 4 + 2.8 = 9.7 units, about 1.6 s, and comes back to
        // its start.
        Add(State::Chill, {chillAt, chillAt}, nullptr);
        Add(State::Book, {chillAt, {-3.0f, 0.0f, 0.0f}}, bookcase.get());
        Add(State::Art, {chillAt, {3.0f, 0.0f, 0.0f}}, easel.get());
        Add(State::Sea, {chillAt, {0.0f, 0.0f, 3.0f}}, nullptr);
        Add(State::Circling, {chillAt, {2.0f, 0.0f, -2.0f}, {-2.0f, 0.0f, -2.0f}, chillAt}, terrace.get());
    }
    // The items go last, so they still exist while the harness takes down the scene that refers to
    // them.
    void TearDown() override {
        StageHarness::TearDown();
        bookcase.reset();
        easel.reset();
        terrace.reset();
    }

    // Registers one activity with the stage. The state's number goes into the spawner's label so
    // that BubblesOf can count this activity's bubbles apart from the others; the two labels must
    // stay the same. A null item marks an activity that needs no furniture.
    void Add(State state, std::vector<Vector3> points, LivingItem* item) {
        CharacterProperties p;
        p.state = state;
        p.path = MakePath("Path " + std::to_string(static_cast<int>(state)), std::move(points), holder);
        const std::string label = "Bubble " + std::to_string(static_cast<int>(state));
        p.emoji = MakeSpawner(label, character->sceneObject(), "Talk");
        p.locator = MakeObject("Locator", holder)->transform();
        p.item = Engine::Ref<LivingItem>(item);
        stage->properties.push_back(p);
    }
    std::vector<TestSupport::StageHarness::Bubble> BubblesOf(State state) {
        return StageHarness::BubblesOf("Bubble " + std::to_string(static_cast<int>(state)));
    }

    // One frame, with the animator's "done" state played by the test.
    void Frame() {
        // The step comes first, so the callback answers the state that this frame has just
        // reached.
        Step();
        const State s = character->CurrentState;
        const bool walking = character->mover->isMoving();
        // The walk back from a read or a painting still counts as that state, so standing still is
        // asked for too. Otherwise the callback could come again on the way home.
        if ((s == State::Book || s == State::Art) && !walking) {
            busy += kFrame;
            if (busy >= 1.0) {
                busy = 0.0;
                stage->ChillAction(animator, StateNamed("done"), 0);
            }
        } else {
            // Walking or another activity wipes the count, so the next read or painting gets its
            // full second.
            busy = 0.0;
        }
        // The sea look is timed by the stage, not by busy: the flag going false while he still
        // stands in Sea is the sign that it is over.
        if (s == State::Sea && !walking && !animator->GetBool("sea")) stage->ChillAction(animator, StateNamed("done"), 0);
    }
    // Samples the state once a frame, after the callback has been played. The set drops repeats,
    // so the result tells which states came up, not how often or in what order.
    std::set<State> StatesSeen(double seconds) {
        std::set<State> seen;
        for (double t = 0.0; t < seconds; t += kFrame) {
            Frame();
            seen.insert(character->CurrentState);
        }
        return seen;
    }

    const Vector3 chillAt{0.0f, 0.0f, 0.0f};
    Engine::SceneObject* holder = nullptr;
    LivingVillaCharacter* character = nullptr;
    Engine::Animation::Animator* animator = nullptr;
    LivingVillaStageController* stage = nullptr;
    std::unique_ptr<LivingItem> bookcase;
    std::unique_ptr<LivingItem> easel;
    std::unique_ptr<LivingItem> terrace;
    // Seconds spent standing in the current read or painting, kept from one Frame call to the
    // next.
    double busy = 0.0;
};

// The sets are compared whole, so a state that should not come up fails the test as surely as a
// missing one. A sea trip takes about 0.5 s out, 1 s there, 0.5 s back and up to 3 s of slack, so
// 400 s hold dozens of draws.
TEST_F(VillaCharacterTest, OnlyOwnedFurnitureGivesActivitiesAndTheSeaNeedsNone) {
    struct Case {
        const char* name;
        int level;
        std::set<State> expected;
    };
    const Case cases[] = {
        {"nothing owned", 0, {State::Chill, State::Sea}},
        {"everything owned", 1, {State::Chill, State::Book, State::Art, State::Circling, State::Sea}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bookcase->SetCurrentLevel(c.level);
        easel->SetCurrentLevel(c.level);
        terrace->SetCurrentLevel(c.level);
        // A fixed seed gives the same draws on each run, so a rare activity cannot be missed by
        // chance.
        Engine::Random::InitState(7);
        holder->SetActive(true);
        EXPECT_EQ(StatesSeen(400.0), c.expected);
        holder->SetActive(false);
    }
}

TEST_F(VillaCharacterTest, AnUnownedDrawIsLostAndTheNextComesOneSlackTimeLater) {
    stage->slackTime = {4.0f, 4.0f};
    // Draws: the slack time, then Book (not owned), then the next slack time and Sea.
    ForceDraws({0.0f, 0.3f, 0.0f, 0.9f});
    // The draws are queued before the show because the show takes the first one. Book is lost at 4
    // s, so the checks fall at 4.1 s, at 7.9 s just before the second draw, and at 8.2 s, when the
    // half-second walk to the sea is still under way.
    holder->SetActive(true);
    RunSeconds(4.1);
    EXPECT_EQ(character->CurrentState, State::Chill);
    EXPECT_TRUE(stage->CanSwitchState()) << "an unowned activity does not take the switch";
    EXPECT_FALSE(character->mover->isMoving());
    RunSeconds(3.8);
    EXPECT_FALSE(character->mover->isMoving()) << "no other activity is tried in between";
    RunSeconds(0.3);
    EXPECT_TRUE(character->mover->isMoving()) << "the next draw, Sea, walks off";
    EXPECT_FALSE(stage->CanSwitchState());
}

TEST_F(VillaCharacterTest, AReadEndsOnTheCallbackWithAWalkBackAndChillBubbles) {
    bookcase->SetCurrentLevel(1);
    // Slack of 500 s keeps the stage's own draws out of the way, so the activity called by hand is
    // the one that runs.
    stage->slackTime = {500.0f, 500.0f};
    holder->SetActive(true);
    stage->BookAction();
    ASSERT_TRUE(RunUntil([&] { return character->CurrentState == State::Book; }, 3.0));
    EXPECT_TRUE(character->book->activeSelf());
    EXPECT_FALSE(animator->GetBool("chill"));
    stage->SeaAction();
    EXPECT_EQ(character->CurrentState, State::Book) << "no switch while busy";
    // RunSeconds does not play the "done" state as Frame does, so the read goes on past a second.
    // At one bubble a second, 2.5 s give two: none comes at the very start.
    RunSeconds(2.5);
    EXPECT_EQ(BubblesOf(State::Book).size(), 2u);

    stage->ChillAction(animator, StateNamed("done"), 0);
    EXPECT_TRUE(animator->GetBool("walk"));
    EXPECT_FALSE(character->book->activeSelf());
    // The state stays Book during the walk home and turns to Chill on arrival, which is why the
    // position can be checked right after this wait.
    ASSERT_TRUE(RunUntil([&] { return character->CurrentState == State::Chill; }, 3.0));
    EXPECT_NEAR(Vector3::Distance(MoverPosition(character->mover.Get()), chillAt), 0.0f, 1e-3f) << "back at the chill spot";
    EXPECT_TRUE(stage->CanSwitchState());
    EXPECT_TRUE(animator->GetBool("chill"));
    const std::size_t readBubbles = BubblesOf(State::Book).size();
    RunSeconds(2.1);
    EXPECT_EQ(BubblesOf(State::Book).size(), readBubbles) << "the read's loop is gone";
    // Exactly two, from the 2.1 s just run. The chill spell before the read added none, since
    // BookAction came right after the show and the walk is shorter than the one-second interval.
    EXPECT_EQ(BubblesOf(State::Chill).size(), 2u);
    stage->ChillAction(animator, StateNamed("done"), 0);
    EXPECT_FALSE(character->mover->isMoving()) << "a callback while chilling does nothing";
}

TEST_F(VillaCharacterTest, AHideWhileReadingKeepsTheReadWithoutBubblesUntilTheCallback) {
    bookcase->SetCurrentLevel(1);
    stage->slackTime = {500.0f, 500.0f};
    holder->SetActive(true);
    stage->BookAction();
    ASSERT_TRUE(RunUntil([&] { return character->CurrentState == State::Book; }, 3.0));
    holder->SetActive(false);
    RunSeconds(1.0);
    holder->SetActive(true);
    // Counted after the show, so the 3 s that follow would add about three bubbles if showing him
    // started the loop again.
    const std::size_t before = BubblesOf(State::Book).size();
    RunSeconds(3.0);
    EXPECT_EQ(character->CurrentState, State::Book);
    EXPECT_TRUE(character->book->activeSelf());
    EXPECT_EQ(BubblesOf(State::Book).size(), before);
    stage->ChillAction(animator, StateNamed("done"), 0);
    EXPECT_TRUE(RunUntil([&] { return character->CurrentState == State::Chill; }, 3.0));
}

TEST_F(VillaCharacterTest, TheSeaLookEndsAfterSeaTimeAndAShowThereDrawsItAgain) {
    stage->slackTime = {500.0f, 500.0f};
    stage->seaTime = {2.0f, 2.0f};
    holder->SetActive(true);
    stage->SeaAction();
    ASSERT_TRUE(RunUntil([&] { return character->CurrentState == State::Sea; }, 3.0));
    EXPECT_TRUE(animator->GetBool("sea"));
    RunSeconds(1.5);
    // Hidden 1.5 s into a 2 s look. If the old time went on, the look would be over 0.5 s after
    // the show; it still holds at 1.5 s and has ended by 2.1 s, so the full 2 s were counted anew.
    holder->SetActive(false);
    RunSeconds(5.0);
    holder->SetActive(true);
    RunSeconds(1.5);
    EXPECT_TRUE(animator->GetBool("sea")) << "the look starts again from a fresh draw";
    RunSeconds(0.6);
    EXPECT_FALSE(animator->GetBool("sea"));
}

TEST_F(VillaCharacterTest, CirclingRunsItsRoundAndChillsWhereItEnds) {
    terrace->SetCurrentLevel(1);
    stage->slackTime = {500.0f, 500.0f};
    holder->SetActive(true);
    stage->CirclingAction();
    // Circling is the state from the first step of the walk, unlike a read, because the walk
    // itself is the activity.
    Step();
    EXPECT_EQ(character->CurrentState, State::Circling);
    EXPECT_FALSE(stage->CanSwitchState());
    EXPECT_TRUE(animator->GetBool("walk"));
    ASSERT_TRUE(RunUntil([&] { return character->CurrentState == State::Chill; }, 5.0));
    EXPECT_TRUE(stage->CanSwitchState());
    EXPECT_FALSE(animator->GetBool("walk"));
    EXPECT_NEAR(Vector3::Distance(MoverPosition(character->mover.Get()), chillAt), 0.0f, 1e-3f);
}

// The dog and the vacuum cleaner.
class VillaDogTest : public TestSupport::StageHarness {
protected:
    // The dog's root and its walker are separate objects: the walker carries the mover and the
    // animator and is hung under the seat for a ride, while the root stays in place. The seat is a
    // child of the cleaner and so moves with it.
    void SetUp() override {
        StageHarness::SetUp();
        holder = MakeLivingHolder("Villa");
        holder->SetActive(false);
        vacuumItem = Item("Vacuum", 0);
        Engine::SceneObject* cleaner = MakeObject("Cleaner", holder);
        roomba = cleaner->AddComponent<RoombaPathMover>();
        roomba->mover = cleaner->AddComponent<SimplePathMover>();
        roomba->mover->moveSpeed = 1.0f;
        seat = MakeObject("Seat", cleaner)->transform();
        Engine::SceneObject* dogRoot = MakeObject("Dog", holder);
        Engine::SceneObject* walker = MakeObject("Walker", dogRoot);
        dog = dogRoot->AddComponent<LivingVillaDoge>();
        walker->AddComponent<SimplePathMover>()->moveSpeed = 4.0f;
        MakeAnimator(walker, {Bool("sit")});
        dog->Reset();
        dog->roomba = roomba;
        dog->roombaItem = Engine::Ref<LivingItem>(vacuumItem.get());
        dog->sitPosition = seat;
        dog->sitDistance = 1.0f;
        dog->sitTime = {3.0f, 3.0f};
        dog->sitInterval = {1.0f, 1.0f};
        // A closed lap of 10 units (2.5 s); the sit path leaves from its end.
        dog->normalPath = MakePath("Lap", {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 1.0f},
                                           {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}}, holder);
        // Four units straight out, one second at speed 4. A cleaner near z = -2 is passed halfway
        // along.
        dog->sitPath = MakePath("Sit", {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -4.0f}}, holder);
    }
    void TearDown() override {
        StageHarness::TearDown();
        vacuumItem.reset();
    }
    // A cleaner standing at one point (its path of one point leaves it there).
    void StandCleanerAt(const Vector3& at) {
        roomba->transform()->SetPosition(at);
        roomba->path = MakePath("Cleaner Path", {at}, holder);
    }
    // A ride is read from the parent of the walker, not from the dog's state, so the tests can
    // check the two against each other.
    bool Riding() const { return dog->mover->transform()->parent() == seat; }
    // The path alone is not enough: it can still be the current one after the walk along it has
    // ended.
    bool OnSitPath() const { return dog->mover->currentPath() == dog->sitPath.Get() && dog->mover->isMoving(); }

    Engine::SceneObject* holder = nullptr;
    std::unique_ptr<LivingItem> vacuumItem;
    RoombaPathMover* roomba = nullptr;
    Engine::Transform* seat = nullptr;
    LivingVillaDoge* dog = nullptr;
};

TEST_F(VillaDogTest, BuyingTheVacuumLetsTheDogTryAtTheEndOfItsNextLap) {
    StandCleanerAt({0.0f, 0.0f, -2.0f});
    holder->SetActive(true);
    // Ten seconds are four laps and far more than the 1 s cooldown, so the dog passes the lap's
    // end several times while ready to sit.
    for (double t = 0.0; t < 10.0; t += kFrame) {
        Step();
        ASSERT_FALSE(OnSitPath()) << "without the vacuum the dog only laps, t " << t;
    }
    EXPECT_EQ(dog->currentState, LivingVillaDoge::State::Run) << "ready, but the vacuum is not there";
    vacuumItem->SetCurrentLevel(1);
    // Three seconds leave room for one whole lap of 2.5 s, since the purchase can come just after
    // the dog has passed the end.
    ASSERT_TRUE(RunUntil([&] { return OnSitPath(); }, 3.0));
    EXPECT_NEAR(Vector3::Distance(MoverPosition(dog->mover.Get()), Vector3::zero()), 0.0f, 0.1f) << "it sets off from the lap's end";
    ASSERT_TRUE(RunUntil([&] { return Riding(); }, 3.0));
    EXPECT_EQ(dog->currentState, LivingVillaDoge::State::Sit);
}

// With a sit distance of 1, the nearest points of the walk are 0.6, 1.5 and 2 units from the
// cleaner. The middle case lies right over the path, so a check that left out height would let the
// dog on.
TEST_F(VillaDogTest, TheDogJumpsOnOnlyWithinSitDistanceInThreeDimensions) {
    struct Case {
        const char* name;
        Vector3 cleaner;
        bool rides;
    };
    const Case cases[] = {
        {"beside the sit path", {0.6f, 0.0f, -2.0f}, true},
        {"above the sit path", {0.0f, 1.5f, -2.0f}, false},
        {"away from the sit path", {2.0f, 0.0f, -2.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case uses the scene the test framework has set up; the later ones build a new
        // one, so no cooldown or ride carries over.
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        vacuumItem->SetCurrentLevel(1);
        StandCleanerAt(c.cleaner);
        holder->SetActive(true);
        ASSERT_TRUE(RunUntil([&] { return OnSitPath(); }, 4.0));
        // At the start of the sit path even the nearest cleaner is about 2.1 units away, so a ride
        // here would mean the distance was not checked.
        ASSERT_FALSE(Riding());
        bool rode = false;
        // The whole sit path takes 1 s, so 1.5 s without a ride means the dog has gone past.
        for (double t = 0.0; t < 1.5 && !rode; t += kFrame) {
            Step();
            rode = Riding();
        }
        EXPECT_EQ(rode, c.rides);
        if (!c.rides) {
            EXPECT_EQ(dog->currentState, LivingVillaDoge::State::Default) << "a new cooldown";
            EXPECT_TRUE(RunUntil([&] { return dog->mover->currentPath() == dog->normalPath.Get(); }, 1.0)) << "back to the lap";
        }
    }
}

TEST_F(VillaDogTest, ARideEndsAfterSitTimeWithAWalkBackFromWhereTheCleanerWent) {
    vacuumItem->SetCurrentLevel(1);
    StandCleanerAt({0.5f, 0.0f, -2.0f});
    holder->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return Riding(); }, 5.0));
    // Set during the ride so that it holds for the cooldown after it. A short one could run out
    // during the walk back, and the last check would then find Run instead of Default.
    dog->sitInterval = {5.0f, 5.0f};
    RunSeconds(0.3);
    EXPECT_NEAR(Vector3::Distance(MoverPosition(dog->mover.Get()), seat->position()), 0.0f, 1e-3f) << "on the seat";
    // The seat goes along with the cleaner, so the walk back has to start from this new place and
    // not from where the dog got on.
    roomba->transform()->SetPosition({3.0f, 0.0f, -5.0f});
    RunSeconds(0.1);
    EXPECT_NEAR(Vector3::Distance(MoverPosition(dog->mover.Get()), seat->position()), 0.0f, 1e-3f) << "rides along";
    ASSERT_TRUE(RunUntil([&] { return !Riding(); }, 3.0));
    EXPECT_EQ(dog->currentState, LivingVillaDoge::State::SitCooldown);
    EXPECT_FALSE(dog->animator->GetBool("sit"));
    // The walker must hang under the dog again, or the cleaner would go on carrying it around.
    EXPECT_EQ(dog->mover->transform()->parent(), dog->transform());
    EXPECT_TRUE(RunUntil([&] { return dog->mover->currentPath() == dog->normalPath.Get(); }, 5.0));
    EXPECT_EQ(dog->currentState, LivingVillaDoge::State::Default);
}

TEST_F(VillaDogTest, AHideDuringARideWithALateCooldownStillEndsTheRide) {
    vacuumItem->SetCurrentLevel(1);
    StandCleanerAt({0.5f, 0.0f, -2.0f});
    dog->sitInterval = {4.0f, 4.0f};
    dog->sitTime = {4.0f, 4.0f};
    holder->SetActive(true);
    Step();
    dog->ForceTrySit();  // ready while the first cooldown still runs
    // The lap ends at 2.5 s and the dog is near enough about 0.3 s later, so it rides before the 4
    // s cooldown is over. The 1.5 s that follow carry the ride past that moment, and the state
    // must stay Sit.
    ASSERT_TRUE(RunUntil([&] { return Riding(); }, 3.8));
    RunSeconds(1.5);  // past the end of that cooldown
    EXPECT_EQ(dog->currentState, LivingVillaDoge::State::Sit);
    holder->SetActive(false);
    RunSeconds(1.0);
    holder->SetActive(true);
    // The ride starts its 4 s again on the show, so 4.5 s are enough for it to end.
    EXPECT_TRUE(RunUntil([&] { return !Riding(); }, 4.5)) << "the show restarts the ride, which ends";
}

TEST_F(VillaDogTest, TheCleanerDrivesItsPointsInTurnAndStandsOnAPathOfOnePoint) {
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        std::vector<int> visits;
    };
    const Case cases[] = {
        {"three points", {{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 2.0f}}, {1, 2, 0, 1}},
        {"one point", {{1.0f, 0.0f, 1.0f}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        roomba->transform()->SetPosition(c.points.front());
        roomba->path = MakePath("Cleaner Path", c.points, holder);
        // The dog is put away so that the cleaner runs by itself.
        dog->sceneObject()->SetActive(false);
        holder->SetActive(true);
        std::vector<int> visits;
        // The round is 2 + 2 + 2.8 units at speed 1, so 11 s go past one full round and show the
        // step from the last point back to 0.
        for (double t = 0.0; t < 11.0; t += kFrame) {
            Step();
            // Notes the index when it changes. The starting 0 is not noted until the index has
            // left it, so a cleaner that stands still gives an empty list.
            if (visits.empty() ? roomba->currentPointIndex != 0 : visits.back() != roomba->currentPointIndex)
                visits.push_back(roomba->currentPointIndex);
        }
        EXPECT_EQ(visits, c.visits);
        if (c.points.size() == 1) {
            EXPECT_FALSE(roomba->mover->isMoving());
            // Compared without a tolerance: standing means not moved at all.
            EXPECT_EQ(MoverPosition(roomba->mover.Get()), c.points.front());
        }
    }
}

}  // namespace
