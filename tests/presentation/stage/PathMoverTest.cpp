/*
 * Checks how a mover travels along paths and between points, and how the paths themselves are
 * measured. A typical test starts a move with MoveAlong, MoveToPath or MoveBetween, advances
 * frames with Step, RunSeconds or RunUntilStopped, and then reads distance, position and facing.
 * Starting a move makes isMoving true at once, but the path and distance are filled in only when a
 * frame runs. The expected numbers rest on the fixture's line and loop, both 10 units long, and a
 * speed of 5 units per second. The closing tests use SelfPathMover, which needs no move call and
 * sets off once its object becomes active.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "presentation/speedup/TweenSpeedup.h"
#include "presentation/stage/SelfPathMover.h"
#include "tests/presentation/stage/StageFixture.h"

namespace StageTests {
namespace {

using Engine::Vector3;
using Engine::Tween::LoopType;
using MoveParams = SimplePathMover::MoveParams;

class PathMover : public StageFixture {};

// One row of the table below. The first fields are inputs copied into MoveParams or the speed-up,
// the last three are what the run must produce.
struct MoveCase {
    std::string name;
    // 0 and 1 both give a single pass; -1 repeats without end, unless limits are set, which force
    // a single pass.
    int repeats;
    LoopType kind;
    bool flip;
    // An empty optional means no limit on that side, so the move covers the line from end to end.
    std::optional<float> limitFrom;
    std::optional<float> limitTo;
    float tweenScale;
    double seconds;    // how long the move lasts
    float endX;        // where it ends on the line
    float facingX;     // the sign of the facing at the end
};

TEST_F(PathMover, MovesAlongAnOpenLineAsTheParametersSay) {
    // Times follow from distance / speed / scale: 10 / 5 = 2 s, halved at scale 2, doubled for two
    // passes. Limits 2..6 leave 4 units, so 0.8 s. Limits 6..2 leave nothing, so the mover is put
    // at 6 and finishes at once.
    const std::vector<MoveCase> cases = {
        {"once at speed 5", 0, LoopType::Restart, false, {}, {}, 1.0f, 2.0, 10.0f, 1.0f},
        {"once at tween scale 2", 0, LoopType::Restart, false, {}, {}, 2.0f, 1.0, 10.0f, 1.0f},
        {"restart twice wraps to the start", 2, LoopType::Restart, false, {}, {}, 1.0f, 4.0, 0.0f, 1.0f},
        {"ping-pong twice comes back", 2, LoopType::Yoyo, false, {}, {}, 1.0f, 4.0, 0.0f, 1.0f},
        {"ping-pong once ends reversed", 1, LoopType::Yoyo, false, {}, {}, 1.0f, 2.0, 10.0f, -1.0f},
        {"flip runs backwards", 0, LoopType::Restart, true, {}, {}, 1.0f, 2.0, 0.0f, -1.0f},
        {"limits 2..6 once whatever repeats says", -1, LoopType::Restart, false, 2.0f, 6.0f, 1.0f, 0.8, 6.0f, 1.0f},
        {"limits reversed: nothing to travel", 0, LoopType::Restart, false, 6.0f, 2.0f, 1.0f, 0.0, 6.0f, 1.0f},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        SimplePath* line = Line();
        SimplePathMover* mover = MakeMover();
        // The tween scale comes from a component on the mover's own object and is in place before
        // the move starts, so the whole move runs at it.
        mover->sceneObject()->AddComponent<TweenSpeedup>()->SetTimeScale(c.tweenScale);
        MoveParams params;
        params.repeats = c.repeats;
        params.repeatType = c.kind;
        params.flip = c.flip;
        params.pathLimitFrom = c.limitFrom;
        params.pathLimitTo = c.limitTo;
        // Captured by reference in onComplete, so it has to live as long as the mover, which is
        // destroyed at the end of this pass.
        int completes = 0;
        params.onComplete = [&completes] { ++completes; };
        mover->MoveAlong(line, params);
        // Holds even for the row with nothing to travel, because no frame has run yet.
        EXPECT_TRUE(mover->isMoving());
        const double took = RunUntilStopped(mover);
        // A move can only end on a frame, so the measured time may be off by a frame; half a frame
        // more absorbs rounding.
        EXPECT_NEAR(took, c.seconds, 1.5 * kFrame);
        EXPECT_EQ(completes, 1);
        EXPECT_NEAR(mover->transform()->position().x, c.endX, 1e-3);
        // Multiplying by the expected sign lets one comparison serve both directions: -1 * -1 and
        // 1 * 1 both give 1.
        EXPECT_GT(mover->targetForward.x * c.facingX, 0.5f);
        EXPECT_EQ(mover->currentPath(), nullptr);
        // Destroyed at once, so that the next row starts without this row's line and mover in the
        // scene.
        Engine::Object::DestroyImmediate(line->sceneObject());
        Engine::Object::DestroyImmediate(mover->sceneObject());
    }
}

TEST_F(PathMover, SetsThePathWhileRunningAndReportsTheDistance) {
    SimplePath* line = Line();
    SimplePathMover* mover = MakeMover();
    auto handle = mover->MoveAlong(line);
    EXPECT_EQ(mover->currentPath(), nullptr) << "nothing happens before the first update";
    RunSeconds(1.0);
    EXPECT_EQ(mover->currentPath(), line);
    // One second at 5 per second is half of the 10 units. The tolerance of 0.1 leaves room for one
    // frame, which is 5 / 60 = 0.083 units.
    EXPECT_NEAR(mover->currentDistance(), 5.0f, 0.1f);
    EXPECT_NEAR(mover->currentDistanceRatio(), 0.5f, 0.01f);
    // The line starts at the origin and runs along x, so distance and x are the same number.
    EXPECT_NEAR(mover->transform()->position().x, mover->currentDistance(), 1e-4);
    EXPECT_TRUE(handle.IsActive());
}

TEST_F(PathMover, EndlessOffsetLoopStaysOnTheLoop) {
    SimplePath* loop = Loop();
    SimplePathMover* mover = MakeMover();
    MoveParams params;
    // Without limits, -1 keeps the move going until it is stopped.
    params.repeats = -1;
    params.pathOffset = 3.0f;
    mover->MoveAlong(loop, params);
    // The first frame both places the mover at the offset and advances it, hence 3 plus one
    // frame's travel.
    Step();
    EXPECT_NEAR(mover->currentDistance(), 3.0f + 5.0f * kFrame, 1e-3);
    // 3 units along the rectangle: on its first side at x = 3.
    EXPECT_NEAR(mover->transform()->position().x, 3.0f + 5.0f * kFrame, 1e-3);
    int wraps = 0;
    float last = mover->currentDistance();
    // 60 frames make a second, so this is 7 s.
    for (int i = 0; i < 60 * 7; ++i) {
        Step();
        const float d = mover->currentDistance();
        EXPECT_GE(d, 0.0f);
        // The upper bound is inclusive: a distance of exactly 10 is accepted as the end of a lap.
        EXPECT_LE(d, 10.0f);
        // A frame covers only about 0.083 of the 10 units, so the distance can drop only by
        // passing the end of the loop, and no lap can be skipped between two readings.
        if (d < last) ++wraps;
        last = d;
    }
    EXPECT_EQ(wraps, 3) << "7 s at 5 per second from 3 is 38 units: past 10, 20 and 30";
    EXPECT_TRUE(mover->isMoving());
}

TEST_F(PathMover, EndlessLoopKeepsItsPrecisionAfterHours) {
    SimplePath* loop = Loop();
    SimplePathMover* mover = MakeMover();
    MoveParams params;
    params.repeats = -1;
    // The handle is kept because the test moves the tween's own clock forward instead of stepping
    // through hours of frames.
    auto tween = mover->MoveAlong(loop, params);
    Step();
    // Five hours of walking (90000 units): the tween value still advances a frame's step.
    tween.Goto(5.0f * 3600.0f, true);
    // Lets one ordinary frame pass after the jump, so that the difference taken below is a frame's
    // step and not part of the jump.
    Step();
    const float before = mover->currentDistance();
    Step();
    // Adding a lap before fmod keeps the result positive when the frame crosses the end: from 9.95
    // to 0.03 gives 0.08, not -9.92. At 90000 neighbouring floats lie 1/128 apart, so a distance
    // held in one float would miss the 1e-3 tolerance.
    const float step = std::fmod(mover->currentDistance() - before + 10.0f, 10.0f);
    EXPECT_NEAR(step, 5.0f * kFrame, 1e-3);
}

TEST_F(PathMover, WalksStraightToTheNearestPointOfAPath) {
    SimplePath* line = Line();
    SimplePathMover* mover = MakeMover();
    mover->transform()->SetPosition({5, 0, 3});
    // MoveToPath overwrites this with the distance along the path of the point it heads for; the
    // odd start value shows that it is written.
    float offset = -2.0f;
    mover->MoveToPath(line, offset);
    EXPECT_FLOAT_EQ(offset, 5.0f);
    const double took = RunUntilStopped(mover);
    // From z = 3 straight down to the line is 3 units, and 3 / 5 = 0.6 s.
    EXPECT_NEAR(took, 0.6, 1.5 * kFrame);
    EXPECT_LT(Distance(mover->transform()->position(), {5, 0, 0}), 1e-4f);
    // The facing follows the walk towards the path, not the direction of the path itself.
    EXPECT_LT(Distance(mover->targetForward, {0, 0, -1}), 1e-4f);
}

TEST_F(PathMover, APausedMoveIsStillAMove) {
    SimplePath* line = Line();
    SimplePathMover* mover = MakeMover();
    auto* probe = MakeObjectWith<WaitProbe>("Probe");
    mover->MoveAlong(line);
    // The probe waits on the mover and sets done when the wait is over, which shows whether a
    // pause ends a wait.
    probe->WaitFor(mover);
    RunSeconds(1.0);
    EXPECT_TRUE(mover->PauseMove());
    // The return value tells whether a running move was found, so a second call on a paused move
    // gives false.
    EXPECT_FALSE(mover->PauseMove()) << "nothing left to pause";
    const float x = mover->transform()->position().x;
    RunSeconds(3.0);
    EXPECT_TRUE(mover->isMoving());
    EXPECT_FALSE(probe->done);
    EXPECT_FLOAT_EQ(mover->transform()->position().x, x);
    EXPECT_TRUE(mover->ResumeMove());
    RunUntilStopped(mover);
    // The probe may look at the mover before it stops within the same frame, so it gets one more
    // frame to notice.
    Step();
    EXPECT_TRUE(probe->done);
    EXPECT_NEAR(mover->transform()->position().x, 10.0f, 1e-4);
}

TEST_F(PathMover, StopKillsWithoutCompleting) {
    SimplePath* line = Line();
    SimplePathMover* mover = MakeMover();
    int completes = 0;
    int kills = 0;
    MoveParams params;
    params.onComplete = [&] { ++completes; };
    params.onKill = [&] { ++kills; };
    mover->MoveAlong(line, params);
    RunSeconds(0.5);
    // The kill callback runs inside Stop: no frame passes before the counts are checked.
    mover->Stop();
    EXPECT_FALSE(mover->isMoving());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(mover->currentPath(), nullptr);
}

TEST_F(PathMover, DisablingPausesOrKillsAsConfigured) {
    {
        SCOPED_TRACE("stopOnDisabled off: the same move continues");
        SimplePath* line = Line();
        SimplePathMover* mover = MakeMover();
        // Runs parallel to the line at z = 5, so z alone tells which of the two paths the mover is
        // on.
        SimplePath* other = MakePath("Other", {{0, 0, 5}, {10, 0, 5}});
        mover->autoPath = other;
        int kills = 0;
        MoveParams params;
        params.onKill = [&] { ++kills; };
        mover->MoveAlong(line, params);
        RunSeconds(1.0);
        // The pause takes effect without a frame, so the position read next is the one that must
        // hold for the following second.
        mover->SetEnabled(false);
        const Vector3 at = mover->transform()->position();
        RunSeconds(1.0);
        EXPECT_LT(Distance(mover->transform()->position(), at), 1e-5f);
        mover->SetEnabled(true);
        // The check on currentPath needs a frame after enabling, since that is when a fresh auto
        // move would show.
        Step();
        EXPECT_EQ(kills, 0);
        EXPECT_EQ(mover->currentPath(), line) << "the auto move starts only when nothing was paused";
        RunUntilStopped(mover);
        EXPECT_NEAR(mover->transform()->position().x, 10.0f, 1e-4);
        EXPECT_NEAR(mover->transform()->position().z, 0.0f, 1e-4);
        Engine::Object::DestroyImmediate(mover->sceneObject());
    }
    {
        SCOPED_TRACE("stopOnDisabled on: killed, then the auto move afresh");
        SimplePath* line = Line();
        SimplePath* other = MakePath("Other", {{0, 0, 5}, {10, 0, 5}});
        SimplePathMover* mover = MakeMover();
        // Turns disabling from a pause into a kill, which leaves nothing to resume and so lets the
        // auto move start.
        mover->stopOnDisabled = true;
        mover->autoPath = other;
        int kills = 0;
        MoveParams params;
        params.onKill = [&] { ++kills; };
        mover->MoveAlong(line, params);
        RunSeconds(1.0);
        mover->SetEnabled(false);
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(mover->isMoving());
        mover->SetEnabled(true);
        Step();
        EXPECT_EQ(mover->currentPath(), other);
        // One frame of the auto move is about 0.083 units. A mover that had carried its progress
        // over would be near 5.
        EXPECT_LT(mover->transform()->position().x, 0.2f);
        EXPECT_NEAR(mover->transform()->position().z, 5.0f, 1e-4);
    }
}

TEST_F(PathMover, IgnoresZeroAndNonFiniteDirectionsAndPositions) {
    SimplePathMover* mover = MakeMover();
    mover->SetTargetForward({1, 0, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One bad component rejects the whole vector; the good ones are not taken over, so the last
    // valid direction stays exactly as it was.
    for (const Vector3& bad : std::vector<Vector3>{{0, 0, 0}, {nan, 0, 1}, {inf, 0, 1}}) {
        mover->SetTargetForward(bad);
        EXPECT_EQ(mover->targetForward, Vector3(1, 0, 0));
    }
    mover->SetPosition({2, 0, 0});
    // y and z are valid here, yet they must stay 0: a position is applied as a whole or not at
    // all.
    mover->SetPosition({nan, 1, 1});
    mover->SetPosition({-inf, 1, 1});
    EXPECT_EQ(mover->transform()->position(), Vector3(2, 0, 0));
}

TEST_F(PathMover, TurnsAtItsTurnSpeedAndLandsOnTheTarget) {
    SimplePathMover* mover = MakeMover();
    // Degrees per second: the quarter turn from +z to +x takes one second, so 45 degrees are left
    // after half of it.
    mover->turnSpeed = 90.0f;
    Step();
    mover->SetTargetForward({1, 0, 0});
    RunSeconds(0.5);
    const Vector3 half = mover->transform()->rotation() * Vector3::forward();
    EXPECT_NEAR(Vector3::Angle(half, {1, 0, 0}), 45.0f, 2.0f);
    // 1.1 s in total would allow 99 degrees, so this also shows that the turn stops at the target
    // and does not overshoot.
    RunSeconds(0.6);
    EXPECT_LT(Vector3::Angle(mover->transform()->rotation() * Vector3::forward(), {1, 0, 0}), 1e-2f);
    // With self rotation off the target may still change, but the transform keeps its rotation; at
    // 90 degrees per second a turn would be plain to see after a second.
    mover->SetSelfRotate(false);
    mover->SetTargetForward({0, 0, -1});
    RunSeconds(1.0);
    EXPECT_LT(Vector3::Angle(mover->transform()->rotation() * Vector3::forward(), {1, 0, 0}), 1e-2f);
}

TEST_F(PathMover, FindsTheNearestPointsOfTwoPathsInWorldSpace) {
    SimplePath* line = Line();
    // Placed so that its local (4, 0, 2)..(4, 0, 10) is the world's (5, 0, 2)..(5, 0, 10).
    SimplePath* cross = MakePath("Cross", {{4, 0, 2}, {4, 0, 10}}, false, {1, 0, 0});
    float from = 0.0f;
    float to = 0.0f;
    // from is measured along the line and to along cross. The closest pair is (5, 0, 0) and (5, 0,
    // 2); comparing local points would give 4 instead of 5.
    EXPECT_TRUE(line->FindNearestPathPoint(cross, from, to));
    EXPECT_NEAR(from, 5.0f, 1e-4);
    EXPECT_NEAR(to, 0.0f, 1e-4);
    SimplePath* dot = MakePath("Dot", {{3, 0, 3}});
    // A single point has no segment to measure, so the call fails and overwrites both earlier
    // results with -1.
    EXPECT_FALSE(line->FindNearestPathPoint(dot, from, to));
    EXPECT_EQ(from, -1.0f);
    EXPECT_EQ(to, -1.0f);
}

TEST_F(PathMover, NearestPointToAPositionIsNotClampedToTheSegment) {
    SimplePath* line = Line();
    EXPECT_NEAR(line->FindNearestPathPoint({7, 0, 2}), 7.0f, 1e-4);
    // The result can exceed the path's length, so a caller that needs a point on the path has to
    // limit it.
    EXPECT_NEAR(line->FindNearestPathPoint({12, 0, 0}), 12.0f, 1e-4) << "beyond the end, on the line";
    SimplePath* loop = Loop();
    // The point lies on the side that leads back to the start, 0.5 before the end of the 10 unit
    // lap: 10 - 0.5 = 9.5.
    EXPECT_NEAR(loop->FindNearestPathPoint({0, 0, 0.5f}), 9.5f, 1e-4) << "the closing segment counts";
    SimplePath* dot = MakePath("Dot", {{3, 0, 3}});
    EXPECT_EQ(dot->FindNearestPathPoint({0, 0, 0}), -1.0f);
    // A path without segments: MoveToPath heads for its only point.
    SimplePathMover* mover = MakeMover();
    float offset = 0.0f;
    mover->MoveToPath(dot, offset);
    // -1 reports that there was no segment, yet the move still starts and ends at the point.
    EXPECT_EQ(offset, -1.0f);
    RunUntilStopped(mover);
    EXPECT_LT(Distance(mover->transform()->position(), {3, 0, 3}), 1e-4f);
}

TEST_F(PathMover, PathEndsMapThroughTheTransform) {
    SimplePath* line = MakePath("Line", {{0, 0, 0}, {10, 0, 0}}, false, {0, 0, 4});
    Vector3 pos;
    Vector3 forward;
    // The flag chooses the space: true adds the object's offset of z = 4, false returns the point
    // as authored.
    line->GetPathEnd(true, pos, forward);
    EXPECT_EQ(pos, Vector3(10, 0, 4));
    EXPECT_EQ(forward, Vector3(1, 0, 0));
    line->GetPathStart(false, pos, forward);
    EXPECT_EQ(pos, Vector3(0, 0, 0));
    SimplePath* empty = MakePath("Empty", {});
    // A path without points gives the origin and the default forward, replacing the values left by
    // the calls above.
    empty->GetPathStart(true, pos, forward);
    EXPECT_EQ(pos, Vector3::zero());
    EXPECT_EQ(forward, Vector3::forward());
}

TEST_F(PathMover, AZeroLengthLoopLeavesThePoseAndCompletes) {
    SimplePath* point = MakePath("Point", {{2, 0, 2}, {2, 0, 2}}, true);
    SimplePathMover* mover = MakeMover();
    // Away from the point at (2, 0, 2), so that any jump onto the path would be seen.
    mover->transform()->SetPosition({-1, 0, 0});
    int completes = 0;
    MoveParams params;
    params.onComplete = [&] { ++completes; };
    mover->MoveAlong(point, params);
    Step();
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(mover->isMoving());
    EXPECT_EQ(mover->transform()->position(), Vector3(-1, 0, 0));
    // With a length of 0 there is nothing to divide by, so the ratio is defined as 0.
    EXPECT_EQ(mover->currentDistanceRatio(), 0.0f);
}

TEST_F(PathMover, MovesBetweenTwoPoints) {
    SimplePathMover* mover = MakeMover();
    MoveParams params;
    params.repeats = 2;
    params.repeatType = LoopType::Yoyo;
    mover->MoveBetween({0, 0, 0}, {0, 0, 5}, params);
    // Each leg is 5 units, thus 1 s. After 1.5 s the mover is half way through the second leg, at
    // z = 2.5.
    RunSeconds(1.5);
    EXPECT_NEAR(mover->transform()->position().z, 2.5f, 0.1f) << "on the way back";
    EXPECT_LT(mover->targetForward.z, -0.5f);
    RunUntilStopped(mover);
    EXPECT_NEAR(mover->transform()->position().z, 0.0f, 1e-4);
}

// The self-driven mover.

// Built when it first becomes active, so the authored points go in while the object is inactive.
SelfPathMover* MakeSelfMover(TestSupport::EngineFixture&, Engine::SceneObject* object,
                             std::vector<Vector3> points) {
    // AddComponent on an active object would build the path before any points are there.
    object->SetActive(false);
    auto* self = object->AddComponent<SelfPathMover>();
    self->sharpPosition = true;
    self->faceForward = true;
    self->moveSpeed = 4.0f;
    // With no points the group stays empty, which is a case of its own for the tests below.
    if (!points.empty()) self->pathGroup.paths.push_back({std::move(points)});
    object->SetActive(true);
    return self;
}

TEST_F(PathMover, SelfMoverCirclesItsLoopInTheParentsSpace) {
    auto* parent = MakeObject("Stage");
    parent->transform()->SetPosition({100, 0, 0});
    auto* object = MakeObject("Boat", parent);
    // The authored points count from this local position, so the loop's first corner is at 101 in
    // the world.
    object->transform()->SetLocalPosition({1, 0, 0});
    SelfPathMover* self = MakeSelfMover(*this, object, {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}});
    ASSERT_NE(self->ppg(), nullptr);
    EXPECT_FLOAT_EQ(self->ppg()->length, 16.0f) << "closed by the first point once more";
    // The unit counts beside these calls are running totals: at 4 per second, 30, 90 and 240
    // frames give 2, 6 and 16 units.
    RunFrames(30);  // 2 units
    EXPECT_LT(Distance(object->transform()->position(), {103, 0, 0}), 1e-3f);
    EXPECT_LT(Distance(self->targetForward, {1, 0, 0}), 1e-4f);
    // The loop moves with the parent, not with the object.
    parent->transform()->SetPosition({200, 0, 0});
    RunFrames(60);  // 6 units: half way up the second side
    EXPECT_LT(Distance(object->transform()->position(), {205, 0, 2}), 1e-3f);
    EXPECT_LT(Distance(self->targetForward, {0, 0, 1}), 1e-4f);
    RunFrames(150);  // 16 units: once around
    EXPECT_LT(Distance(object->transform()->position(), {201, 0, 0}), 1e-3f);
    // After the full lap distance reads 16, not 0, although the object is back at the first
    // corner.
    EXPECT_NEAR(self->distance, 16.0, 1e-4);
}

TEST_F(PathMover, SelfMoverWithoutALoopStaysPut) {
    // No point, one point, and two equal points: none of them gives a path with any length.
    for (const auto& points : std::vector<std::vector<Vector3>>{{}, {{3, 0, 0}}, {{3, 0, 0}, {3, 0, 0}}}) {
        SCOPED_TRACE(points.size());
        auto* object = MakeObject("Buoy");
        // Neither the origin nor the authored point, so a move to either would fail the check.
        object->transform()->SetPosition({1, 2, 3});
        MakeSelfMover(*this, object, points);
        RunSeconds(2.0);
        EXPECT_EQ(object->transform()->position(), Vector3(1, 2, 3));
        Engine::Object::DestroyImmediate(object);
    }
}

}  // namespace
}  // namespace StageTests
