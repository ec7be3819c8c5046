/*
 * Pins down the behaviour of the priority bus, of the sorted list that holds its listeners and of
 * the text-keyed dispatcher. Most tests register recorders that append their name to a shared
 * vector, dispatch, and compare that vector with the expected call order. A dispatch works on the
 * listeners present when it starts, so handlers may change the registrations while running and the
 * effect shows in the next dispatch. The buses are shared instances, so registrations have to be
 * taken off before the local objects they point to disappear.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/containers/PriorityList.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/TolvaneEventDispatcher.h"
#include "tests/support/LogCapture.h"

namespace {

using Engine::Any;
using Engine::LogLevel;
using Vesk::EventDispatcher;
using Vesk::EventType;
using Handler = EventDispatcher::Handler;

// A listener that records into a shared call log under its own name.
struct Recorder {
    std::string name;
    // Not owned. The vector must outlive any dispatch that can still reach this recorder.
    std::vector<std::string>* calls;
    // An empty payload records the bare name. With a value the entry becomes name, colon and the
    // value's text.
    void OnEvent(EventType, const Any& data) {
        calls->push_back(data.HasValue() ? name + ":" + data.ToString() : name);
    }
};

// The handler keeps the address of the recorder, not a copy, so the recorder must stay where it is
// for as long as it is registered.
Handler HandlerOf(Recorder& r) { return Handler::Bind<&Recorder::OnEvent>(&r); }

class Bus : public ::testing::Test {
protected:
    void SetUp() override { bus.RemoveAllListeners(); }
    void TearDown() override { bus.RemoveAllListeners(); }

    EventDispatcher& bus = EventDispatcher::Instance();
    std::vector<std::string> calls;
};

// One row of the ordering table: what is added, in which order and at which priority, and who is
// then called first.
struct OrderCase {
    const char* name;
    std::vector<std::pair<std::string, int>> added;  // in registration order
    std::vector<std::string> expected;              // call order
};

TEST_F(Bus, ListenersRunInTheOrderOfTheInsertionRule) {
    // Lower priorities run first, and ties depend on where they fall. A tie with the first entry
    // goes to the front, so two at 0 give B, A. A tie with the last entry is appended, so a second
    // 100 follows the first. A tie in between goes before its equal: D at 50 put into A 0, B 50, C
    // 100 lands between A and B.
    const std::vector<OrderCase> cases = {
        {"two at 0: newest first", {{"A", 0}, {"B", 0}}, {"B", "A"}},
        {"equal to the highest appends", {{"A", 0}, {"B", 100}, {"C", 100}}, {"A", "B", "C"}},
        {"middle priority lands before its equals", {{"A", 0}, {"B", 50}, {"C", 100}, {"D", 50}},
         {"A", "D", "B", "C"}},
        {"lower than all goes first", {{"A", 5}, {"B", 1}}, {"B", "A"}},
        {"higher than all goes last", {{"A", 5}, {"B", 9}, {"C", -3}}, {"C", "A", "B"}},
        {"purchase effects run after the rest", {{"Effects", 100}, {"Listener", 0}, {"Offers", 0}},
         {"Offers", "Listener", "Effects"}},
        {"binary search among many", {{"A", 0}, {"B", 10}, {"C", 20}, {"D", 30}, {"E", 40}, {"F", 25}, {"G", 20}},
         {"A", "B", "G", "C", "F", "D", "E"}},
    };
    for (const auto& c : cases) {
        // The recorders of the previous row are destroyed at the end of its loop pass, so their
        // handlers must be gone before anything is dispatched again.
        bus.RemoveAllListeners();
        calls.clear();
        std::vector<Recorder> recorders;
        // Needed for correctness, not speed: handlers hold the addresses of the elements, and a
        // reallocation during push_back would leave the earlier ones pointing at freed memory.
        recorders.reserve(c.added.size());
        for (const auto& [name, priority] : c.added) {
            recorders.push_back({name, &calls});
            bus.AddListener(EventType::GoldChanged, HandlerOf(recorders.back()), priority);
        }
        bus.Dispatch(EventType::GoldChanged, Any());
        EXPECT_EQ(calls, c.expected) << c.name;
        // The call order alone could hide damage inside the list, so its own check is run after
        // the inserts too.
        EXPECT_TRUE(bus.ListenersOf(EventType::GoldChanged)->CheckConsistent()) << c.name;
    }
}

TEST_F(Bus, DispatchPassesKeyAndPayloadAndIgnoresUnregisteredKeys) {
    std::vector<std::pair<EventType, Any>> seen;
    int owner = 0;
    // A handler made from a callable has no object and member to identify it, so it is given an
    // owner address and a name instead. The int serves only as that address.
    bus.AddListener(EventType::PurchaseSuccess,
                    Handler(&owner, "Seen", [&](EventType k, const Any& d) { seen.emplace_back(k, d); }));
    // Neither of these keys has a listener. Dispatching to them must do nothing, and must not
    // reach the listener of the neighbouring purchase key.
    bus.Dispatch(EventType::PurchaseFinish, Any(std::string("tornel.gems")));
    bus.Dispatch(EventType::None, Any());
    EXPECT_TRUE(seen.empty());
    bus.Dispatch(EventType::PurchaseSuccess, Any(std::string("tornel.gems")));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, EventType::PurchaseSuccess);
    EXPECT_EQ(seen[0].second.Get<std::string>(), "tornel.gems");
}

TEST_F(Bus, DuplicateHandlerIsRefusedPerKeyWithOneWarning) {
    TestSupport::LogCapture capture;
    Recorder a{"A", &calls};
    Recorder b{"B", &calls};
    // A and B differ only in the object they are bound to, which is enough to make them different
    // handlers.
    bus.AddListener(EventType::GoldChanged, HandlerOf(a), 0);
    bus.AddListener(EventType::GoldChanged, HandlerOf(b), 50);
    bus.AddListener(EventType::GoldChanged, HandlerOf(a), 100);  // refused: keeps priority 0
    bus.AddListener(EventType::DiamondChanged, HandlerOf(a), 0);  // another key: accepted

    auto warnings = capture.Messages(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The middle of the message, which describes the handler, is checked only for the member name.
    EXPECT_EQ(warnings[0].rfind("PriorityEventDispatcher::AddListener : (GoldChanged, ", 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find("OnEvent"), std::string::npos) << warnings[0];
    // The expected ending is exactly 15 characters long, which is where the number comes from.
    EXPECT_EQ(warnings[0].substr(warnings[0].size() - 15), ") already added");

    ASSERT_EQ(bus.ListenersOf(EventType::GoldChanged)->Count(), 2u);
    // Had the refused call moved A to 100, the entry at index 0 would be B with priority 50.
    EXPECT_EQ((*bus.ListenersOf(EventType::GoldChanged))[0].Priority(), 0);
    bus.Dispatch(EventType::GoldChanged, Any());
    bus.Dispatch(EventType::DiamondChanged, Any());
    // The first two entries come from GoldChanged and the last from DiamondChanged, so the refusal
    // under one key did not touch the other.
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(Bus, RemovalTakesEveryRegistrationOfThatHandlerUnderThatKeyOnly) {
    TestSupport::LogCapture capture;
    Recorder a{"A", &calls};
    Recorder b{"B", &calls};
    bus.AddListener(EventType::GoldChanged, HandlerOf(a));
    bus.AddListener(EventType::GoldChanged, HandlerOf(b));
    bus.AddListener(EventType::LevelChanged, HandlerOf(a));
    // A rebuilt handler from the same object and member names the same registration.
    bus.RemoveListener(EventType::GoldChanged, Handler::Bind<&Recorder::OnEvent>(&a));
    // Removing something that is not registered is allowed and silent, whether the key is unknown
    // or only the handler is. The empty capture below confirms that nothing was logged.
    bus.RemoveListener(EventType::XpChanged, HandlerOf(a));       // key without a list
    bus.RemoveListener(EventType::LevelChanged, HandlerOf(b));    // not registered there
    bus.Dispatch(EventType::GoldChanged, Any());
    bus.Dispatch(EventType::LevelChanged, Any());
    // B is left under GoldChanged and A under LevelChanged, so a removal affects neither other
    // handlers nor other keys.
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(capture.Entries().empty());

    bus.RemoveListener(EventType::GoldChanged, HandlerOf(b));
    ASSERT_NE(bus.ListenersOf(EventType::GoldChanged), nullptr);  // the empty list stays
    EXPECT_EQ(bus.ListenersOf(EventType::GoldChanged)->Count(), 0u);
}

// A listener that changes the registrations while the bus calls it.
struct Meddler {
    EventDispatcher* bus;
    std::vector<std::string>* calls;
    std::string name;
    Handler victim;
    Handler added;
    // The name is recorded before the registration goes away. The handler is rebuilt from this
    // object and member, so the method works only when it was itself registered that way.
    void RemoveSelf(EventType key, const Any&) {
        calls->push_back(name);
        bus->RemoveListener(key, Handler::Bind<&Meddler::RemoveSelf>(this));
    }
    // Swaps one listener for another in the middle of a dispatch. An empty added handler tests
    // false and skips the second half. The priority of -100 puts the newcomer ahead of the others,
    // so it leads the next dispatch.
    void RemoveOther(EventType key, const Any&) {
        calls->push_back(name);
        bus->RemoveListener(key, victim);
        if (added) bus->AddListener(key, added, -100);
    }
    // Drops the very list that is being walked, the harshest change a handler can make to the bus.
    void ClearAll(EventType, const Any&) {
        calls->push_back(name);
        bus->RemoveAllListeners();
    }
};

TEST_F(Bus, ChangesDuringADispatchCountFromTheNextOne) {
    Recorder later{"Later", &calls};
    Recorder fresh{"Fresh", &calls};
    // The two empty handlers are unused here, since RemoveSelf touches neither victim nor added.
    Meddler self{&bus, &calls, "Self", {}, {}};
    Meddler other{&bus, &calls, "Other", HandlerOf(later), HandlerOf(fresh)};
    bus.AddListener(EventType::GoldChanged, Handler::Bind<&Meddler::RemoveSelf>(&self), 0);
    bus.AddListener(EventType::GoldChanged, Handler::Bind<&Meddler::RemoveOther>(&other), 1);
    bus.AddListener(EventType::GoldChanged, HandlerOf(later), 2);

    // The listeners are Self 0, Other 1 and Later 2. Self takes itself off, then Other removes
    // Later and adds Fresh at -100, all before Later's turn.
    bus.Dispatch(EventType::GoldChanged, Any());
    // The removed later listener is still reached; the one added meanwhile is not.
    EXPECT_EQ(calls, (std::vector<std::string>{"Self", "Other", "Later"}));

    calls.clear();
    // What remains is Fresh at -100 and Other at 1. Other asks for the same changes again, but
    // Later is already absent and Fresh is refused as a duplicate, so the order is Fresh, Other.
    bus.Dispatch(EventType::GoldChanged, Any());
    EXPECT_EQ(calls, (std::vector<std::string>{"Fresh", "Other"}));
}

TEST_F(Bus, AHandlerMayClearTheWholeBusWhileItRuns) {
    Recorder after{"After", &calls};
    Meddler clearer{&bus, &calls, "Clear", {}, {}};
    bus.AddListener(EventType::GoldChanged, Handler::Bind<&Meddler::ClearAll>(&clearer), 0);
    bus.AddListener(EventType::GoldChanged, HandlerOf(after), 1);
    bus.Dispatch(EventType::GoldChanged, Any());
    EXPECT_EQ(calls, (std::vector<std::string>{"Clear", "After"}));
    // Clearing the bus drops the list itself, so the lookup gives null. Removing the last handler
    // one by one leaves an empty list behind instead.
    EXPECT_EQ(bus.ListenersOf(EventType::GoldChanged), nullptr);
}

TEST_F(Bus, AThrowingHandlerEndsThatDispatchOnly) {
    Recorder first{"First", &calls};
    Recorder last{"Last", &calls};
    int owner = 0;
    bool fail = true;
    bus.AddListener(EventType::GoldChanged, HandlerOf(first), 0);
    // The lambda sees fail by reference, so the same registration can throw in the first dispatch
    // and pass in the second without being replaced.
    bus.AddListener(EventType::GoldChanged, Handler(&owner, "Throw", [&](EventType, const Any&) {
                        calls.push_back("Throw");
                        if (fail) throw std::runtime_error("handler failed");
                    }), 1);
    bus.AddListener(EventType::GoldChanged, HandlerOf(last), 2);

    // The exception travels through Dispatch to the caller, and listeners after the throwing one
    // are not reached.
    EXPECT_THROW(bus.Dispatch(EventType::GoldChanged, Any()), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"First", "Throw"}));
    calls.clear();
    fail = false;
    bus.Dispatch(EventType::GoldChanged, Any());
    // A full run shows that the earlier exception left all three registrations in place and the
    // bus able to dispatch.
    EXPECT_EQ(calls, (std::vector<std::string>{"First", "Throw", "Last"}));
}

TEST_F(Bus, PausedBusDispatchesNothing) {
    Recorder a{"A", &calls};
    bus.AddListener(EventType::GoldChanged, HandlerOf(a));
    // The pause belongs to the shared instance, so it has to be lifted again before the test ends
    // or later tests would hear nothing.
    bus.SetPaused(true);
    bus.Dispatch(EventType::GoldChanged, Any());
    bus.SetPaused(false);
    // Checked after the pause has ended: the event sent meanwhile was dropped, not saved up. Only
    // the next dispatch reaches the listener, giving one call in total.
    EXPECT_TRUE(calls.empty());
    bus.Dispatch(EventType::GoldChanged, Any());
    EXPECT_EQ(calls.size(), 1u);
}

TEST(PriorityEventDispatcher, ANewInstanceStartsWithAnEmptyMap) {
    // Supplies both equality and hashing in one type, told apart by the number of arguments.
    struct IntKeys {
        bool operator()(int a, int b) const { return a == b; }
        std::size_t operator()(int k) const { return static_cast<std::size_t>(k); }
    };
    using IntDispatcher = Vesk::PriorityEventDispatcher<int, int, IntKeys>;
    int sum = 0;
    int owner = 0;
    auto first = std::make_unique<IntDispatcher>();
    first->AddListener(3, IntDispatcher::Handler(&owner, "Add", [&](int k, const int& d) { sum += k * d; }));
    // Key 3 times payload 2 adds 6 to the sum, so a second delivery would be seen as 12.
    first->Dispatch(3, 2);
    EXPECT_EQ(sum, 6);
    IntDispatcher second;  // replaces the shared map
    // The map is shared by the instances of this dispatcher type, so the older object now finds no
    // listener either and the sum stays at 6.
    first->Dispatch(3, 2);
    EXPECT_EQ(sum, 6);
    EXPECT_EQ(second.ListenersOf(3), nullptr);
}

// Order looks only at the priority and equality only at the id. That lets a test find or remove an
// entry with a probe whose priority is wrong.
struct Item {
    int priority;
    std::string id;
    int CompareTo(const Item& o) const { return priority - o.priority; }
    bool operator==(const Item& o) const { return id == o.id; }
    std::string ToString() const { return id; }
};

TEST(PriorityList, QueriesRemovalsAndCopies) {
    Vesk::PriorityList<Item> list;
    // The items go in as a1, b3, c2, d3. c lands between a and b, and d ties with the last entry
    // and is appended, which gives a c b d.
    for (const Item& item : {Item{1, "a"}, Item{3, "b"}, Item{2, "c"}, Item{3, "d"}}) list.Add(item);
    EXPECT_EQ(list.ToString(), "a c b d ");
    EXPECT_TRUE(list.CheckConsistent());

    // The copy must keep its own entries, so it is compared again after the original has been
    // emptied.
    auto copy = list.Copy();
    list.RemoveAt(0);
    EXPECT_EQ(copy.Count(), 4u);
    EXPECT_EQ(list.ToString(), "c b d ");

    // The probe has priority 0 while the stored b has 3, so the match rests on the id alone.
    EXPECT_TRUE(list.Contains(Item{0, "b"}));
    EXPECT_TRUE(list.Exists([](const Item& i) { return i.priority == 2; }));
    // b and d share priority 3, which tells the two search directions apart: the first match is b,
    // the last is d.
    EXPECT_EQ(list.Find([](const Item& i) { return i.priority == 3; })->id, "b");
    EXPECT_EQ(list.FindLast([](const Item& i) { return i.priority == 3; })->id, "d");
    EXPECT_FALSE(list.Find([](const Item& i) { return i.priority == 7; }).has_value());

    EXPECT_TRUE(list.Remove(Item{0, "b"}));
    EXPECT_FALSE(list.Remove(Item{0, "b"}));
    // b is already gone, so c with 2 and d with 3 are the two entries removed and the list is
    // empty afterwards.
    EXPECT_EQ(list.RemoveAll([](const Item& i) { return i.priority >= 2; }), 2u);
    EXPECT_EQ(list.Count(), 0u);
    // Removing by index from an empty list throws, while removing by value just returns false.
    EXPECT_THROW(list.RemoveAt(0), std::out_of_range);
    EXPECT_EQ(copy.ToString(), "a c b d ");
    copy.Clear();
    EXPECT_EQ(copy.Count(), 0u);
}

TEST(Listener, ComparesByPriorityAndEqualsByHandler) {
    using Listener = EventDispatcher::Listener;
    int owner = 0;
    // The three lambdas are separate, so equality can only come from owner and name. low and high
    // are equal in spite of their priorities; high and other compare as 0 but are not equal.
    Listener low(Handler(&owner, "A", [](EventType, const Any&) {}), -2);
    Listener high(Handler(&owner, "A", [](EventType, const Any&) {}), 7);
    Listener other(Handler(&owner, "B", [](EventType, const Any&) {}), 7);
    EXPECT_LT(low.CompareTo(high), 0);
    EXPECT_GT(high.CompareTo(low), 0);
    EXPECT_EQ(high.CompareTo(other), 0);
    EXPECT_TRUE(low.Equals(high));
    EXPECT_FALSE(high.Equals(other));
    EXPECT_EQ(low.ToString(), "[Listener: Priority=-2]");
}

// Two members on one type let the tests build different handlers for the same object as well as
// for different objects.
struct TextListener {
    std::vector<std::string>* calls;
    void OnEvent(const std::string& key, const Any& data) { calls->push_back(key + "=" + data.ToString()); }
    void OnOther(const std::string& key, const Any&) { calls->push_back("other " + key); }
};

TEST(TolvaneEventDispatcher, TextKeyedActionsAddRemoveAndClearByCaller) {
    using Action = Tolvane::EventDispatcher::Action;
    auto& bus = Tolvane::EventDispatcher::Instance();
    std::vector<std::string> calls;
    TextListener a{&calls};
    TextListener b{&calls};
    bus.AddListener("open", Action::Bind<&TextListener::OnEvent>(&a));
    // The same action is added twice on purpose. Unlike the priority bus, this dispatcher accepts
    // duplicates and calls them once per registration, hence "open=1" twice.
    bus.AddListener("open", Action::Bind<&TextListener::OnEvent>(&a));
    bus.AddListener("open", Action::Bind<&TextListener::OnOther>(&b));
    bus.AddListener("close", Action::Bind<&TextListener::OnOther>(&a));
    bus.Dispatch("open", Any(1));
    bus.Dispatch("missing", Any(1));
    EXPECT_EQ(calls, (std::vector<std::string>{"open=1", "open=1", "other open"}));

    bus.RemoveListener("open", Action::Bind<&TextListener::OnEvent>(&a));  // one occurrence
    EXPECT_EQ(bus.ListenerCount("open"), 2u);

    // Owner and key together limit the removal: a still has one action under "open", and that one
    // stays. The list for "close" becomes empty, and its entry disappears with it.
    bus.RemoveAllListeners(&a, std::string("close"));
    EXPECT_FALSE(bus.HasEntry("close"));
    EXPECT_EQ(bus.ListenerCount("open"), 2u);
    // Without a key, a's actions go under every key. Only b's OnOther is left under "open".
    bus.RemoveAllListeners(&a);
    EXPECT_EQ(bus.ListenerCount("open"), 1u);
    // Takes off the last action, which drops the entry. It also keeps the shared dispatcher from
    // holding the address of a local listener after the test.
    bus.RemoveListener("open", Action::Bind<&TextListener::OnOther>(&b));
    EXPECT_FALSE(bus.HasEntry("open"));
}

}  // namespace
