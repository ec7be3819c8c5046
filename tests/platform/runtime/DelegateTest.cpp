/*
 * A delegate is checked here for identity, calling, emptiness and its text form. Equality depends
 * on what a delegate names, either object and method, a function, or owner and key, and a table of
 * pairs covers each combination. The later tests call delegates on real targets, then check that
 * empty ones and null objects are refused. The helper types at the top exist to give members,
 * static functions, virtual functions and a second base class to bind to.
 */
#include "platform/runtime/Delegate.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vesk {
// The named namespace matters: the text test expects it in "Vesk.Counter.Add".
struct Counter {
    int total = 0;
    int Add(int v) { return total += v; }
    int Sub(int v) { return total -= v; }
    int Peek(int) const { return total; }
    static int Twice(int v) { return 2 * v; }
};
}  // namespace Vesk

namespace {

int Triple(int v) { return 3 * v; }
int Negate(int v) { return -v; }

struct Left {
    virtual ~Left() = default;
    int left = 1;
};
struct Right {
    virtual ~Right() = default;
    int Value(int v) { return v + right; }
    virtual int Virtual(int v) { return v; }
    int right = 100;
};
// Right is the second base, so its part of the object normally lies at another address than the
// Both object itself. That makes pointer adjustment visible in the tests.
struct Both : Left, Right {
    int Virtual(int v) override { return v * 1000; }
};

using D = Engine::Delegate<int(int)>;

struct EqualityCase {
    std::string title;
    D a;
    D b;
    bool equal;
};

class DelegateEquality : public ::testing::TestWithParam<EqualityCase> {};

// These are globals because the parameter table stores delegates that point at them, and the table
// outlives any single test. For the two owners only the address counts.
Vesk::Counter g_c1, g_c2;
Both g_both;
int g_ownerA, g_ownerB;

// Both directions are compared, so an equality that depends on operand order fails.
TEST_P(DelegateEquality, ComparesIdentity) {
    const auto& c = GetParam();
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.b == c.a, c.equal);
}

// Keyed delegates compare by owner and key alone, so Triple and Negate under the same pointer key
// are equal. An integer owner holding the address of g_ownerA still differs from the pointer
// owner, because the kind of owner counts. Both* and Right* to g_both must end up as one target
// although the raw pointers may differ.
INSTANTIATE_TEST_SUITE_P(
    Identity, DelegateEquality,
    ::testing::Values(
        EqualityCase{"SameObjectSameMethod", D::Bind<&Vesk::Counter::Add>(&g_c1), D::Bind<&Vesk::Counter::Add>(&g_c1), true},
        EqualityCase{"OtherObject", D::Bind<&Vesk::Counter::Add>(&g_c1), D::Bind<&Vesk::Counter::Add>(&g_c2), false},
        EqualityCase{"OtherMethod", D::Bind<&Vesk::Counter::Add>(&g_c1), D::Bind<&Vesk::Counter::Sub>(&g_c1), false},
        EqualityCase{"ConstObjectPointer", D::Bind<&Vesk::Counter::Peek>(static_cast<const Vesk::Counter*>(&g_c1)),
                     D::Bind<&Vesk::Counter::Peek>(&g_c1), true},
        EqualityCase{"DerivedAndBasePointerNameOneTarget", D::Bind<&Right::Value>(&g_both),
                     D::Bind<&Right::Value>(static_cast<Right*>(&g_both)), true},
        EqualityCase{"VirtualThroughBaseAndDerived", D::Bind<&Right::Virtual>(&g_both),
                     D::Bind<&Right::Virtual>(static_cast<Right*>(&g_both)), true},
        EqualityCase{"FunctionPointerAndBoundFunction", D(&Triple), D::Bind<&Triple>(), true},
        EqualityCase{"OtherFunction", D(&Triple), D(&Negate), false},
        EqualityCase{"StaticMember", D::Bind<&Vesk::Counter::Twice>(), D(&Vesk::Counter::Twice), true},
        EqualityCase{"KeyedFunctorIgnoresTheFunctor", D(&g_ownerA, "k", Triple), D(&g_ownerA, "k", [](int v) { return v; }), true},
        EqualityCase{"KeyedOtherOwner", D(&g_ownerA, "k", Triple), D(&g_ownerB, "k", Triple), false},
        EqualityCase{"KeyedOtherKey", D(&g_ownerA, "k", Triple), D(&g_ownerA, "j", Triple), false},
        EqualityCase{"KeyedIntegerOwner", D(7, "k", Triple), D(7, std::string("k"), Triple), true},
        EqualityCase{"IntegerOwnerIsNotAPointerOwner", D(reinterpret_cast<std::uintptr_t>(&g_ownerA), "k", Triple),
                     D(&g_ownerA, "k", Triple), false},
        EqualityCase{"PointerKeyAndTextKeyDiffer", D(1, &g_ownerB, Triple), D(1, "k", Triple), false},
        EqualityCase{"PointerKeys", D(1, &g_ownerB, Triple), D(1, &g_ownerB, Negate), true},
        EqualityCase{"KeyedIsNotTheMember", D(&g_c1, "Add", Triple), D::Bind<&Vesk::Counter::Add>(&g_c1), false},
        EqualityCase{"EmptyEqualsEmpty", D(), D(), true},
        EqualityCase{"EmptyIsNotAFunction", D(), D(&Triple), false}),
    [](const auto& info) { return info.param.title; });

// The same counter is used through both call forms, so its total runs 5, then 5 + 2 = 7.
TEST(Delegate, CallsTheBoundTarget) {
    Vesk::Counter counter;
    auto add = D::Bind<&Vesk::Counter::Add>(&counter);
    EXPECT_EQ(add(5), 5);
    EXPECT_EQ(add.Invoke(2), 7);
    EXPECT_EQ(counter.total, 7);
    EXPECT_EQ(D(&Triple)(4), 12);
    EXPECT_EQ(Engine::Bind<&Vesk::Counter::Twice>()(4), 8);
    // Virtual members dispatch on the object as usual.
    EXPECT_EQ(D::Bind<&Right::Virtual>(static_cast<Right*>(&g_both))(2), 2000);
    // 101 is 1 plus the 100 stored in Right; calling with the unadjusted Both pointer would read
    // the wrong part of the object.
    EXPECT_EQ(D::Bind<&Right::Value>(&g_both)(1), 101);
    int seen = 0;
    D keyed(&seen, "k", [&seen](int v) { return seen = v; });
    EXPECT_EQ(keyed(9), 9);
    EXPECT_EQ(seen, 9);
}

TEST(Delegate, EmptyReadsFalseAndThrowsWhenCalled) {
    D empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty.Empty());
    EXPECT_THROW(empty(1), std::bad_function_call);
    // A null function pointer has to give an empty delegate, not one that looks bound and crashes
    // when called.
    D fromNull(static_cast<int (*)(int)>(nullptr));
    EXPECT_FALSE(fromNull);
    EXPECT_TRUE(D(&Triple));
}

// The refusal comes when binding, where the mistake is made, and not at some later call.
TEST(Delegate, BindingToNullObjectIsRefused) {
    Vesk::Counter* none = nullptr;
    EXPECT_THROW(D::Bind<&Vesk::Counter::Add>(none), std::invalid_argument);
}

TEST(Delegate, DeducedSignatureFromMember) {
    Vesk::Counter counter;
    auto d = Engine::Bind<&Vesk::Counter::Add>(&counter);
    // The signature int(int) is taken from the member itself, so the result has exactly the type D
    // and can be compared with one bound explicitly.
    static_assert(std::is_same_v<decltype(d), D>);
    EXPECT_EQ(d, D::Bind<&Vesk::Counter::Add>(&counter));
}

// The object's part of the text comes from the pointer type passed in, so Value, declared in
// Right, shows as "Both.Value". An integer owner is printed as its number, and unnamed namespaces
// are left out.
TEST(Delegate, TextNamesTargetAndMethod) {
    Vesk::Counter counter;
    struct Case {
        D delegate;
        std::string expected;
    };
    std::vector<Case> cases = {
        {D::Bind<&Vesk::Counter::Add>(&counter), "Vesk.Counter.Add"},
        {D::Bind<&Right::Value>(&g_both), "Both.Value"},
        {D::Bind<&Vesk::Counter::Twice>(), "Vesk.Counter.Twice"},
        {D::Bind<&Triple>(), "Triple"},
        {D(&counter, "OnTap", Triple), "Vesk.Counter.OnTap"},
        {D(42, "OnTap", Triple), "42.OnTap"},
        {D(), "(empty)"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.delegate.ToString(), c.expected);
    // Without a compile-time name a plain function pointer is shown by address.
    EXPECT_EQ(D(&Triple).ToString().rfind("function@0x", 0), 0u);
}

}  // namespace
