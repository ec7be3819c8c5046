/*
 * Checks the observable value holder: setting a value stores it and then calls the subscribers in
 * the order they were added. Typed tests run the same checks over each holder type, with
 * EqualityCase supplying an initial value, an equal one and a different one. The flag checkEquals
 * decides whether an equal set is announced, while ForceSet and SilentSet pass that choice by. The
 * remaining tests fix the rules for removal, edits during a notification, exceptions and copying.
 * CallLog gathers names in one list, so order and number of calls can both be compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/secured/SecuredDouble.h"
#include "foundation/events/EventedBigInt.h"
#include "foundation/events/EventedValue.h"

namespace {

using Tolvane::EventedValue;

// Records which subscribers ran, in order, and what value each saw.
struct CallLog {
    std::vector<std::string> calls;

    template <class T>
    void Subscribe(EventedValue<T>& ev, const std::string& name) {
        // The log is the owner of its subscriptions, and the name tells them apart. The callback
        // keeps a pointer to the log and its own copy of the name, so the log must outlive any
        // notification.
        ev.OnValueChanged.Add(this, name, [this, name] { calls.push_back(name); });
    }
    template <class T>
    bool Unsubscribe(EventedValue<T>& ev, const std::string& name) {
        return ev.OnValueChanged.Remove(this, name);
    }
};

// The equality rule per value type: `same` equals `initial` by the type's own equality although it
// may be a different object or representation; `other` does not.
template <class Holder>
struct EqualityCase;

template <>
struct EqualityCase<Tolvane::EventedBool> {
    static bool Initial() { return true; }
    static bool Same() { return true; }
    static bool Other() { return false; }
};
template <>
struct EqualityCase<Tolvane::EventedInt> {
    static std::int32_t Initial() { return -7; }
    static std::int32_t Same() { return -7; }
    static std::int32_t Other() { return 7; }
};
template <>
struct EqualityCase<Tolvane::EventedLong> {
    // The top two values of the range both round to 2^63 as a double, so a comparison by way of
    // double would call Other equal to Initial.
    static std::int64_t Initial() { return std::numeric_limits<std::int64_t>::max(); }
    static std::int64_t Same() { return std::numeric_limits<std::int64_t>::max(); }
    static std::int64_t Other() { return std::numeric_limits<std::int64_t>::max() - 1; }
};
template <>
struct EqualityCase<Tolvane::EventedBigInt> {
    static Engine::BigInteger Initial() { return Engine::BigInteger::Parse("123456789012345678901234567890"); }
    // The leading plus changes the text and not the number. Other differs in the last of 30
    // digits, beyond what a double can hold.
    static Engine::BigInteger Same() { return Engine::BigInteger::Parse("+123456789012345678901234567890"); }
    static Engine::BigInteger Other() { return Engine::BigInteger::Parse("123456789012345678901234567891"); }
};
template <>
struct EqualityCase<Tolvane::EventedFloat> {
    static float Initial() { return 0.0f; }
    static float Same() { return -0.0f; }  // equal by value
    static float Other() { return 0.1f; }
};
template <>
struct EqualityCase<Tolvane::EventedDouble> {
    // The sum is 0.30000000000000004 as a double, so it must count as different from 0.3: equality
    // is exact, without a tolerance.
    static double Initial() { return 0.1 + 0.2; }
    static double Same() { return 0.1 + 0.2; }
    static double Other() { return 0.3; }
};
template <>
struct EqualityCase<Tolvane::EventedSDouble> {
    static Tolvane::SerializableDouble Initial() { return 2.5; }
    static Tolvane::SerializableDouble Same() {
        Tolvane::SerializableDouble d(2.5);
        // Two numbers with different texts must still be equal, since the number alone is
        // compared.
        d._valueStr = "a text that plays no part";
        return d;
    }
    static Tolvane::SerializableDouble Other() { return 2.25; }
};
template <>
struct EqualityCase<Tolvane::EventedString> {
    static std::string Initial() { return "unlocked"; }
    static std::string Same() { return std::string("un") + "locked"; }
    static std::string Other() { return "Unlocked"; }
};
// Secured amounts (the world's flying gold) compare by value, whatever key masks them.
struct EventedSecured : EventedValue<Vesk::SecuredDouble> {
    explicit EventedSecured(Vesk::SecuredDouble v) : EventedValue(v) {}
};
template <>
struct EqualityCase<EventedSecured> {
    // Initial and Same hold one amount under different keys, so comparing masked contents would
    // fail on them. Other shares the key of Initial and differs in amount.
    static Vesk::SecuredDouble Initial() { return Vesk::SecuredDouble(0x1111, 40.5); }
    static Vesk::SecuredDouble Same() { return Vesk::SecuredDouble(0x2222, 40.5); }
    static Vesk::SecuredDouble Other() { return Vesk::SecuredDouble(0x1111, 40.25); }
};

template <class Holder>
class EventedKinds : public ::testing::Test {};

using Kinds = ::testing::Types<Tolvane::EventedBool, Tolvane::EventedInt, Tolvane::EventedLong,
                               Tolvane::EventedBigInt, Tolvane::EventedFloat, Tolvane::EventedDouble,
                               Tolvane::EventedSDouble, Tolvane::EventedString, EventedSecured>;
TYPED_TEST_SUITE(EventedKinds, Kinds);

// The four rows pair checkEquals with an equal or a changed value. Just one pair is silent:
// checkEquals on and the value equal.
TYPED_TEST(EventedKinds, CheckEqualsDecidesWhetherAnUnchangedSetNotifies) {
    using Case = EqualityCase<TypeParam>;
    struct Row {
        const char* name;
        bool checkEquals;
        bool sameValue;
        int expectedCalls;
    };
    const std::vector<Row> rows = {
        {"every set notifies by default, also an unchanged one", false, true, 1},
        {"a changed value notifies", false, false, 1},
        {"checkEquals swallows an equal value", true, true, 0},
        {"checkEquals lets a different value through", true, false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TypeParam ev(Case::Initial());
        ev.checkEquals = row.checkEquals;
        CallLog log;
        log.Subscribe(ev, "A");
        const auto next = row.sameValue ? Case::Same() : Case::Other();
        ev.SetValue(next);
        EXPECT_EQ(static_cast<int>(log.calls.size()), row.expectedCalls);
        // Same and Initial compare equal, so this holds whether an equal set was stored or
        // dropped.
        EXPECT_TRUE(ev.value() == (row.sameValue ? Case::Initial() : Case::Other()));
    }
}

TYPED_TEST(EventedKinds, ForceSetAlwaysNotifiesAndSilentSetNever) {
    using Case = EqualityCase<TypeParam>;
    TypeParam ev(Case::Initial());
    ev.checkEquals = true;
    CallLog log;
    log.Subscribe(ev, "A");

    // SetValue would swallow an equal value with checkEquals on, which makes this the case where
    // ForceSet differs.
    ev.ForceSet(Case::Same());
    EXPECT_EQ(log.calls.size(), 1u);

    // SetValue would announce this changed value; here it is stored and the count stays at one.
    ev.SilentSet(Case::Other());
    EXPECT_EQ(log.calls.size(), 1u);
    EXPECT_TRUE(ev.value() == Case::Other());
}

TEST(EventedValue, DefaultsAndConversions) {
    Tolvane::EventedBool flag;
    EXPECT_FALSE(flag);
    EXPECT_FALSE(flag.checkEquals);
    flag.SetValue(true);
    EXPECT_TRUE(flag);

    Tolvane::EventedInt level;
    EXPECT_EQ(static_cast<std::int32_t>(level), 0);
    Tolvane::EventedString text;
    EXPECT_EQ(static_cast<const std::string&>(text), "");
    Tolvane::EventedBigInt big;
    EXPECT_TRUE(big.value().IsZero());

    Tolvane::EventedSDouble fromNumber(1.5);
    EXPECT_EQ(fromNumber.value().Value(), 1.5);
    EXPECT_EQ(fromNumber.value()._valueStr, "");
}

TEST(EventedValue, SubscribersRunInOrderAndRemovalTakesTheLatestOccurrence) {
    Tolvane::EventedBool ev;
    CallLog log;
    log.Subscribe(ev, "A");
    log.Subscribe(ev, "B");
    log.Subscribe(ev, "A");

    // The flag already is false, but checkEquals is off by default, so the set still calls
    // everyone.
    ev.SetValue(false);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"A", "B", "A"}));

    log.calls.clear();
    // The later "A" goes, which leaves A, B; had the first one gone, the order would be B, A.
    EXPECT_TRUE(log.Unsubscribe(ev, "A"));
    ev.SetValue(false);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"A", "B"}));

    log.calls.clear();
    EXPECT_TRUE(log.Unsubscribe(ev, "A"));
    EXPECT_FALSE(log.Unsubscribe(ev, "A"));
    ev.SetValue(true);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"B"}));
}

TEST(EventedValue, SubscribersSeeTheNewValue) {
    Tolvane::EventedInt ev(3);
    std::vector<std::int32_t> seen;
    ev.OnValueChanged.Add(&seen, "read", [&] { seen.push_back(ev.value()); });
    ev.SetValue(4);
    ev.ForceSet(5);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{4, 5}));
}

TEST(EventedValue, ChangesMadeDuringANotificationCountFromTheNextOne) {
    Tolvane::EventedBool ev;
    CallLog log;
    // The first subscriber removes the second and adds a third while the notification runs.
    ev.OnValueChanged.Add(&log, "editor", [&] {
        log.calls.push_back("editor");
        // Both edits leave the running round alone: B is still called and C has to wait. The next
        // set finds the changed list.
        log.Unsubscribe(ev, "B");
        log.Subscribe(ev, "C");
    });
    log.Subscribe(ev, "B");

    ev.SetValue(true);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"editor", "B"}));

    log.calls.clear();
    // Takes the editor out first, or the next set would add a second C.
    ev.OnValueChanged.Remove(&log, "editor");
    ev.SetValue(true);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"C"}));
}

TEST(EventedValue, AThrowingSubscriberStopsTheNotificationButTheValueStays) {
    Tolvane::EventedInt ev(1);
    CallLog log;
    log.Subscribe(ev, "A");
    // The exception passes through SetValue to its caller, so C, added later, is not reached. The
    // new value 2 was stored before the calls began.
    ev.OnValueChanged.Add(&log, "thrower", [] { throw std::runtime_error("view gone"); });
    log.Subscribe(ev, "C");

    EXPECT_THROW(ev.SetValue(2), std::runtime_error);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"A"}));
    EXPECT_EQ(ev.value(), 2);
}

TEST(EventedValue, AddCallbackChainsOnTheSameHolder) {
    Tolvane::EventedFloat ev;
    int calls = 0;
    auto& same = ev.AddCallback({&calls, "one", [&] { ++calls; }}).AddCallback({&calls, "two", [&] { calls += 10; }});
    EXPECT_EQ(&same, &ev);
    ev.SetValue(0.5f);
    EXPECT_EQ(calls, 11);
}

TEST(EventedValue, CopiesCarryTheSerialisedMembersButNoSubscribers) {
    Tolvane::EventedInt original(9);
    original.checkEquals = true;
    CallLog log;
    log.Subscribe(original, "original");

    Tolvane::EventedInt copy(original);
    EXPECT_TRUE(copy.checkEquals);
    EXPECT_EQ(copy._value, 9);
    copy.SetValue(10);
    EXPECT_TRUE(log.calls.empty());

    // Assigning a loaded record keeps the target's own subscribers and notifies nobody.
    Tolvane::EventedInt target;
    log.Subscribe(target, "target");
    // Replaces value and flag yet does not count as a set, so the 10 arrives without an event.
    // Later sets go to the target's own subscriber.
    target = copy;
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(target.value(), 10);
    EXPECT_TRUE(target.checkEquals);
    target.SetValue(11);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"target"}));
    EXPECT_EQ(original.value(), 9);
}

TEST(EventedValue, NotANumberNeverEqualsItselfSoCheckEqualsStillNotifies) {
    Tolvane::EventedDouble ev(std::numeric_limits<double>::quiet_NaN());
    ev.checkEquals = true;
    int calls = 0;
    ev.OnValueChanged.Add(&calls, "count", [&] { ++calls; });
    ev.SetValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(std::isnan(ev.value()));
}

}  // namespace
