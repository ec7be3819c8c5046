/*
 * Writes values into leaf nodes and checks what the bridge, clamped, evaluator and valve nodes
 * linked to them then read and announce. Values are pulled by calling Value(), while changes are
 * pushed through Changed(). A ChangeRecorder gathers the name of the node behind each
 * notification, so the tests can tell a silent step from an announced one. Handler counts on a
 * source show whether a bridge or valve has let go of it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/parameters/AbstractEvaluator.h"
#include "economy/parameters/BridgeParameter.h"
#include "economy/parameters/Parameter.h"
#include "economy/parameters/ParameterValve.h"
#include "tests/economy/parameters/GraphTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace Vesk;
using GraphTest::ChangeRecorder;
using GraphTest::Leaf;

// Writing 3 over 3 still counts as a change, which is why the recorder holds two entries for two
// writes. Listeners therefore can't assume that a notification means a different value.
TEST(LeafParameterTest, ParameterStoresEveryWriteAndAlwaysNotifies) {
    Parameter p("Income", 3);
    EXPECT_EQ(p.Value().Value(), 3.0);
    EXPECT_EQ(Parameter("zero").Value().Value(), 0.0);
    ChangeRecorder recorder;
    recorder.Watch(p);
    p.SetValue(3);
    // The key comes first and the value second, so 42 is read back from Key() and 8.5 from
    // Value().
    p.SetValue(SecuredDouble(42, 8.5));
    EXPECT_EQ(recorder.names, (std::vector<std::string>{"Income", "Income"}));
    EXPECT_EQ(p.Value().Value(), 8.5);
    EXPECT_EQ(p.Value().Key(), 42);  // the written pair is kept as it is
    EXPECT_EQ(p.Description(), "Income (Vesk.Parameter)");
    p.SetName("Renamed");
    EXPECT_EQ(p.Name(), "Renamed");
}

// A refused write is logged, not thrown, and the notification still goes out with the value left
// at 0.
TEST(LeafParameterTest, ConstantRefusesWritesButStillNotifies) {
    TestSupport::LogCapture log;
    ConstantParameter zero("__Zero__", 0);
    ChangeRecorder recorder;
    recorder.Watch(zero);
    zero.SetValue(5);
    EXPECT_EQ(zero.Value().Value(), 0.0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Cannot change value of Vesk.ConstantParameter"));
    EXPECT_EQ(recorder.names.size(), 1u);
    EXPECT_EQ(ConstantParameter(SecuredDouble(2)).Name(), "");
}

TEST(LeafParameterTest, BoundParameterClampsEveryWrite) {
    struct Case {
        double min, max, written, stored;
    };
    // In the inverted rows min is 5 and max is 2, and any written number ends as 5. A plain
    // std::clamp would not do here, as its behaviour is undefined when the lower bound exceeds the
    // upper.
    const Case cases[] = {
        {0, 10, 5, 5}, {0, 10, -1, 0}, {0, 10, 11, 10}, {0, 10, 10, 10},
        {5, 2, 3, 5},  {5, 2, 9, 5},   {5, 2, -9, 5},  // max below min clamps to min
    };
    for (const auto& c : cases) {
        BoundParameter bound("b", c.min, c.max);
        // A new node starts at its min, so the inverted rows start at 5 before any write.
        EXPECT_EQ(bound.Value().Value(), c.min);
        ChangeRecorder recorder;
        recorder.Watch(bound);
        bound.SetValue(c.written);
        EXPECT_EQ(bound.Value().Value(), c.stored) << c.min << " " << c.max << " " << c.written;
        // One write gives one notification even when clamping leaves the value as it was: writing
        // -1 into 0..10 keeps the 0.
        EXPECT_EQ(recorder.names.size(), 1u);
    }
    // The default range begins at 0 and ends at 1, so a write of 3 is stored as 1.
    BoundParameter unit;
    EXPECT_EQ(unit.Value().Value(), 0.0);
    unit.SetValue(3);
    EXPECT_EQ(unit.Value().Value(), 1.0);
}

TEST(BridgeParameterTest, ReadsItsSourceOrTheDefault) {
    auto source = Leaf("VideoGoldMultiplier", 2);
    BridgeParameter bridge("bridge", nullptr, 7.5);
    EXPECT_EQ(bridge.Value().Value(), 7.5);
    EXPECT_EQ(bridge.Description(), "bridge (Vesk.BridgeParameter, source=none)");

    ChangeRecorder recorder;
    recorder.Watch(bridge);
    bridge.SetSource(source);
    EXPECT_TRUE(recorder.names.empty());  // wiring itself raises nothing
    EXPECT_EQ(bridge.Value().Value(), 2.0);
    EXPECT_EQ(bridge.Description(), "bridge (Vesk.BridgeParameter, source=VideoGoldMultiplier)");

    source->SetValue(4);
    // The bridge passes the change on under its own name; its listeners never see the source's.
    EXPECT_EQ(recorder.names, std::vector<std::string>{"bridge"});
    EXPECT_EQ(bridge.Value().Value(), 4.0);

    auto other = Leaf("other", 9);
    bridge.SetSource(other);
    // Changing the source must also drop the handler on the former one. Otherwise the write of 5
    // would announce a change of the bridge, whose value now comes from the other node.
    EXPECT_EQ(source->Changed().Count(), 0u);
    source->SetValue(5);
    EXPECT_EQ(recorder.names.size(), 1u);
    EXPECT_EQ(bridge.Value().Value(), 9.0);

    // A bridge throws on a write, unlike a constant, which logs and carries on.
    EXPECT_THROW(bridge.SetValue(1), std::logic_error);
}

TEST(BridgeParameterTest, NotificationsReachEvaluatorsBehindIt) {
    auto source = Leaf("s", 1);
    auto bridge = std::make_shared<BridgeParameter>("bridge", source, 0);
    ProductEvaluator product("p");
    product.AddParameter(bridge);
    product.AddParameter(Leaf("three", 3));
    // Reading 1 * 3 before the write matters: the later 6 must then come from a recomputation and
    // not from a first evaluation.
    EXPECT_EQ(product.Value().Value(), 3.0);
    source->SetValue(2);
    EXPECT_TRUE(product.IsDirty());
    EXPECT_EQ(product.Value().Value(), 6.0);
}

TEST(ClampedParameterTest, ClampsReadsAndForwardsWrites) {
    struct Case {
        double source, expected;
    };
    const Case cases[] = {{0.5, 1}, {1, 1}, {1.5, 1.5}, {2, 2}, {3, 2}};
    auto source = Leaf("src", 0);
    ClampedParameter clamped("c", source, 1, 2);
    for (const auto& c : cases) {
        // The range is applied when the node is read, so the source keeps 0.5 while the clamped
        // node gives 1.
        source->SetValue(c.source);
        EXPECT_EQ(clamped.Value().Value(), c.expected) << c.source;
    }

    ChangeRecorder recorder;
    recorder.Watch(clamped);
    clamped.SetValue(7);  // forwarded unchanged: the source holds 7, the read clamps it
    EXPECT_EQ(source->Value().Value(), 7.0);
    EXPECT_EQ(clamped.Value().Value(), 2.0);
    EXPECT_EQ(recorder.names, std::vector<std::string>{"c"});
    EXPECT_EQ(clamped.Description(), "c (Vesk.ClampedParameter, source=src, min=1, max=2)");

    // The source still holds the 7 written earlier, so widening the range to -1..10 brings it back
    // without a new write.
    clamped.SetMin(-1);
    clamped.SetMax(10);
    EXPECT_EQ(clamped.Value().Value(), 7.0);
}

TEST(ClampedParameterTest, WithoutSourceReadsZeroClampedAndRefusesWrites) {
    TestSupport::LogCapture log;
    ClampedParameter above("above", nullptr, 0.5, 3);
    ClampedParameter around("around", nullptr, -1, 1);
    ClampedParameter inverted("inverted", nullptr, 4, 2);  // bounds kept as given
    EXPECT_EQ(above.Value().Value(), 0.5);
    EXPECT_EQ(around.Value().Value(), 0.0);
    EXPECT_EQ(inverted.Value().Value(), 4.0);
    EXPECT_EQ(inverted.Min().Value(), 4.0);
    EXPECT_EQ(inverted.Max().Value(), 2.0);
    // 0.5 would fit the range -1..1, so it is the lack of a source that makes this write fail,
    // with one logged error.
    around.SetValue(0.5);
    EXPECT_EQ(around.Value().Value(), 0.0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
}

TEST(ParameterValveTest, ReleasedValveCopiesAndBlockedValveHoldsTheLastDrop) {
    auto source = Leaf("source", 3);
    auto target = Leaf("target", 0);
    ChangeRecorder recorder;
    recorder.Watch(*target);
    {
        ParameterValve valve(source, target);
        source->SetValue(4);
        EXPECT_EQ(target->Value().Value(), 0.0);  // a new valve does nothing
        EXPECT_TRUE(recorder.names.empty());

        valve.Release();
        valve.Release();  // still held once
        EXPECT_EQ(source->Changed().Count(), 1u);
        EXPECT_EQ(target->Value().Value(), 4.0);
        source->SetValue(6);
        EXPECT_EQ(target->Value().Value(), 6.0);
        // Each of the two Release calls copies the source once, and the write of 6 copies it
        // again, which makes three. A repeated Release thus copies again without subscribing a
        // second time.
        EXPECT_EQ(recorder.names.size(), 3u);

        valve.Block(1.5);
        EXPECT_EQ(target->Value().Value(), 1.5);
        source->SetValue(8);
        EXPECT_EQ(target->Value().Value(), 1.5);
        EXPECT_EQ(source->Changed().Count(), 0u);

        // The 8 was written while the valve was blocked and arrives now, because Release copies
        // the source's current value.
        valve.Release();
        EXPECT_EQ(target->Value().Value(), 8.0);
    }
    EXPECT_EQ(source->Changed().Count(), 0u);  // a destroyed valve lets go of its source
    source->SetValue(9);
    EXPECT_EQ(target->Value().Value(), 8.0);
}

TEST(ParameterValveTest, FeedsAnEvaluatorThroughItsTarget) {
    auto factor = Leaf("factor", 2);
    auto slot = Leaf("slot", 1);
    SumStackEvaluator stack("VideoGoldMultiplier");
    stack.AddParameter(slot);
    ParameterValve valve(factor, slot);
    valve.Release();
    EXPECT_EQ(stack.Value().Value(), 2.0);
    factor->SetValue(3);
    EXPECT_EQ(stack.Value().Value(), 3.0);
    // The slot remains an input of the stack while the valve is blocked, so the sum is 0 and not
    // the 1 that an empty stack gives.
    valve.Block(0);
    EXPECT_EQ(stack.Value().Value(), 0.0);
}

}  // namespace
