/*
 * Checks how the path types turn a distance, an index or a ratio into a position. Raw points are
 * processed into linked points with running distances, and the lookups then find the surrounding
 * pair and blend between them. The tests cover single open and closed paths, groups chained into
 * one path, and a trail that grows at its end and is trimmed at its start. An optional result
 * stands for a lookup without an answer, so presence is checked along with position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "components/paths/AppendingPath.h"
#include "components/paths/LinearPath.h"
#include "components/paths/PathGroup.h"
#include "components/paths/PathProcessUtils.h"
#include "components/paths/ProcessedLinearPath.h"
#include "components/paths/ProcessedPathGroup.h"

namespace {

using Engine::Vector3;
using namespace Tolvane::Pathing;

// NaN compares false with any number, so plain range checks neither reject nor clamp it; the
// lookups are expected to answer none even when clamped.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

LinearPath Path(std::vector<Vector3> points, bool closed = false) {
    LinearPath p;
    p.points = std::move(points);
    p.isClosed = closed;
    return p;
}

// Compares each axis with a small tolerance, because the blended positions carry rounding errors.
void ExpectVec(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

const LinearPath kLine = Path({{0, 0, 0}, {10, 0, 0}});
// The three sides between listed points and the closing side back to point 0 are 1 long each, so
// the loop measures 4.
const LinearPath kSquare = Path({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, true);

struct LookupCase {
    const char* name;
    LinearPath path;
    float dist;
    bool clamped;
    std::optional<Vector3> expected;  // none: the lookup answers none
};

TEST(ProcessedLinearPathLookup, AnswersByDistanceForOpenClosedRepeatedAndSinglePointPaths) {
    // Points 1 and 2 coincide at distance 2, which leaves a segment of length 0 that the lookup
    // must not divide by.
    const LinearPath repeat = Path({{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 2}});
    const LinearPath single = Path({{3, 1, 2}});
    const LinearPath closedSingle = Path({{3, 1, 2}}, true);
    // A closed path wraps with or without the clamp flag: -0.5 becomes 3.5, halfway along the
    // closing side, and 9.25 less two rounds of 4 becomes 1.25, a quarter along the second side.
    // An open path clamps to an end or answers none. A closed path of length 0 has nothing to wrap
    // by and answers none even at 0, while an open single point does answer there.
    const std::vector<LookupCase> cases = {
        {"open middle", kLine, 5, false, Vector3(5, 0, 0)},
        {"open end", kLine, 10, false, Vector3(10, 0, 0)},
        {"open beyond", kLine, 11, false, std::nullopt},
        {"open beyond clamped", kLine, 11, true, Vector3(10, 0, 0)},
        {"open before", kLine, -1, false, std::nullopt},
        {"open before clamped", kLine, -1, true, Vector3(0, 0, 0)},
        {"open NaN", kLine, kNaN, false, std::nullopt},
        {"open NaN clamped", kLine, kNaN, true, std::nullopt},
        {"closed on the closing segment", kSquare, 3.5f, false, Vector3(0, 0, 0.5f)},
        {"closed at its length wraps to point 0", kSquare, 4, false, Vector3(0, 0, 0)},
        {"closed below zero wraps back", kSquare, -0.5f, false, Vector3(0, 0, 0.5f)},
        {"closed far beyond wraps", kSquare, 9.25f, true, Vector3(1, 0, 0.25f)},
        {"closed NaN", kSquare, kNaN, true, std::nullopt},
        {"repeated point gives the later point", repeat, 2, false, Vector3(2, 0, 0)},
        {"after the repeat", repeat, 3, false, Vector3(2, 0, 1)},
        {"single point clamped", single, 5, true, Vector3(3, 1, 2)},
        {"single point at 0", single, 0, false, Vector3(3, 1, 2)},
        {"single point beyond", single, 5, false, std::nullopt},
        {"closed of length 0", closedSingle, 0, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessedLinearPath processed(c.path);
        const auto found = processed.Interpolate(c.dist, c.clamped);
        // Presence has to agree before either optional is read. The trace above names the failing
        // row.
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) ExpectVec(found->position(), *c.expected);
    }
}

TEST(ProcessedLinearPathLookup, ProcessingGivesDistancesDirectionsAndLinks) {
    const ProcessedLinearPath square(kSquare);
    // openLength leaves out the closing side, while length includes it.
    EXPECT_FLOAT_EQ(square.openLength, 3.0f);
    EXPECT_FLOAT_EQ(square.length, 4.0f);
    ASSERT_EQ(square.points.size(), 4u);
    // deltaDist is the distance from the previous point. On a closed path point 0 has one too,
    // namely the closing side, yet totalDist still starts at 0.
    EXPECT_FLOAT_EQ(square.points[0]->deltaDist, 1.0f);
    EXPECT_FLOAT_EQ(square.points[0]->totalDist, 0.0f);
    EXPECT_EQ(square.points[0]->prev, square.points[3].get());
    EXPECT_EQ(square.points[3]->next, square.points[0].get());
    ExpectVec(square.points[3]->dir, Vector3(0, 0, -1));  // closed: towards point 0

    const ProcessedLinearPath repeat(Path({{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 2}}));
    ExpectVec(repeat.points[1]->dir, Vector3::zero());  // the earlier of the two gets no direction
    ExpectVec(repeat.points[2]->dir, Vector3(0, 0, 1));
    EXPECT_FLOAT_EQ(repeat.points[2]->deltaDist, 0.0f);

    const ProcessedLinearPath open(kLine);
    EXPECT_EQ(open.points[0]->prev, nullptr);
    EXPECT_EQ(open.points[1]->next, nullptr);
    ExpectVec(open.points[1]->dir, Vector3(1, 0, 0));  // last point: from its predecessor

    const ProcessedLinearPath single(Path({{3, 1, 2}}, true));
    // A closed path of one point links to itself, which gives neither a direction nor a length.
    EXPECT_EQ(single.points[0]->next, single.points[0].get());
    ExpectVec(single.points[0]->dir, Vector3::zero());
    EXPECT_FLOAT_EQ(single.length, 0.0f);

    const ProcessedLinearPath empty(Path({}));
    EXPECT_TRUE(empty.points.empty());
    EXPECT_FLOAT_EQ(empty.length, 0.0f);
    // Clamping needs a point to clamp to, so an empty path answers none in spite of the flag.
    EXPECT_FALSE(empty.Interpolate(0, true).has_value());
}

TEST(ProcessedLinearPathLookup, SmoothPositionIsLinearOnEndSegmentsAndCurvedInside) {
    const ProcessedLinearPath zigzag(Path({{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {3, 0, 1}, {4, 0, 0}}));
    // The end segments of an open path have a neighbour on one side only, and there the smooth
    // position equals the linear one.
    for (float d : {0.3f, 0.7f}) {  // first segment
        auto found = zigzag.Interpolate(d, true);
        ExpectVec(found->smoothPosition(), found->position());
    }
    auto end = zigzag.Interpolate(zigzag.length - 0.2f, true);  // last segment
    ExpectVec(end->smoothPosition(), end->position());

    // The first segment is 1 long and the second is the square root of 2, so this distance lies at
    // ratio 0.25. The middle would not do: the four points around it are symmetric about it, so a
    // curve that treats both ends alike crosses the straight line there.
    auto inner = zigzag.Interpolate(1.0f + std::sqrt(2.0f) * 0.25f, true);  // a quarter into segment 1..2
    ASSERT_TRUE(inner);
    EXPECT_GT((inner->smoothPosition() - inner->position()).magnitude(), 1e-3f);

    auto atPoint = zigzag.Interpolate(1.0f, true);  // ratio 0: the point itself
    EXPECT_EQ(atPoint->point1(), atPoint->point2());
    EXPECT_EQ(atPoint->smoothPosition().x, 1.0f);
    EXPECT_EQ(atPoint->smoothPosition().z, 0.0f);

    const ProcessedLinearPath square(kSquare);  // closed: every segment is smooth
    // Here the middle works, because both neighbouring points lie on the same side, at z = 1, and
    // pull the curve off the line.
    auto first = square.Interpolate(0.5f, true);
    EXPECT_GT((first->smoothPosition() - first->position()).magnitude(), 1e-3f);
}

TEST(ProcessedLinearPathLookup, InterpolationCollapsesAtRatioEndsAndReadsDefaultsWithoutPoints) {
    const ProcessedLinearPath line(kLine);
    Point* a = line.points[0].get();
    Point* b = line.points[1].get();
    // At ratio 0 the second point and its index fall back to the first; at ratio 1 the first moves
    // up to the second and the ratio stays 1. Code that reads both ends must expect the same point
    // twice.
    const Interpolation atZero(a, b, 0.0f);
    EXPECT_EQ(atZero.point2(), a);
    EXPECT_EQ(atZero.index2, 0);
    const Interpolation atOne(a, b, 1.0f);
    EXPECT_EQ(atOne.point1(), b);
    EXPECT_EQ(atOne.index1, 1);
    EXPECT_FLOAT_EQ(atOne.ratio, 1.0f);

    Interpolation half(a, b, 0.5f);
    EXPECT_FLOAT_EQ(half.totalDist(), 5.0f);
    // One missing point is enough for the defaults: position and direction read zero, up reads the
    // up vector and the distance reads 0.
    half.ResetPoints(nullptr, b);
    EXPECT_EQ(half.index1, 0);  // indices stay
    ExpectVec(half.position(), Vector3::zero());
    ExpectVec(half.direction(), Vector3::zero());
    ExpectVec(half.up(), Vector3::up());
    EXPECT_FLOAT_EQ(half.totalDist(), 0.0f);
}

TEST(ProcessedLinearPathLookup, ExplodeSamplesBothEndsAndRefusesFewerThanTwoSteps) {
    const ProcessedLinearPath line(kLine);
    const auto samples = line.Explode(5);
    // Five samples leave four gaps, so they are 10 / 4 = 2.5 apart with both ends included. A
    // single sample would have no gap to divide the length by.
    const std::vector<Vector3> expected = {{0, 0, 0}, {2.5f, 0, 0}, {5, 0, 0}, {7.5f, 0, 0}, {10, 0, 0}};
    ASSERT_EQ(samples.size(), expected.size());
    for (std::size_t i = 0; i < samples.size(); ++i) ExpectVec(samples[i], expected[i]);
    EXPECT_TRUE(line.Explode(1).empty());
    EXPECT_TRUE(line.SmoothExplode(0).empty());

    // The samples fall at distances 0, 2 and 4, and 4 wraps round to point 0.
    const auto loop = ProcessedLinearPath(kSquare).SmoothExplode(3);
    ASSERT_EQ(loop.size(), 3u);
    ExpectVec(loop.back(), Vector3(0, 0, 0));  // a closed path ends on point 0 again
}

struct IndexCase {
    float index;
    bool clamped;
    std::optional<Vector3> expected;
};

TEST(PathProcessUtilsLookup, InterpolatePositionByFractionalIndex) {
    const ProcessedLinearPath three(Path({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}));
    // Whole indices hit the points and the fraction blends onwards: 1.25 is a quarter of the way
    // from (1, 0, 0) to (1, 2, 0), so y is 0.5. The last index is 2, so 2.5 lies outside.
    const std::vector<IndexCase> cases = {
        {1.0f, false, Vector3(1, 0, 0)}, {2.0f, false, Vector3(1, 2, 0)}, {2.5f, false, std::nullopt},
        {-1.0f, false, std::nullopt},    {-1.0f, true, Vector3(0, 0, 0)},  {1.25f, false, Vector3(1, 0.5f, 0)},
        {kNaN, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const auto found = PathProcessUtils::InterpolatePosition(three.points, c.index, c.clamped);
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) ExpectVec(found->position(), *c.expected);
    }

    const ProcessedLinearPath empty(Path({}));
    EXPECT_FALSE(PathProcessUtils::InterpolatePosition(empty.points, 0.0f, true));
    const ProcessedLinearPath single(Path({{4, 4, 4}}));
    ExpectVec(PathProcessUtils::InterpolatePosition(single.points, 0.0f, false)->position(), Vector3(4, 4, 4));
    // With one point, index 0 is the sole position: -3 clamps up to it, but 0.5 answers none even
    // with the flag set.
    ExpectVec(PathProcessUtils::InterpolatePosition(single.points, -3.0f, true)->position(), Vector3(4, 4, 4));
    EXPECT_FALSE(PathProcessUtils::InterpolatePosition(single.points, -3.0f, false));
    EXPECT_FALSE(PathProcessUtils::InterpolatePosition(single.points, 0.5f, true));
}

TEST(PathProcessUtilsLookup, InterpolateFromPointRejectsIndicesOutsideTheList) {
    const ProcessedLinearPath line(Path({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}));
    // The distance counts from the given point, so 4 from point 1 lands 4 along the second
    // segment.
    ExpectVec(PathProcessUtils::InterpolateFromPoint(line.points, 1, 4.0f)->position(), Vector3(10, 4, 0));
    // Index 3 equals the number of points and is refused even with distance 0; it is not taken as
    // the end of the path.
    EXPECT_FALSE(PathProcessUtils::InterpolateFromPoint(line.points, 3, 0.0f));
    EXPECT_FALSE(PathProcessUtils::InterpolateFromPoint(line.points, -1, 0.0f));
}

// Two paths of length 2 and 3 with a gap of 3 between them, from (2, 0, 0) to (2, 0, 3). The tests
// below work from these numbers.
PathGroup Group() {
    PathGroup group;
    group.paths.push_back({{{0, 0, 0}, {2, 0, 0}}});
    group.paths.push_back({{{2, 0, 3}, {2, 0, 5}, {2, 0, 6}}});
    return group;
}

TEST(PathGroupDetails, DetailsCountFromTheEndAndPositionsBlendAcrossPaths) {
    const PathGroup group = Group();
    EXPECT_EQ(group.DetailsCount(), 5);
    // Details are numbered straight through both paths, and negative indices count from the end:
    // with 5 points -1 means 4, and -6 falls before the start.
    ASSERT_TRUE(group.GetDetail(-1));
    ExpectVec(group.GetDetail(-1)->position, Vector3(2, 0, 6));
    EXPECT_EQ(group.GetDetail(-1)->pathIndex, 1);
    EXPECT_EQ(group.GetDetail(-1)->pointIndex, 2);
    EXPECT_FALSE(group.GetDetail(group.DetailsCount()));
    EXPECT_FALSE(group.GetDetail(-6));
    // The first path holds the flat indices 0 and 1, so 2 is the first point of the second path.
    EXPECT_EQ(group.GetDetail(2)->pathIndex, 1);
    EXPECT_EQ(group.GetDetail(2)->pointIndex, 0);
    EXPECT_EQ(group.GetPointsUntilPath(0), 0);
    EXPECT_EQ(group.GetPointsUntilPath(1), 2);
    ExpectVec(group.FirstDetail()->position, Vector3(0, 0, 0));

    // 1.5 lies halfway between the flat indices 1 and 2, which belong to different paths, so z is
    // half of the gap of 3. Indices beyond either end clamp.
    ExpectVec(group.GetPosition(1.5f), Vector3(2, 0, 1.5f));  // across the gap between the paths
    ExpectVec(group.GetPosition(-2.0f), Vector3(0, 0, 0));
    ExpectVec(group.GetPosition(9.0f), Vector3(2, 0, 6));
    ExpectVec(PathGroup().GetPosition(1.0f), Vector3::zero());
    EXPECT_FALSE(PathGroup().FirstDetail());

    // The marker values 7, 7 occur in no point of the group, so this entry can be recognised after
    // the call. The five new ones follow it, which puts flat index 2 at list position 3.
    std::vector<PathGroup::PointDetail> list = {{Vector3(9, 9, 9), 7, 7}};
    group.ExplodeGroup(list);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].pathIndex, 7);  // existing entries stay in front
    ExpectVec(list[3].position, Vector3(2, 0, 3));
}

TEST(ProcessedPathGroupLookup, OneOpenChainWithPathDistancesAndOneBasedIndices) {
    const ProcessedPathGroup processed(Group());
    ASSERT_EQ(processed.points.size(), 5u);
    EXPECT_EQ(processed.pathCount, 2);
    EXPECT_FLOAT_EQ(processed.length, 8.0f);
    // pathDist restarts with the second path, but at the gap of 3 and not at 0, then grows by 2
    // and 1. totalDist runs on through the chain: 2 + 3 = 5, then 7 and 8.
    const std::vector<float> pathDist = {0, 2, 3, 5, 6};  // the later path's first point carries the gap
    const std::vector<float> totalDist = {0, 2, 5, 7, 8};
    for (std::size_t i = 0; i < 5; ++i) {
        // Point indices start at 1 in a processed group, while in the single path and the trail
        // they start at 0.
        EXPECT_EQ(processed.points[i]->index, static_cast<int>(i) + 1);
        EXPECT_FLOAT_EQ(processed.points[i]->pathDist, pathDist[i]);
        EXPECT_FLOAT_EQ(processed.points[i]->totalDist, totalDist[i]);
    }
    EXPECT_EQ(processed.points[0]->prev, nullptr);
    EXPECT_EQ(processed.points[4]->next, nullptr);

    // Distance 3.5 is 1.5 into the gap that runs from 2 to 5, hence ratio 0.5 between points 2 and
    // 3.
    auto mid = processed.Interpolate(3.5f, false);
    ASSERT_TRUE(mid);
    EXPECT_EQ(mid->index1, 2);
    EXPECT_EQ(mid->index2, 3);
    ExpectVec(mid->position(), Vector3(2, 0, 1.5f));
    EXPECT_FALSE(processed.Interpolate(8.5f, false));
    ExpectVec(processed.Interpolate(8.5f, true)->position(), Vector3(2, 0, 6));
    // Half of the length 8 is distance 4, which is 2 into the gap.
    ExpectVec(processed.InterpolateNormalized(0.5f, false)->position(), Vector3(2, 0, 2));
    // The flag clamps the start point as well: 9 becomes the last point, and -4 below becomes the
    // first, from which distance 1 is walked.
    ExpectVec(processed.InterpolateFromPoint(9, 0.0f, true)->position(), Vector3(2, 0, 6));
    EXPECT_FALSE(processed.InterpolateFromPoint(9, 0.0f, false));
    ExpectVec(processed.InterpolateFromPoint(-4, 1.0f, true)->position(), Vector3(1, 0, 0));
    // The argument is a list position counted from 0, while the index reported back counts from 1,
    // so 4 gives 5.
    EXPECT_EQ(processed.InterpolatePosition(4.0f, false)->index1, 5);

    const ProcessedPathGroup flat(std::vector<Engine::Vector2>{{0, 0}, {0, 3}});
    // A flat point keeps x and y and gets z = 0.
    ExpectVec(flat.points[1]->pos, Vector3(0, 3, 0));
    EXPECT_FLOAT_EQ(flat.length, 3.0f);
    EXPECT_TRUE(ProcessedPathGroup::Process(nullptr).empty());
}

TEST(AppendingPathTrail, MergesCollinearPointsAndIgnoresRepeats) {
    AppendingPath trail;
    trail.Append({0, 0, 0});
    // A lone point has no segment to take a direction from, so it gets forward.
    ExpectVec(trail.points[0]->dir, Vector3::forward());
    trail.Append({1, 0, 0});
    // This point continues the last segment in a straight line, so the segment is lengthened and
    // no third point is added; deltaDist becomes 2 and not 1.
    trail.Append({2, 0, 0});
    ASSERT_EQ(trail.points.size(), 2u);
    ExpectVec(trail.points[1]->pos, Vector3(2, 0, 0));
    EXPECT_FLOAT_EQ(trail.points[1]->totalDist, 2.0f);
    EXPECT_FLOAT_EQ(trail.points[1]->deltaDist, 2.0f);
    trail.Append({2, 0, 0});
    EXPECT_EQ(trail.points.size(), 2u);
    trail.Append({2, 0, 3});
    ASSERT_EQ(trail.points.size(), 3u);
    EXPECT_EQ(trail.points[2]->index, 2);
    EXPECT_EQ(trail.points[2]->prev, trail.points[1].get());
    EXPECT_EQ(trail.points[1]->next, trail.points[2].get());
    // The corner's direction now follows the new segment, so appending also changes the point
    // before.
    ExpectVec(trail.points[1]->dir, Vector3(0, 0, 1));
    EXPECT_FLOAT_EQ(trail.Length(), 5.0f);
    // One unit back from the end is distance 5 - 1 = 4, which is 2 into the second segment.
    ExpectVec(trail.InterpolateFromEnd(1.0f)->position(), Vector3(2, 0, 2));
    ExpectVec(trail.Interpolate(99.0f)->position(), Vector3(2, 0, 3));
}

TEST(AppendingPathTrail, TrimStartInsideASegmentBlendsAndRebases) {
    AppendingPath trail;
    for (const Vector3& v : {Vector3(0, 0, 0), Vector3(4, 0, 0), Vector3(4, 0, 4), Vector3(0, 0, 4)}) trail.Append(v);
    // The trail is 12 long. Cutting 5 removes the first segment and one unit of the second, so the
    // new start is blended at (4, 0, 1) and 3 + 4 = 7 remain.
    trail.TrimStart(5.0f);  // one unit into the second segment
    ASSERT_EQ(trail.points.size(), 3u);
    Point* first = trail.points[0].get();
    ExpectVec(first->pos, Vector3(4, 0, 1));
    // The points before the cut are gone, so the new first point must not link back to them.
    // Indices and distances restart at 0 here as well.
    EXPECT_EQ(first->prev, nullptr);
    EXPECT_EQ(first->index, 0);
    EXPECT_FLOAT_EQ(first->totalDist, 0.0f);
    EXPECT_FLOAT_EQ(first->deltaDist, 0.0f);
    EXPECT_EQ(trail.points[1]->index, 1);
    EXPECT_FLOAT_EQ(trail.points[1]->deltaDist, 3.0f);
    EXPECT_FLOAT_EQ(trail.points[1]->totalDist, 3.0f);
    EXPECT_EQ(trail.points[2]->index, 2);
    EXPECT_FLOAT_EQ(trail.points[2]->totalDist, 7.0f);
    EXPECT_FLOAT_EQ(trail.Length(), 7.0f);
    // Distances now count from the new start: 3 to the corner and 2 beyond it.
    ExpectVec(trail.Interpolate(5.0f)->position(), Vector3(2, 0, 4));

    trail.TrimStart(0.0f);
    EXPECT_EQ(trail.points.size(), 3u);
    // Trimming more than the remaining 7 empties the trail and leaves no end point behind, so even
    // a lookup at 0 answers none.
    trail.TrimStart(7.5f);
    EXPECT_TRUE(trail.points.empty());
    EXPECT_FLOAT_EQ(trail.Length(), 0.0f);
    EXPECT_FALSE(trail.Interpolate(0.0f));
}

TEST(AppendingPathTrail, ATinyStepWhoseSquareIsDenormalIsStillAStep) {
    // Only an exact repeat is dropped: the squared length 1e-40 is a denormal above the epsilon,
    // which a flush-to-zero build would turn into 0 and drop.
    volatile float epsilon = AppendingPath::DistanceSqrEpsilon;
    // The volatile read keeps this product from being worked out at compile time, so it shows how
    // the running program treats denormals.
    EXPECT_GT(epsilon * 1.0f, 0.0f);
    AppendingPath trail;
    trail.Append({0, 0, 0});
    // The smallest normal float is about 1.18e-38, so 1e-40 can be held only as a denormal.
    trail.Append({1e-20f, 0, 0});
    ASSERT_EQ(trail.points.size(), 2u);
    EXPECT_GT(trail.Length(), 0.0f);
}

}  // namespace
