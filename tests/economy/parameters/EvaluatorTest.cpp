/*
 * Pins down the arithmetic and the notification rules of the evaluator nodes in the parameter
 * graph. List evaluators take any number of inputs, cache their result and recompute on the first
 * read after a change, while two-input evaluators read A and B live. Both kinds subscribe to the
 * Changed event of their inputs, pass a change on to their own listeners and drop the
 * subscriptions when destroyed. A ChangeRecorder has to be destroyed before the nodes it watches,
 * because its destructor still removes handlers from them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "economy/parameters/AbstractEvaluator.h"
#include "economy/parameters/Parameter.h"
#include "economy/parameters/TwoParamsEvaluator.h"
#include "tests/economy/parameters/GraphTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace Vesk;
using GraphTest::ChangeRecorder;
using GraphTest::CountingSum;
using GraphTest::Leaf;

// A name that matches none of the comparisons yields a OneSumEvaluator, so a mistyped kind shows
// up as a wrong value and not as a null.
std::shared_ptr<AbstractEvaluator> Make(const std::string& kind) {
    if (kind == "Sum") return std::make_shared<SumEvaluator>("e");
    if (kind == "Product") return std::make_shared<ProductEvaluator>("e");
    if (kind == "AdaptProduct") return std::make_shared<AdaptProductEvaluator>("e");
    if (kind == "SumStack") return std::make_shared<SumStackEvaluator>("e");
    return std::make_shared<OneSumEvaluator>("e");
}

TEST(ListEvaluatorTest, RulesOverTheirInputs) {
    struct Case {
        std::string kind;
        std::vector<double> inputs;
        double expected;
    };
    // Without inputs Sum gives 0 and the other rules give 1. AdaptProduct adds only what exceeds
    // 1, so 3, 0.5 and 2 give 1 + 2 + 0 + 1 = 4. SumStack is a plain sum once it has an input, so
    // a lone 0 gives 0. OneSum keeps its 1 beside the inputs: 1 + 0.5 + 2 = 3.5.
    const Case cases[] = {
        {"Sum", {}, 0},
        {"Sum", {1.5, -0.5, 4}, 5},
        {"Product", {}, 1},
        {"Product", {2, 0.5, 3}, 3},
        {"Product", {2, 0}, 0},
        {"AdaptProduct", {}, 1},
        {"AdaptProduct", {3, 0.5, 2}, 4},
        {"AdaptProduct", {0.2, 1}, 1},
        {"SumStack", {}, 1},
        {"SumStack", {0}, 0},
        {"SumStack", {2, 0.5}, 2.5},
        {"OneSum", {}, 1},
        {"OneSum", {0.5}, 1.5},
        {"OneSum", {0.5, 2}, 3.5},
    };
    for (const auto& c : cases) {
        auto evaluator = Make(c.kind);
        for (double x : c.inputs) evaluator->AddParameter(Leaf("x", x));
        EXPECT_EQ(evaluator->Evaluate().Value(), c.expected) << c.kind;
        EXPECT_EQ(evaluator->Value().Value(), c.expected) << c.kind;
    }
}

// The order shows in the last bits: starting with 0.1 + 0.2 ends just above 0.6, while starting
// with 0.2 + 0.3 gives 0.6, so the exact comparison fails if the inputs are regrouped.
TEST(ListEvaluatorTest, SumsLeftToRightInDoubleArithmetic) {
    SumEvaluator sum("sum");
    sum.AddParameter(Leaf("a", 0.1));
    sum.AddParameter(Leaf("b", 0.2));
    sum.AddParameter(Leaf("c", 0.3));
    EXPECT_EQ(sum.Value().Value(), (0.0 + 0.1 + 0.2) + 0.3);
}

TEST(ListEvaluatorTest, OneSumConstantIsItsFirstInput) {
    OneSumEvaluator one("one");
    // The constant is a node in the input list, so a new evaluator already has one entry, and
    // setting the constant raises Changed as an input would: 2 + 0.5 = 2.5 with one notice.
    ASSERT_EQ(one.Parameters().size(), 1u);
    EXPECT_EQ(one.Parameters()[0]->Name(), "Constant");
    EXPECT_EQ(one.ConstValue().Value(), 1.0);
    one.AddParameter(Leaf("x", 0.5));
    EXPECT_EQ(one.Value().Value(), 1.5);

    ChangeRecorder recorder;
    recorder.Watch(one);
    one.SetConstValue(2);
    EXPECT_EQ(one.Value().Value(), 2.5);
    EXPECT_EQ(recorder.names, std::vector<std::string>{"one"});

    OneSumEvaluator valued(SecuredDouble(0.25));
    EXPECT_EQ(valued.Name(), "");
    EXPECT_EQ(valued.Value().Value(), 0.25);
    EXPECT_EQ(OneSumEvaluator().Value().Value(), 1.0);
}

TEST(ListEvaluatorTest, RecomputesLazilyOncePerChange) {
    auto x = Leaf("x", 1);
    CountingSum sum("sum");
    sum.AddParameter(x);
    // Adding an input only marks the node dirty. The first read computes and the second returns
    // the cached result.
    EXPECT_TRUE(sum.IsDirty());
    EXPECT_EQ(sum.computations, 0);

    EXPECT_EQ(sum.Value().Value(), 1.0);
    EXPECT_EQ(sum.Value().Value(), 1.0);
    EXPECT_EQ(sum.computations, 1);
    EXPECT_FALSE(sum.IsDirty());

    ChangeRecorder recorder;
    recorder.Watch(sum);
    x->SetValue(1);  // the same value: still a change notification
    // A node that is already dirty still passes the second notice on. The two changes cost a
    // single computation, made at the next read.
    x->SetValue(1);
    EXPECT_EQ(recorder.names.size(), 2u);
    EXPECT_TRUE(sum.IsDirty());
    EXPECT_EQ(sum.computations, 1);  // nothing computed while notifying
    EXPECT_EQ(sum.Value().Value(), 1.0);
    EXPECT_EQ(sum.Value().Value(), 1.0);
    EXPECT_EQ(sum.computations, 2);
}

TEST(ListEvaluatorTest, ReadPullsFreshValuesThroughAChain) {
    auto base = Leaf("base", 2);
    auto inner = std::make_shared<CountingSum>("inner");
    auto outer = std::make_shared<CountingSum>("outer");
    inner->AddParameter(base);
    outer->AddParameter(inner);
    outer->AddParameter(Leaf("bonus", 10));
    EXPECT_EQ(outer->Value().Value(), 12.0);

    ChangeRecorder recorder;
    recorder.Watch(*inner);
    recorder.Watch(*outer);
    base->SetValue(5);
    // Depth first in the order handlers were added: the outer evaluator subscribed to the inner
    // one before the recorder did, so the whole outer path runs before the inner recorder.
    EXPECT_EQ(recorder.names, (std::vector<std::string>{"outer", "inner"}));
    EXPECT_TRUE(inner->IsDirty());
    EXPECT_TRUE(outer->IsDirty());
    // The outer node is dirty and reads the inner one, which recomputes in turn: 5 + 10 = 15. Both
    // have now computed twice, once before the change and once after it.
    EXPECT_EQ(outer->Value().Value(), 15.0);
    EXPECT_EQ(inner->computations, 2);
    EXPECT_EQ(outer->computations, 2);
}

TEST(ListEvaluatorTest, InputListChangesNotifyAndMarkDirty) {
    TestSupport::LogCapture log;
    auto a = Leaf("a", 1);
    auto b = Leaf("b", 2);
    SumEvaluator sum("sum");
    ChangeRecorder recorder;
    recorder.Watch(sum);

    sum.AddParameter(a);
    sum.AddParameter(b);
    EXPECT_EQ(recorder.names.size(), 2u);
    EXPECT_EQ(sum.Value().Value(), 3.0);

    // A second add of the same node is refused and changes nothing.
    sum.AddParameter(a);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "[sum (Vesk.SumEvaluator)] already contains a (Vesk.Parameter)"));
    EXPECT_EQ(sum.Parameters().size(), 2u);
    EXPECT_EQ(recorder.names.size(), 2u);
    EXPECT_FALSE(sum.IsDirty());
    // The refused add must not subscribe again, or one change of a would notify twice.
    EXPECT_EQ(a->Changed().Count(), 1u);

    // Removing a node that is not an input still notifies.
    sum.RemoveParameter(Leaf("stranger", 7));
    EXPECT_EQ(recorder.names.size(), 3u);
    EXPECT_EQ(sum.Parameters().size(), 2u);

    sum.RemoveParameter(a);
    EXPECT_EQ(recorder.names.size(), 4u);
    EXPECT_EQ(a->Changed().Count(), 0u);
    EXPECT_EQ(sum.Value().Value(), 2.0);
    a->SetValue(100);
    EXPECT_EQ(recorder.names.size(), 4u);

    sum.AddParameter(a);
    sum.RemoveAllParameters();
    EXPECT_EQ(recorder.names.size(), 6u);  // one add, one notification for removing all
    EXPECT_TRUE(sum.Parameters().empty());
    EXPECT_EQ(a->Changed().Count(), 0u);
    EXPECT_EQ(b->Changed().Count(), 0u);
    EXPECT_EQ(sum.Value().Value(), 0.0);
}

TEST(ListEvaluatorTest, RefusesWritesAndNullInputs) {
    TestSupport::LogCapture log;
    auto x = Leaf("x", 4);
    ProductEvaluator product("p");
    product.AddParameter(x);
    ChangeRecorder recorder;
    recorder.Watch(product);
    // The write is refused with a log entry and no exception, and neither the result nor the
    // listeners are affected. A null input, in contrast, throws.
    product.SetValue(99);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Setting value for Evaluator is not allowed"));
    EXPECT_EQ(product.Value().Value(), 4.0);
    EXPECT_TRUE(recorder.names.empty());
    EXPECT_THROW(product.AddParameter(nullptr), std::invalid_argument);
}

TEST(ListEvaluatorTest, DestroyedEvaluatorLeavesItsInputs) {
    auto x = Leaf("x", 1);
    {
        SumEvaluator sum("sum");
        sum.AddParameter(x);
        EXPECT_EQ(x->Changed().Count(), 1u);
    }
    EXPECT_EQ(x->Changed().Count(), 0u);
    x->SetValue(2);  // must not reach the destroyed evaluator
}

TEST(ListEvaluatorTest, DescriptionsNameTheNodeAndType) {
    SumStackEvaluator stack("VideoGoldMultiplier");
    EXPECT_EQ(stack.Description(), "VideoGoldMultiplier (Vesk.SumStackEvaluator)");
    stack.AddParameter(Leaf("factor", 2));
    const std::string text = stack.LongDescription();
    EXPECT_NE(text.find(stack.Description()), std::string::npos);
    EXPECT_NE(text.find("factor (Vesk.Parameter)"), std::string::npos);
}

#ifndef NDEBUG
// Compiled only when assertions are on, because the refusal ends the process. EXPECT_DEATH runs
// its statement in a child process, so the refused inputs never enter the graph here, and a ends
// with just c and d.
TEST(ListEvaluatorDeathTest, RefusesAnInputThatClosesACycle) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto a = std::make_shared<SumEvaluator>("a");
    auto b = std::make_shared<ProductEvaluator>("b");
    auto c = std::make_shared<MinEvaluator>("c", b, Leaf("k", 1));
    a->AddParameter(c);  // a <- c <- b
    // The search has to pass through c, a two-input node, to find that a already depends on b.
    EXPECT_DEATH(b->AddParameter(a), "depend on itself");
    EXPECT_DEATH(a->AddParameter(a), "depend on itself");
    // A diamond is no cycle.
    auto leaf = Leaf("leaf", 1);
    b->AddParameter(leaf);
    auto d = std::make_shared<SumEvaluator>("d");
    d->AddParameter(leaf);
    a->AddParameter(d);
    EXPECT_EQ(a->Parameters().size(), 2u);
}
#endif

TEST(TwoParamsEvaluatorTest, RulesOverAAndB) {
    using Factory = std::function<std::shared_ptr<TwoParamsEvaluator>(double, double)>;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* kind;
        Factory make;
        double a, b, expected;
    };
    const auto min = [](double a, double b) { return std::make_shared<MinEvaluator>("e", a, b); };
    const auto max = [](double a, double b) { return std::make_shared<MaxEvaluator>("e", a, b); };
    const auto sub = [](double a, double b) { return std::make_shared<SubtractEvaluator>("e", a, b); };
    const auto div = [](double a, double b) { return std::make_shared<DivEvaluator>("e", a, b); };
    const auto pow = [](double a, double b) { return std::make_shared<PowEvaluator>("e", a, b); };
    // Division follows floating-point rules and does not guard against zero: 5 / 0 is infinity and
    // -5 / 0 is minus infinity. Max of -1 and -4 is -1, so signed values are compared, not
    // magnitudes.
    const Case cases[] = {
        {"Min", min, 2, 3, 2},   {"Min", min, 3, 2, 2},   {"Max", max, 2, 3, 3},
        {"Max", max, -1, -4, -1}, {"Subtract", sub, 1, 0.25, 0.75}, {"Subtract", sub, 0, 2, -2},
        {"Div", div, 3, 2, 1.5}, {"Div", div, 5, 0, inf}, {"Div", div, -5, 0, -inf},
        {"Pow", pow, 2, 10, 1024}, {"Pow", pow, 9, 0.5, 3}, {"Pow", pow, 7, 0, 1},
    };
    for (const auto& c : cases) {
        auto e = c.make(c.a, c.b);
        EXPECT_EQ(e->Value().Value(), c.expected) << c.kind << " " << c.a << " " << c.b;
        EXPECT_EQ(e->A()->Name(), "A");
        EXPECT_EQ(e->B()->Name(), "B");
    }
    // NaN is unequal to itself, so 0 / 0 cannot go through the table's comparison.
    EXPECT_TRUE(std::isnan(DivEvaluator("e", 0, 0).Value().Value()));
    EXPECT_EQ(SubtractEvaluator("e").Value().Value(), 0.0);
}

TEST(TwoParamsEvaluatorTest, EqualInputsPickTheDocumentedSide) {
    // Both inputs hold 2.0 and differ only in their key, which reveals whose value was returned.
    // On a tie Min takes A and Max takes B, so changing either comparison between strict and
    // non-strict would show here.
    auto a = std::make_shared<Parameter>("a", SecuredDouble(1, 2.0));
    auto b = std::make_shared<Parameter>("b", SecuredDouble(2, 2.0));
    EXPECT_EQ(MinEvaluator("min", a, b).Value().Key(), 1);
    EXPECT_EQ(MaxEvaluator("max", a, b).Value().Key(), 2);
}

TEST(TwoParamsEvaluatorTest, ReadsLiveAndForwardsNotifications) {
    auto a = Leaf("a", 2);
    auto b = Leaf("b", 5);
    SumEvaluator sum("sum");  // outlives the recorder: it keeps `min` alive below
    auto min = std::make_shared<MinEvaluator>("min", a, b);
    ChangeRecorder recorder;
    recorder.Watch(*min);

    a->SetValue(7);
    EXPECT_EQ(min->Value().Value(), 5.0);
    EXPECT_EQ(recorder.names, std::vector<std::string>{"min"});

    // Rewiring moves the handler and raises nothing itself.
    auto c = Leaf("c", 1);
    // Listeners learn of the new input only with its next change, although a read in between would
    // already give min(7, 1) = 1.
    min->SetB(c);
    EXPECT_EQ(recorder.names.size(), 1u);
    EXPECT_EQ(b->Changed().Count(), 0u);
    b->SetValue(0);
    EXPECT_EQ(recorder.names.size(), 1u);
    c->SetValue(3);
    EXPECT_EQ(recorder.names.size(), 2u);
    EXPECT_EQ(min->Value().Value(), 3.0);
    EXPECT_EQ(min->Description(), "min (Vesk.MinEvaluator, A=a, B=c)");

    // A write lands in a value the rule ignores.
    min->SetValue(-100);
    EXPECT_EQ(min->Value().Value(), 3.0);

    // As an input of a list evaluator it makes that one dirty.
    sum.AddParameter(min);
    EXPECT_EQ(sum.Value().Value(), 3.0);
    a->SetValue(0.5);
    EXPECT_TRUE(sum.IsDirty());
    EXPECT_EQ(sum.Value().Value(), 0.5);

    min.reset();  // the sum still holds it
    a->SetValue(0.25);
    EXPECT_EQ(sum.Value().Value(), 0.25);
}

TEST(TwoParamsEvaluatorTest, DestroyedEvaluatorLeavesItsInputs) {
    auto a = Leaf("a", 1);
    {
        PowEvaluator pow("pow", a, a);
        // The same node serves as A and as B and is subscribed to once for each side, so both
        // handlers have to go with the evaluator.
        EXPECT_EQ(a->Changed().Count(), 2u);
        EXPECT_EQ(pow.Value().Value(), 1.0);
    }
    EXPECT_EQ(a->Changed().Count(), 0u);
}

}  // namespace
