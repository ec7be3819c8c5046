/*
 * Checks curve evaluation against pinned numbers, then key insertion, removal and sorting. Curves
 * with their sample points sit in a table that one parameterised test walks, so a new shape needs
 * a row and no new code. Plain tests cover what a table of values can't show: agreement between
 * two curves, and the indices returned while a curve is edited. The tests share no state, as each
 * builds its own curves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/math/AnimationCurve.h"
#include "platform/math/Mathf.h"

using namespace Engine;

namespace {

struct EvalCase {
    float time;
    float value;
};

struct CurveCase {
    const char* name;
    AnimationCurve curve;
    std::vector<EvalCase> points;
};

class CurveEvaluate : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveEvaluate, PinsValuesInsideAndOutsideTheKeys) {
    const auto& c = GetParam();
    for (const auto& p : c.points) EXPECT_NEAR(c.curve.Evaluate(p.time), p.value, 1e-5f) << c.name << " at " << p.time;
}

// The key arrives by value, so the change is made to a copy and the result can be nested straight
// into a key list.
Keyframe Weighted(Keyframe k, WeightedMode mode) {
    k.weightedMode = mode;
    return k;
}

// In "three keys" at s = 0.5 the slope terms weigh +0.125 and -0.125: 0.5 - 2*0.125 = 0.25 on the
// way up, 0.5 + 2*0.125 = 0.75 on the way down. "weighted out" first solves x(u) = 0.5, giving u
// near 0.228, then takes y = 3u^2 - 2u^3, about 0.1324.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CurveEvaluate,
    ::testing::Values(
        CurveCase{"linear", AnimationCurve::Linear(0, 0, 1, 1),
                  {{-1, 0}, {0, 0}, {0.25f, 0.25f}, {0.5f, 0.5f}, {1, 1}, {4, 1}}},
        CurveCase{"linear offset", AnimationCurve::Linear(2, 10, 4, 0), {{1, 10}, {3, 5}, {3.5f, 2.5f}, {9, 0}}},
        // Flat tangents: the Hermite smoothstep 3s^2 - 2s^3.
        CurveCase{"ease", AnimationCurve::EaseInOut(0, 0, 1, 1),
                  {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1.5f, 1}}},
        CurveCase{"constant", AnimationCurve::Constant(0, 2, 7), {{-3, 7}, {1, 7}, {3, 7}}},
        CurveCase{"empty", AnimationCurve(), {{0, 0}, {5, 0}}},
        CurveCase{"single", AnimationCurve({Keyframe(1, 4)}), {{0, 4}, {1, 4}, {2, 4}}},
        // Three keys, middle one with slope 2: value 1 + 2*0.5*h10 ... at s = 0.5 of each span.
        CurveCase{"three keys",
                  AnimationCurve({Keyframe(0, 0, 0, 0), Keyframe(1, 1, 2, 2), Keyframe(2, 0, 0, 0)}),
                  {{0.5f, 0.25f}, {1, 1}, {1.5f, 0.75f}}},
        CurveCase{"stepped", AnimationCurve({Keyframe(0, 3, 0, Mathf::Infinity), Keyframe(1, 8, 0, 0)}),
                  {{0.0f, 3}, {0.99f, 3}, {1, 8}}},
        // Out weight 1 on a flat start key: control points (0,0) (1,0) (2/3,1) (1,1).
        CurveCase{"weighted out",
                  AnimationCurve({Weighted(Keyframe(0, 0, 0, 0, 0, 1), WeightedMode::Out), Keyframe(1, 1, 0, 0)}),
                  {{0.5f, 0.13241155f}, {0, 0}, {1, 1}}},
        CurveCase{"weighted both",
                  AnimationCurve({Weighted(Keyframe(0, 0, 0, 0, 0, 0.9f), WeightedMode::Both),
                                  Weighted(Keyframe(1, 1, 0, 0, 0.9f, 0), WeightedMode::Both)}),
                  {{0.25f, 0.03729033f}, {0.5f, 0.5f}, {0.75f, 0.96270967f}}}),
    [](const ::testing::TestParamInfo<CurveCase>& info) {
        // gtest takes no spaces in a parameter name, so "linear offset" becomes linear_offset.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

// The two curves have equal keys and differ in weighted mode alone. The weighted one finds its
// values by another route, hence a tolerance ten times that of the table.
TEST(CurveEvaluate, DefaultWeightsMatchTheUnweightedCurve) {
    const AnimationCurve plain({Keyframe(0, 1, 0, -3), Keyframe(2, 4, 5, 0)});
    const AnimationCurve weighted({Weighted(Keyframe(0, 1, 0, -3), WeightedMode::Both),
                                   Weighted(Keyframe(2, 4, 5, 0), WeightedMode::Both)});
    for (float t : {0.1f, 0.5f, 1.0f, 1.3f, 1.9f}) EXPECT_NEAR(weighted.Evaluate(t), plain.Evaluate(t), 1e-4f) << t;
}

TEST(CurveKeys, AddKeyInsertsSortedAndRefusesDuplicateTimes) {
    AnimationCurve curve;
    // The returned index is the slot after sorting: time 0 goes in front of time 2, then time 1
    // lands between them.
    EXPECT_EQ(curve.AddKey(2, 20), 0);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(1, 10), 1);
    EXPECT_EQ(curve.AddKey(3, 30), 3);
    // A time already present gives -1 and leaves the stored value at 10, not 99.
    EXPECT_EQ(curve.AddKey(1, 99), -1);
    ASSERT_EQ(curve.length(), 4);
    EXPECT_FLOAT_EQ(curve[1].value, 10);
    EXPECT_FLOAT_EQ(curve.keys()[3].time, 3);
    // Removing index 0 drops time 0, and index 17 is ignored. Time 0 now lies before the first
    // key, so evaluation there holds that key's value, 10.
    curve.RemoveKey(0);
    curve.RemoveKey(17);
    EXPECT_EQ(curve.length(), 3);
    EXPECT_FLOAT_EQ(curve.Evaluate(0), 10);
    // Keys given out of order are sorted.
    const AnimationCurve unsorted({Keyframe(1, 1), Keyframe(0, 5)});
    EXPECT_FLOAT_EQ(unsorted.keys()[0].value, 5);
    // With start and end at the same time there is no span to divide by, and the start value wins.
    EXPECT_FLOAT_EQ(AnimationCurve::Linear(1, 2, 1, 3).Evaluate(5), 2);
}

}  // namespace
