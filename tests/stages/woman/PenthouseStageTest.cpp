/*
 * Follows a woman through her pastimes in a penthouse and checks which ones may be drawn, when the
 * next is drawn and which way she walks to it. The fixture lays the furniture along the x axis and
 * gives each seat's paths their own depth in z, so her position alone tells the route. Tests open
 * pastimes through item levels, then let the interval draw one or call GoDoActivity directly.
 * CurrentState changes on arrival, not at the start of a walk, and the tests wait on that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Random.h"
#include "platform/time/Time.h"
#include "stages/woman/PenthouseStage.h"
#include "tests/support/StageHarness.h"

namespace {

using Engine::Vector3;
using State = PenthouseMainCharacterController::State;

// The sofa in the middle (the television seat at x = -1, the reading seat at 1), the easel at
// -6, the piano at 6, the telescope at 10. The reading seat's paths dip to z = -3 on their way,
// the television seat's to z = -5, so a walk tells which path it took; straight walks keep z = 0.
class PenthouseStageTest : public TestSupport::StageHarness {
protected:
    void SetUp() override {
        StageHarness::SetUp();
        MakeAspectRoom("Penthouse", ::AspectType::Career);
        env = MakeObject("Penthouse Env", Room()->sceneObject());
        env->SetActive(false);
        Engine::SceneObject* body = MakeObject("Woman", env);
        mover = body->AddComponent<SimplePathMover>();
        mover->moveSpeed = 8.0f;
        character = body->AddComponent<PenthouseMainCharacter>();
        character->animator = MakeAnimator(body, {Bool("tv"), Bool("book"), Bool("draw"), Bool("piano"), Bool("telescope")});
        character->remote = MakeObject("Remote", body);
        character->brush = MakeObject("Brush", body);
        character->book = MakeObject("Book", body);
        stage = env->AddComponent<PenthouseMainCharacterController>();
        stage->mainCharacter = character;
        stage->mover = mover;
        // Long enough that a test which keeps this value sees no pastime drawn by itself; tests
        // about drawing set a short interval before Open.
        stage->activityInterval = {100.0f, 100.0f};
        // Both seats get the same three targets and differ in their x and in how far the path
        // dips.
        for (auto [group, seatX, dip] : {std::tuple{&stage->tvGroup, -1.0f, -5.0f}, std::tuple{&stage->bookGroup, 1.0f, -3.0f}}) {
            group->point = Place("Seat", seatX);
            group->drawPath = PathTo(seatX, draw, dip);
            group->pianoPath = PathTo(seatX, piano, dip);
            group->telescopePath = PathTo(seatX, telescope, dip);
        }
        stage->tvEmoji = Loop("TV");
        stage->bookEmoji = Loop("Book");
        stage->drawEmoji = Loop("Draw");
        stage->pianoEmoji = Loop("Piano");
        stage->telescopeEmoji = Loop("Telescope");
        BindTimeScale(stage);
    }

    Engine::Transform* Place(const std::string& name, float x) {
        Engine::SceneObject* object = MakeObject(name, env);
        object->transform()->SetPosition({x, 0.0f, 0.0f});
        return object->transform();
    }
    // A path from the seat to the place, under the place's object.
    SimplePath* PathTo(float seatX, float placeX, float dip) {
        Engine::Transform* place = Place("Place", placeX);
        // The points are in the place's space.
        return MakePath("Path", {{seatX - placeX, 0, 0}, {(seatX - placeX) * 0.5f, 0, dip}, {0, 0, 0}}, place->sceneObject());
    }
    EmojiAutoSpawner* Loop(const std::string& name) {
        auto* loop = MakeObjectWith<EmojiAutoSpawner>(name + " Loop", env);
        loop->playOnEnable = false;
        loop->spawnInterval = {0.2f, 0.2f};
        loop->emoji = MakeSpawner(name, env, "Default", 0.3f);
        return loop;
    }
    LivingItem* Item(int level) {
        // The stage keeps plain pointers to the items. Holding each one by unique_ptr keeps its
        // address fixed while the vector grows.
        items.push_back(std::make_unique<LivingItem>());
        items.back()->SetCurrentLevel(level);
        return items.back().get();
    }
    // A pastime without an entry is open. With an entry it opens once at least one listed item is
    // above level 0, so an empty list keeps it closed for good.
    void Needs(State state, std::vector<LivingItem*> needed) {
        PenthouseMainCharacterController::StateProperties entry;
        entry.state = state;
        for (LivingItem* item : needed) entry.data.emplace_back(item);
        stage->stateProperties.push_back(entry);
    }
    void Open() { env->SetActive(true); }
    Vector3 At() const { return mover->transform()->position(); }

    // The pastimes she arrives at during `seconds`.
    std::vector<State> ArrivalsFor(double seconds) {
        std::vector<State> arrived;
        State last = stage->CurrentState;
        for (double t = 0.0; t < seconds; t += kFrame) {
            Step(kFrame);
            // A change of state marks an arrival, so drawing the pastime she is already at adds
            // nothing to the list.
            if (stage->CurrentState != last) arrived.push_back(stage->CurrentState);
            last = stage->CurrentState;
        }
        return arrived;
    }

    // These have their values before SetUp runs, which uses them to place the paths.
    const float draw = -6.0f;
    const float piano = 6.0f;
    const float telescope = 10.0f;
    std::vector<std::unique_ptr<LivingItem>> items;
    Engine::SceneObject* env = nullptr;
    SimplePathMover* mover = nullptr;
    PenthouseMainCharacter* character = nullptr;
    PenthouseMainCharacterController* stage = nullptr;
};

TEST_F(PenthouseStageTest, WithoutFurnitureOnlyThePastimesWithoutItemsAreDrawn) {
    // Kept apart from the other items so that raising it alone opens the piano, whose second item
    // stays at level 0.
    LivingItem* grand = Item(0);
    Needs(State::Draw, {Item(0)});
    Needs(State::Piano, {Item(0), grand});
    Needs(State::Telescope, {});
    stage->activityInterval = {1.0f, 1.0f};
    Open();
    const std::vector<State> before = ArrivalsFor(60.0);
    ASSERT_FALSE(before.empty());
    for (State s : before) EXPECT_TRUE(s == State::TV || s == State::Book) << static_cast<int>(s);
    grand->SetCurrentLevel(1);
    const std::vector<State> after = ArrivalsFor(60.0);
    EXPECT_NE(std::find(after.begin(), after.end(), State::Piano), after.end()) << "one owned item of two opens it";
    for (State s : after) EXPECT_TRUE(s != State::Draw && s != State::Telescope) << static_cast<int>(s);
}

TEST_F(PenthouseStageTest, DrawingTheCurrentPastimeRestartsTheIntervalAndStopsTheBubbles) {
    LivingItem* scope = Item(0);
    // The empty list closes the television. With the other items at level 0, the book, which has
    // no entry, is the one pastime left to draw.
    Needs(State::TV, {});
    Needs(State::Draw, {Item(0)});
    Needs(State::Piano, {Item(0)});
    Needs(State::Telescope, {scope});
    stage->activityInterval = {2.0f, 2.0f};
    Open();
    Step();
    stage->Activity(State::Book);
    RunSeconds(1.9);
    EXPECT_FALSE(BubblesOf("Book").empty());
    EXPECT_TRUE(character->book->activeSelf());
    // At 2 s she draws the book again: no bubble from then on, and she stays.
    RunSeconds(0.2);
    // The clock is now at about 2.1 s, just past the draw, so bubbles from the first interval no
    // longer count.
    ClearBubbles();
    RunSeconds(0.8);
    scope->SetCurrentLevel(1);
    // This ends at about 3.75 s, before the draw due at 4 s, so opening the telescope must not
    // have moved her yet.
    RunSeconds(0.85);
    EXPECT_TRUE(BubblesOf("Book").empty());
    EXPECT_FALSE(MoverMoving(mover)) << "the telescope opened mid-interval waits for the next draw";
    // The telescope is the last pastime in draw order: the next draws pick it, whatever the seed.
    Engine::Random::ForceDrawsForTests(std::vector<float>(32, 1.0f));
    ASSERT_TRUE(RunUntil([&] { return stage->CurrentState == State::Telescope; }, 10.0));
}

TEST_F(PenthouseStageTest, WithNothingOpenSheKeepsHerPastime) {
    // Each pastime gets an item at level 0, so about 20 draws in 10 s find nothing to choose.
    for (State s : {State::TV, State::Book, State::Draw, State::Piano, State::Telescope}) Needs(s, {Item(0)});
    stage->activityInterval = {0.5f, 0.5f};
    Open();
    const Vector3 start = At();
    EXPECT_TRUE(ArrivalsFor(10.0).empty());
    EXPECT_EQ(stage->CurrentState, State::Book);
    EXPECT_FALSE(MoverMoving(mover));
    EXPECT_EQ(At(), start);
}

TEST_F(PenthouseStageTest, TheWalkShapes) {
    struct Case {
        State from;
        State to;
        float endX;
        float dip;     // the lowest z on the way (0: straight)
        float firstX;  // where the walk begins
    };
    // The book seat's path serves both directions, dipping to -3 on the way to the piano and again
    // on the way back. Between the two seats, and from piano to telescope, the walk is straight.
    const Case cases[] = {
        {State::TV, State::Book, 1.0f, 0.0f, -1.0f},
        {State::Book, State::Piano, piano, -3.0f, 1.0f},
        {State::Piano, State::Book, 1.0f, -3.0f, piano},
        {State::Piano, State::Telescope, telescope, 0.0f, piano},
    };
    Open();
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from) * 10 + static_cast<int>(c.to));
        // She does `from` at its place.
        stage->CurrentState = c.from;
        const float fromX = c.from == State::TV ? -1.0f : c.from == State::Book ? 1.0f : c.from == State::Piano ? piano : draw;
        mover->transform()->SetPosition({fromX, 0.0f, 0.0f});
        stage->GoDoActivity(c.to);
        EXPECT_FALSE(character->book->activeSelf());
        Step();
        // A path walked from the wrong end would put her far from here on the first frame, even if
        // she later arrived correctly.
        EXPECT_NEAR(At().x, c.firstX, 0.3f) << "the first frame of the walk";
        float lowest = 0.0f;
        ASSERT_TRUE(RunUntil([&] {
            // Sampled on each frame of the walk; taking the television seat's path by mistake
            // would show as -5 instead of -3.
            lowest = std::min(lowest, At().z);
            return stage->CurrentState == c.to;
        }, 10.0));
        EXPECT_NEAR(lowest, c.dip, 0.05f);
        EXPECT_NEAR(At().x, c.endX, 1e-3f);
        EXPECT_NEAR(At().z, 0.0f, 1e-3f);
        EXPECT_TRUE(character->animator->GetBool(c.to == State::Book ? "book" : c.to == State::Piano ? "piano" : "telescope"));
    }
}

TEST_F(PenthouseStageTest, AMissingTelevisionGroupPathIsReportedAndSheStays) {
    // The walk from piano to telescope is straight, yet it still needs this path: without it she
    // logs a message and does not set off.
    stage->tvGroup.telescopePath = nullptr;
    Open();
    Step();
    stage->CurrentState = State::Piano;
    stage->GoDoActivity(State::Telescope);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "???"));
    RunSeconds(1.0);
    EXPECT_EQ(stage->CurrentState, State::Piano);
    EXPECT_FALSE(MoverMoving(mover));
}

TEST_F(PenthouseStageTest, ASecondPenthouseStartsFromTheBook) {
    Open();
    Step();
    stage->GoDoActivity(State::TV);
    ASSERT_TRUE(RunUntil([&] { return stage->CurrentState == State::TV; }, 10.0));
    // The first controller is destroyed while at the television, so a state kept outside the
    // instance would show up in the second one.
    Engine::Object::DestroyImmediate(env);
    Engine::SceneObject* again = MakeObject("Penthouse Again", Room()->sceneObject());
    // No character, mover or path is given to this one, so the frame below also runs the start
    // with its fields unset.
    auto* second = again->AddComponent<PenthouseMainCharacterController>();
    Step();
    EXPECT_EQ(second->CurrentState, State::Book);
    EXPECT_FALSE(second->autoSpawner);
}

}  // namespace
