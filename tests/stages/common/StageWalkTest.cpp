#include <gtest/gtest.h>

#include "platform/core/Object.h"
#include "platform/time/Time.h"
#include "stages/common/StageActor.h"
#include "stages/common/StageWalk.h"
#include "tests/support/StageHarness.h"

namespace {

class Walker : public StageActor {};

class StageWalkTest : public TestSupport::StageHarness {
protected:
    // 10 long along +x.
    SimplePath* Line() { return MakePath("Line", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}); }
    SimplePathMover* Mover() {
        auto* mover = MakeObjectWith<SimplePathMover>("Walker");
        mover->moveSpeed = 5.0f;
        return mover;
    }
};

TEST_F(StageWalkTest, PlaceAndRunStartsAtEitherEndFacingAlong) {
    SimplePath* path = Line();
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip);
        SimplePathMover* mover = Mover();
        mover->transform()->SetPosition({3, 0, 7});
        int done = 0;
        StageWalk::PlaceAndRun(mover, path, StageWalk::Walk().Flipped(flip).Done([&] { ++done; }));
        EXPECT_NEAR(MoverPosition(mover).x, flip ? 10.0f : 0.0f, 1e-4f);
        EXPECT_NEAR((mover->transform()->rotation() * Engine::Vector3::forward()).x, flip ? -1.0f : 1.0f, 1e-4f);
        ASSERT_TRUE(RunUntil([&] { return done > 0; }, 3.0));
        EXPECT_NEAR(MoverPosition(mover).x, flip ? 0.0f : 10.0f, 1e-3f);
        RunSeconds(0.2);
        EXPECT_EQ(done, 1);
        Engine::Object::DestroyImmediate(mover->sceneObject());
    }
}

// From (4, 0, 3): 3 units straight to (4, 0, 0), then the remaining 6 of the path, not all 10.
TEST_F(StageWalkTest, WalkFromNearestRunsFromThatPointsDistanceToTheEnd) {
    SimplePath* path = Line();
    SimplePathMover* mover = Mover();
    mover->transform()->SetPosition({4, 0, 3});
    int done = 0;
    StageWalk::WalkFromNearest(mover, path, StageWalk::Walk().Done([&] { ++done; }));
    RunSeconds(0.6 + 0.05);
    EXPECT_NEAR(MoverPosition(mover).z, 0.0f, 1e-3f);
    EXPECT_NEAR(MoverPosition(mover).x, 4.0f, 0.3f);
    ASSERT_TRUE(RunUntil([&] { return done > 0; }, 3.0));
    EXPECT_NEAR(Engine::Time::time(), 0.6f + 1.2f, 0.1f);
    EXPECT_NEAR(MoverPosition(mover).x, 10.0f, 1e-3f);
    EXPECT_FALSE(MoverMoving(mover));
}

// An actor's walk ends with the actor, wherever its mover is; another actor's walk goes on.
TEST_F(StageWalkTest, AStageActorsWalksEndWhenItIsDestroyed) {
    SimplePath* path = Line();
    auto* gone = MakeObjectWith<Walker>("Gone");
    auto* staying = MakeObjectWith<Walker>("Staying");
    gone->mover = Engine::Ref<SimplePathMover>(Mover());
    staying->mover = Engine::Ref<SimplePathMover>(Mover());
    int goneDone = 0;
    int stayingDone = 0;
    StageWalk::PlaceAndRun(gone->mover.Get(), path, StageWalk::Walk().Done([&] { ++goneDone; }));
    StageWalk::PlaceAndRun(staying->mover.Get(), path, StageWalk::Walk().Done([&] { ++stayingDone; }));
    RunSeconds(0.5);
    SimplePathMover* goneMover = gone->mover.Get();
    Engine::Object::Destroy(gone->sceneObject());
    RunSeconds(0.1);
    const float stoppedAt = MoverPosition(goneMover).x;
    EXPECT_GT(stoppedAt, 1.0f);
    EXPECT_LT(stoppedAt, 5.0f);
    ASSERT_TRUE(RunUntil([&] { return stayingDone > 0; }, 3.0));
    RunSeconds(0.5);
    EXPECT_EQ(goneDone, 0);
    EXPECT_FLOAT_EQ(MoverPosition(goneMover).x, stoppedAt);
    EXPECT_FALSE(MoverMoving(goneMover));
}

// A walk cut off by Stop tells onKill and never onDone; an owner that is gone hears nothing.
TEST_F(StageWalkTest, CallbacksKnowCutOffWalksAndGoneOwners) {
    SimplePath* path = Line();
    SimplePathMover* mover = Mover();
    int done = 0;
    int killed = 0;
    StageWalk::PlaceAndRun(mover, path, StageWalk::Walk().Done([&] { ++done; }).Killed([&] { ++killed; }));
    RunSeconds(0.5);
    mover->Stop();
    RunSeconds(3.0);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(killed, 1);

    // A walk that completes does not also report a kill.
    StageWalk::Run(mover, path, StageWalk::Walk().Done([&] { ++done; }).Killed([&] { ++killed; }));
    RunSeconds(3.0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(killed, 1);

    auto* owner = MakeObject("Owner");
    StageWalk::WalkFromNearest(mover, path, StageWalk::Walk().Owner(owner).Done([&] { ++done; }));
    Engine::Object::DestroyImmediate(owner);
    RunSeconds(3.0);
    EXPECT_EQ(done, 1);
}

// The two legs of a walk from the nearest point share its callbacks: a cut in either leg is one
// kill, a finished walk one done and no kill.
TEST_F(StageWalkTest, AWalkFromNearestCutOffInEitherLegReportsOneKill) {
    struct Case {
        const char* name;
        double stopAfter;  // < 0: never stopped
        int done;
        int killed;
        float endX;  // where the mover is left, roughly
    };
    // From (4, 0, 3): 0.6 s straight to (4, 0, 0), then 1.2 s along the path to x = 10.
    const Case cases[] = {
        {"cut during the approach", 0.3, 0, 1, 4.0f},
        {"cut along the path", 1.2, 0, 1, 7.0f},
        {"walked to the end", -1.0, 1, 0, 10.0f},
    };
    SimplePath* path = Line();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimplePathMover* mover = Mover();
        mover->transform()->SetPosition({4, 0, 3});
        int done = 0;
        int killed = 0;
        StageWalk::WalkFromNearest(mover, path, StageWalk::Walk().Done([&] { ++done; }).Killed([&] { ++killed; }));
        if (c.stopAfter >= 0.0) {
            RunSeconds(c.stopAfter);
            mover->Stop();
        }
        RunSeconds(3.0);
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(killed, c.killed);
        EXPECT_NEAR(MoverPosition(mover).x, c.endX, 0.35f);
        EXPECT_FALSE(MoverMoving(mover));
        Engine::Object::DestroyImmediate(mover->sceneObject());
        EXPECT_EQ(killed, c.killed) << "destroying a mover that no longer walks reports nothing";
    }
}

TEST_F(StageWalkTest, FaceFlatIgnoresHeightAndSnapTakesTheLocatorsPose) {
    SimplePathMover* mover = Mover();
    StageWalk::FaceFlat(mover, {0, 5, -3});
    EXPECT_NEAR(mover->targetForward.y, 0.0f, 1e-5f);
    EXPECT_LT(mover->targetForward.z, 0.0f);
    auto* locator = MakeObject("Locator");
    locator->transform()->SetPositionAndRotation({1, 2, 3}, Engine::Quaternion::Euler(0, 90, 0));
    StageWalk::SnapTo(mover->transform(), locator->transform());
    EXPECT_NEAR(MoverPosition(mover).y, 2.0f, 1e-5f);
    EXPECT_NEAR((mover->transform()->rotation() * Engine::Vector3::forward()).x, 1.0f, 1e-4f);
}

TEST_F(StageWalkTest, TurnsFaceTheGroundPointAtOnceOrOverTimeAndStopWithTheActor) {
    SimplePathMover* mover = Mover();
    const auto facing = [](const Engine::Component* actor) { return actor->transform()->rotation() * Engine::Vector3::forward(); };
    StageWalk::FaceNow(mover, mover, {4, 7, 0});
    EXPECT_NEAR(facing(mover).x, 1.0f, 1e-4f);
    EXPECT_NEAR(facing(mover).y, 0.0f, 1e-4f);
    EXPECT_GT(mover->targetForward.x, 0.0f) << "the mover keeps the facing";
    EXPECT_NEAR(mover->targetForward.y, 0.0f, 1e-5f);
    // Straight above: no direction on the ground, the actor keeps its facing.
    StageWalk::FaceNow(mover, mover, {0, 3, 0});
    EXPECT_NEAR(facing(mover).x, 1.0f, 1e-4f);

    // A turn over time, of an actor without a mover of its own.
    Engine::Transform* turner = MakeObject("Turner")->transform();
    StageWalk::TurnFlat(turner, {-4, 2, 0}, 1.0f);
    RunSeconds(0.5);
    EXPECT_LT(facing(turner).x, -0.1f) << "half way round";
    EXPECT_LT(facing(turner).z, 0.9f) << "half way round";
    // A new turn cuts off the one before.
    StageWalk::TurnFlat(turner, {0, 0, -4}, 0.5f);
    RunSeconds(1.0);
    EXPECT_NEAR(facing(turner).z, -1.0f, 1e-3f);

    StageWalk::TurnFlat(turner, {4, 0, 0}, 1.0f);
    Engine::Object::DestroyImmediate(turner->sceneObject());
    RunSeconds(1.5);  // the tween's steps find the actor gone

    EXPECT_EQ(StageWalk::FirstPoint(nullptr), Engine::Vector3::zero());
    EXPECT_EQ(StageWalk::FirstPoint(MakePath("Back", {{3, 0, 1}, {0, 0, 0}})), Engine::Vector3(3, 0, 1));
}

}  // namespace
