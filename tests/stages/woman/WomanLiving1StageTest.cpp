/*
 * Drives a woman between pastimes and a cat between its basket and a walk, and checks which
 * pastime comes next, where walks begin and end and how long phases last. A test fills the stage's
 * activities and paths while the environment is inactive, then calls Open. From there the stage
 * swings between Acting and WalkingTo in CurrActivityStage, and CurrActivity already names the
 * destination while she walks. Furniture opens or closes a pastime through its selected state, and
 * forced draws or ranges with equal ends take chance out where a test needs it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/time/Time.h"
#include "stages/woman/WomanLiving1Stage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::Vector3;

// Three pastimes along x: reading at 0, a coffee at 4, the violin at 8, joined by paths running
// from the lower to the higher place.
class WomanLiving1StageTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        MakeAspectRoom("Living Room", ::AspectType::Career);
        env = MakeObject("Living", Room()->sceneObject());
        env->SetActive(false);
        Engine::SceneObject* womanObject = MakeObject("Woman", env);
        mover = womanObject->AddComponent<SimplePathMover>();
        mover->moveSpeed = 4.0f;
        animator = MakeAnimator(womanObject, {}, 1, {"idle", "walk", "read", "drink", "violin"});
        woman = womanObject->AddComponent<WomanLiving1>();
        woman->mover = mover;
        woman->animator = animator;
        woman->book = MakeObject("Book", womanObject);
        woman->coffee = MakeObject("Coffee", womanObject);
        woman->violin.emplace_back(MakeObject("Violin", womanObject));
        woman->violin.emplace_back(MakeObject("Bow", womanObject));
        stage = env->AddComponent<WomanLiving1Stage>();
        stage->woman = woman;
        BindTimeScale(stage);
    }

    // A null item means the pastime needs no furniture. The returned reference is to the stored
    // entry, so changes made through it reach the stage; do not keep it across another
    // AddActivity, which may move the entries.
    ActivityData& AddActivity(ActivityType type, float x, LivingItem* item = nullptr, float seconds = 2.0f) {
        ActivityData data;
        data.type = type;
        Engine::SceneObject* locator = MakeObject("At " + std::to_string(static_cast<int>(type)), env);
        locator->transform()->SetPosition({x, 0.0f, 0.0f});
        data.locator = locator->transform();
        data.timeRange = {seconds, seconds};
        data.requireItem = item;
        stage->activities.push_back(data);
        return stage->activities.back();
    }
    // Stores one entry for both directions, since the stage can run a path backwards. From 0 to 4
    // the points are (0, 0, 0), (2, 0, -1) and (4, 0, 0), so the walk bows off the x axis while
    // its ends match the locators.
    void Connect(ActivityType from, float fromX, ActivityType to, float toX) {
        ConnectedPath path;
        path.from = from;
        path.to = to;
        path.path = MakePath("Path", {{fromX, 0, 0}, {(fromX + toX) * 0.5f, 0, -1}, {toX, 0, 0}}, env);
        stage->paths.push_back(path);
    }
    // Joins every pair of the three, so whatever the stage picks next has a path to it.
    void AllThree(LivingItem* readingItem = nullptr) {
        AddActivity(ActivityType::Reading, 0.0f, readingItem);
        AddActivity(ActivityType::Drinking, 4.0f);
        AddActivity(ActivityType::Violining, 8.0f);
        Connect(ActivityType::Reading, 0.0f, ActivityType::Drinking, 4.0f);
        Connect(ActivityType::Drinking, 4.0f, ActivityType::Violining, 8.0f);
        Connect(ActivityType::Reading, 0.0f, ActivityType::Violining, 8.0f);
    }
    LivingItem* Item(bool selected) {
        items.push_back(std::make_unique<LivingItem>());
        items.back()->SetIsSelected(selected);
        return items.back().get();
    }
    void Open() { env->SetActive(true); }

    // The pastimes she takes up (each start of Acting) during `seconds`.
    std::vector<ActivityType> ActedFor(double seconds) {
        std::vector<ActivityType> acted;
        // Begins with the present stage, so a pastime already under way when the call is made is
        // not counted.
        ActivityStage last = stage->CurrActivityStage;
        for (double t = 0.0; t < seconds; t += kFrame) {
            Step(kFrame);
            // Looks for the step from WalkingTo to Acting, so the opening pastime, taken up
            // without a walk, is left out.
            if (stage->CurrActivityStage == ActivityStage::Acting && last == ActivityStage::WalkingTo)
                acted.push_back(stage->CurrActivity->type);
            last = stage->CurrActivityStage;
        }
        return acted;
    }
    float X() const { return woman->transform()->position().x; }

    std::vector<std::unique_ptr<LivingItem>> items;
    Engine::SceneObject* env = nullptr;
    SimplePathMover* mover = nullptr;
    Engine::Animation::Animator* animator = nullptr;
    WomanLiving1* woman = nullptr;
    WomanLiving1Stage* stage = nullptr;
};

TEST_F(WomanLiving1StageTest, AnUnselectedItemsPastimeIsNeverChosenAndTheNextAlwaysDiffers) {
    AllThree(Item(false));
    Open();
    ASSERT_TRUE(stage->CurrActivity);
    EXPECT_NE(stage->CurrActivity->type, ActivityType::Reading);
    const std::vector<ActivityType> acted = ActedFor(60.0);
    // Guards the loop below against passing on too few entries. A go of 2 s and a walk of about 1
    // s make roughly 3 s per pastime, so 60 s should hold far more than eight.
    ASSERT_GE(acted.size(), 8u);
    for (std::size_t i = 0; i < acted.size(); ++i) {
        EXPECT_NE(acted[i], ActivityType::Reading) << "go " << i;
        if (i > 0) {
            EXPECT_NE(acted[i], acted[i - 1]) << "go " << i;
        }
    }
}

TEST_F(WomanLiving1StageTest, DeselectingDuringThePastimeDoesNotInterruptButItIsNotChosenAgain) {
    LivingItem* stand = Item(true);
    AddActivity(ActivityType::Reading, 0.0f);
    AddActivity(ActivityType::Violining, 8.0f, stand, 4.0f);
    AddActivity(ActivityType::Drinking, 4.0f);
    Connect(ActivityType::Reading, 0.0f, ActivityType::Drinking, 4.0f);
    Connect(ActivityType::Drinking, 4.0f, ActivityType::Violining, 8.0f);
    Connect(ActivityType::Reading, 0.0f, ActivityType::Violining, 8.0f);
    Open();
    // Chance decides when the violin's turn comes, hence the long limit. The wait ends as the go
    // begins, so nearly all its 4 s are still ahead.
    ASSERT_TRUE(RunUntil([&] {
        return stage->CurrActivityStage == ActivityStage::Acting && stage->CurrActivity->type == ActivityType::Violining;
    }, 120.0));
    stand->SetIsSelected(false);
    // The four seconds of the go run out before she leaves, violin in hand.
    RunFrames(static_cast<int>(3.5 / kFrame));
    EXPECT_EQ(stage->CurrActivityStage, ActivityStage::Acting);
    EXPECT_EQ(stage->CurrActivity->type, ActivityType::Violining);
    EXPECT_TRUE(woman->violin[0]->activeSelf());
    // The go still running when ActedFor begins is not counted, so a violin entry here would mean
    // it was chosen again.
    for (ActivityType type : ActedFor(60.0)) EXPECT_NE(type, ActivityType::Violining);
}

TEST_F(WomanLiving1StageTest, AWalkStartsAtThePathsStartOrItsEndWhenBackwards) {
    AddActivity(ActivityType::Reading, 0.0f, nullptr, 1.0f);
    AddActivity(ActivityType::Drinking, 4.0f, nullptr, 1.0f);
    Connect(ActivityType::Reading, 0.0f, ActivityType::Drinking, 4.0f);
    // A draw of 0 picks the first entry, Reading. With two pastimes and no immediate repeat, the
    // following choices are then settled too.
    ForceDraws({0.0f});
    Open();
    ASSERT_EQ(stage->CurrActivity->type, ActivityType::Reading);
    struct Case {
        ActivityType to;
        float startX;
        float endX;
    };
    // Reading to drinking runs the path forwards, the way back runs it from its end.
    for (const Case c : {Case{ActivityType::Drinking, 0.0f, 4.0f}, Case{ActivityType::Reading, 4.0f, 0.0f}}) {
        SCOPED_TRACE(c.startX);
        // Moves her far from the path, so finding her at its start or end shows that the walk
        // itself put her there.
        woman->transform()->SetPosition({-20.0f, 0.0f, 0.0f});
        ASSERT_TRUE(RunUntil([&] { return stage->CurrActivityStage == ActivityStage::WalkingTo; }, 5.0));
        EXPECT_EQ(stage->CurrActivity->type, c.to);
        EXPECT_NEAR(X(), c.startX, 1e-4f);
        EXPECT_FALSE(woman->book->activeSelf());
        EXPECT_FALSE(woman->coffee->activeSelf());
        // At speed 4 a quarter second covers about one unit, which lies between the bounds of 0.1
        // and 2 below; a jump to the far end would exceed the upper one.
        RunSeconds(0.25);
        EXPECT_TRUE(MoverMoving(mover));
        EXPECT_GT(std::abs(X() - c.startX), 0.1f);
        EXPECT_LT(std::abs(X() - c.startX), 2.0f) << "heads from the start towards the other end";
        ASSERT_TRUE(RunUntil([&] { return stage->CurrActivityStage == ActivityStage::Acting; }, 10.0));
        EXPECT_NEAR(X(), c.endX, 1e-4f);
    }
}

TEST_F(WomanLiving1StageTest, HidingMidWalkFinishesTheSameWalkThenActsAtTheLocator) {
    AddActivity(ActivityType::Reading, 0.0f, nullptr, 1.0f);
    AddActivity(ActivityType::Violining, 8.0f, nullptr, 100.0f);
    Connect(ActivityType::Reading, 0.0f, ActivityType::Violining, 8.0f);
    ForceDraws({0.0f});
    Open();
    ASSERT_TRUE(RunUntil([&] { return stage->CurrActivityStage == ActivityStage::WalkingTo; }, 5.0));
    RunSeconds(0.5);
    const float hiddenAt = X();
    // Well clear of the start at 0, so the check after showing the room can tell a resumed walk
    // from one begun again.
    ASSERT_GT(hiddenAt, 0.5f);
    HideRoom();
    // The whole walk takes about 2 s, so she would have arrived during these 5 s if hiding did not
    // hold her.
    RunSeconds(5.0);
    EXPECT_NEAR(X(), hiddenAt, 1e-4f);
    ShowRoom();
    Step(kFrame);
    EXPECT_EQ(stage->CurrActivityStage, ActivityStage::WalkingTo);
    EXPECT_GE(X(), hiddenAt - 1e-3f) << "the walk goes on from where it stopped";
    ASSERT_TRUE(RunUntil([&] { return stage->CurrActivityStage == ActivityStage::Acting; }, 10.0));
    EXPECT_EQ(stage->CurrActivity->type, ActivityType::Violining);
    EXPECT_NEAR(X(), 8.0f, 1e-4f);
    EXPECT_TRUE(woman->violin[1]->activeSelf());
    EXPECT_FALSE(woman->book->activeSelf());
}

TEST_F(WomanLiving1StageTest, APastimeLastsItsDrawOnTheStagesTimeScale) {
    struct Case {
        double scale;
        double seconds;
    };
    for (const Case c : {Case{1.0, 6.0}, Case{2.0, 3.0}}) {
        SCOPED_TRACE(c.scale);
        stage->activities.clear();
        stage->paths.clear();
        AddActivity(ActivityType::Reading, 0.0f, nullptr, 6.0f);
        AddActivity(ActivityType::Drinking, 4.0f, nullptr, 6.0f);
        Connect(ActivityType::Reading, 0.0f, ActivityType::Drinking, 4.0f);
        SetRoomSpeed(c.scale);
        Open();
        // Starts Reading at a known moment, whatever Open has drawn, so the clock below measures
        // one full go: 6 s at scale 1 and 3 s at scale 2.
        stage->Act(*stage->FindActivity(ActivityType::Reading));
        const float start = Engine::Time::time();
        ASSERT_TRUE(RunUntil([&] { return stage->CurrActivityStage == ActivityStage::WalkingTo; }, 20.0));
        EXPECT_NEAR(Engine::Time::time() - start, c.seconds, 0.05);
        // The case ends as a walk begins; stopping the mover keeps that walk out of the next case.
        mover->Stop();
        env->SetActive(false);
    }
}

TEST_F(WomanLiving1StageTest, WithNoOpenPastimeSheStaysQuietlyUntilFurnitureOpensOne) {
    LivingItem* shelf = Item(false);
    LivingItem* table = Item(false);
    AddActivity(ActivityType::Reading, 0.0f, shelf);
    AddActivity(ActivityType::Drinking, 4.0f, table);
    Connect(ActivityType::Reading, 0.0f, ActivityType::Drinking, 4.0f);
    woman->transform()->SetPosition({-3.0f, 0.0f, 0.0f});
    Open();
    EXPECT_FALSE(stage->CurrActivity);
    RunSeconds(2.0);
    HideRoom();
    ShowRoom();
    RunSeconds(1.0);
    EXPECT_FALSE(stage->CurrActivity);
    EXPECT_NEAR(X(), -3.0f, 1e-4f);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0u);
    table->SetIsSelected(true);
    Step(kFrame);
    Step(kFrame);
    ASSERT_TRUE(stage->CurrActivity);
    EXPECT_EQ(stage->CurrActivity->type, ActivityType::Drinking);
    EXPECT_EQ(stage->CurrActivityStage, ActivityStage::Acting);
    EXPECT_NEAR(X(), 4.0f, 1e-4f) << "the first pastime is taken up at its place, without a walk";
    EXPECT_TRUE(woman->coffee->activeSelf());
}

TEST_F(WomanLiving1StageTest, WithOnePastimeOpenSheWaitsWithEmptyHandsThenWalksToANewOne) {
    LivingItem* stand = Item(false);
    AddActivity(ActivityType::Reading, 0.0f);
    AddActivity(ActivityType::Violining, 8.0f, stand);
    Connect(ActivityType::Reading, 0.0f, ActivityType::Violining, 8.0f);
    Open();
    ASSERT_EQ(stage->CurrActivity->type, ActivityType::Reading);
    EXPECT_TRUE(woman->book->activeSelf());
    // Longer than the 2 s go. With nowhere else to go the stage still reads Acting, so the hidden
    // book, not the stage value, tells that the go is over.
    RunSeconds(5.0);
    EXPECT_EQ(stage->CurrActivityStage, ActivityStage::Acting);
    EXPECT_FALSE(woman->book->activeSelf());
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0u);
    stand->SetIsSelected(true);
    Step(kFrame);
    Step(kFrame);
    EXPECT_EQ(stage->CurrActivityStage, ActivityStage::WalkingTo);
    EXPECT_EQ(stage->CurrActivity->type, ActivityType::Violining);
}

TEST_F(WomanLiving1StageTest, AMissingPathIsLoggedOncePerFrameWhileSheStays) {
    AddActivity(ActivityType::Reading, 0.0f, nullptr, 1.0f);
    AddActivity(ActivityType::Violining, 8.0f, nullptr, 1.0f);
    Open();
    stage->Act(*stage->FindActivity(ActivityType::Reading));
    // Lets the 1 s go run out, then Clear drops whatever was logged so far; the 30 frames that
    // follow should log one failed attempt each, with one frame of tolerance.
    RunSeconds(1.0);
    Logs().Clear();
    RunFrames(30);
    const std::size_t errors = Logs().Count(Engine::LogLevel::Error, "NO PATH FROM Reading TO Violining");
    EXPECT_GE(errors, 29u);
    EXPECT_LE(errors, 31u);
    EXPECT_EQ(stage->CurrActivityStage, ActivityStage::Acting);
    EXPECT_EQ(stage->CurrActivity->type, ActivityType::Reading);
}

TEST_F(WomanLiving1StageTest, BubblesComeOnlyWhileSheActs) {
    AllThree();
    // Takes each entry by reference, as a copy would leave the stage's own activities without a
    // spawner.
    for (ActivityData& a : stage->activities) a.emojiSpawner = MakeSpawner("Bubble", woman->sceneObject(), "Default", 0.5f);
    Open();
    RunSeconds(40.0);
    ASSERT_GE(Bubbles().size(), 5u);
    for (const auto& bubble : Bubbles()) EXPECT_TRUE(bubble.positive);
}

// The cat: a bed at x = -2, a walk from 0 to 6.
class WomanLiving1CatTest : public TestSupport::StageHarness {
protected:
    // Activates the cat last, once its fields are filled. The sleep length can be drawn as soon as
    // it is active, so ForceDraws has to come before this call. Each call also builds a room of
    // its own.
    WomanLiving1Cat2* MakeCat() {
        MakeAspectRoom("Living Room", ::AspectType::Career);
        Engine::SceneObject* object = MakeObject("Cat", Room()->sceneObject());
        object->SetActive(false);
        auto* cat = object->AddComponent<WomanLiving1Cat2>();
        cat->mover = object->AddComponent<SimplePathMover>();
        cat->mover->moveSpeed = 3.0f;
        cat->animator = MakeAnimator(object, {Bool("walk")});
        cat->walkPath = MakePath("Walk", {{0, 0, 0}, {6, 0, 0}}, Room()->sceneObject());
        Engine::SceneObject* bed = MakeObject("Basket", Room()->sceneObject());
        bed->transform()->SetPosition({-2, 0, 0});
        cat->sleepLoc = bed->transform();
        BindTimeScale(cat);
        object->SetActive(true);
        return cat;
    }
};

TEST_F(WomanLiving1CatTest, SleepsTenToFifteenSecondsThenWalksEitherWayBackToTheBasket) {
    struct Case {
        float sleepDraw;
        float directionDraw;
        double sleep;
        float firstX;
    };
    // The sleep is 10 s plus 5 s times the first draw, so 0.2 gives 11 s. The second draw picks
    // the walk's start: 0.49 begins at x = 0, 0.5 already at x = 6.
    for (const Case c : {Case{0.0f, 0.0f, 10.0, 0.0f}, Case{1.0f, 0.49f, 15.0, 0.0f}, Case{0.5f, 0.5f, 12.5, 6.0f},
                         Case{0.2f, 1.0f, 11.0, 6.0f}}) {
        SCOPED_TRACE(c.sleep);
        ForceDraws({c.sleepDraw, c.directionDraw});
        WomanLiving1Cat2* cat = MakeCat();
        EXPECT_NEAR(cat->transform()->position().x, -2.0f, 1e-4f);
        EXPECT_FALSE(cat->animator->GetBool("walk"));
        const float start = Engine::Time::time();
        ASSERT_TRUE(RunUntil([&] { return MoverMoving(cat->mover.Get()); }, 20.0));
        EXPECT_NEAR(Engine::Time::time() - start, c.sleep, 0.05);
        EXPECT_TRUE(cat->animator->GetBool("walk"));
        Step(kFrame);
        EXPECT_NEAR(cat->transform()->position().x, c.firstX, 0.1f);
        ASSERT_TRUE(RunUntil([&] { return !MoverMoving(cat->mover.Get()); }, 5.0));
        // Gives the cat a frame to react to the finished walk and settle in the basket.
        Step(kFrame);
        EXPECT_NEAR(cat->transform()->position().x, -2.0f, 1e-4f) << "back in the basket";
        EXPECT_FALSE(cat->animator->GetBool("walk"));
        Engine::Object::DestroyImmediate(Room()->sceneObject());
    }
}

TEST_F(WomanLiving1CatTest, AHiddenCatKeepsTheSleepItHadLeft) {
    ForceDraws({0.0f});
    WomanLiving1Cat2* cat = MakeCat();
    RunSeconds(4.0);
    HideRoom();
    // Longer than the whole 10 s sleep that a draw of 0 gives. With 4 s slept before hiding, 6 s
    // must remain; had hidden time counted, the cat would walk at once.
    RunSeconds(30.0);
    ShowRoom();
    const float shown = Engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return MoverMoving(cat->mover.Get()); }, 20.0));
    EXPECT_NEAR(Engine::Time::time() - shown, 6.0, 0.1);
}

}  // namespace
