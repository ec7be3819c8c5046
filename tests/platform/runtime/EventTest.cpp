/*
 * Events hold an ordered list of handlers, and these tests check how the list changes and what an
 * invocation runs. Scripted scenarios add and remove handlers by name, then invoke the event once
 * and compare the log the handlers wrote with the expected order. The remaining tests cover what
 * happens when handlers change the list, destroy the event or throw while it is being invoked.
 * They rest on one rule: an invocation works on the handlers present when it began.
 */
#include "platform/runtime/Event.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The free function has no object to carry a log pointer, so it reaches the current test's log
// through this global. The fixture sets it before each scenario and clears it afterwards.
std::vector<std::string>* g_log = nullptr;

struct Listener {
    std::string name;
    std::vector<std::string>* log;
    void A(int v) { log->push_back(name + ".A" + std::to_string(v)); }
    void B(int v) { log->push_back(name + ".B" + std::to_string(v)); }
};

void FreeHandler(int v) { g_log->push_back("free" + std::to_string(v)); }

// One step of a scripted scenario: '+' adds, '-' removes; the subject names a listener method
// ("x.A"), the free function ("free") or a keyed lambda ("k:<owner>:<key>").
struct Step {
    char op;
    std::string subject;
};

// The removed list has one entry for each '-' step. The expected list is the log after a single
// invocation with 1, so the handler "x.A" appears as "x.A1".
struct ScenarioCase {
    std::string title;
    std::vector<Step> steps;
    std::vector<bool> removed;  // result of each '-' step, in order
    std::vector<std::string> expected;
};

class EventScenario : public ::testing::TestWithParam<ScenarioCase> {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }

    // A new delegate is built on each call, so a '-' step finds its handler only because delegates
    // compare by identity. For "k:1:tap" the second colon is at 3, which gives owner 1 and key
    // "tap". An unknown listener name makes the map lookup throw instead of binding to nothing.
    Engine::Event<int>::Handler Resolve(const std::string& subject) {
        if (subject == "free") return Engine::Bind<&FreeHandler>();
        if (subject.rfind("k:", 0) == 0) {
            auto second = subject.find(':', 2);
            int owner = std::stoi(subject.substr(2, second - 2));
            std::string key = subject.substr(second + 1);
            auto* log_ = &log;
            return {owner, key, [log_, subject](int v) { log_->push_back(subject + std::to_string(v)); }};
        }
        auto dot = subject.find('.');
        Listener& l = listeners.at(subject.substr(0, dot));
        return subject.substr(dot + 1) == "A" ? Engine::Bind<&Listener::A>(&l) : Engine::Bind<&Listener::B>(&l);
    }

    std::vector<std::string> log;
    // Delegates point at these listeners, and a std::map keeps its elements in place, so the
    // pointers stay valid for the whole scenario.
    std::map<std::string, Listener> listeners{{"x", {"x", &log}}, {"y", {"y", &log}}};
};

TEST_P(EventScenario, RunsHandlersAsScripted) {
    const auto& c = GetParam();
    Engine::Event<int> ev;
    std::vector<bool> removed;
    for (const auto& step : c.steps) {
        if (step.op == '+') {
            ev += Resolve(step.subject);
        } else {
            removed.push_back(ev.Remove(Resolve(step.subject)));
        }
    }
    ev.Invoke(1);
    EXPECT_EQ(removed, c.removed);
    EXPECT_EQ(log, c.expected);
    // Each handler still registered logs exactly one line, so the count must match the length of
    // the log.
    EXPECT_EQ(ev.Count(), c.expected.size());
}

// Removal takes the last match: x.A, y.A, x.A, y.B without x.A leaves x.A, y.A, y.B, where taking
// the first would leave y.A, x.A, y.B. Removing before adding is harmless, which lets a caller
// repeat that pair and keep a single registration.
INSTANTIATE_TEST_SUITE_P(
    Semantics, EventScenario,
    ::testing::Values(
        ScenarioCase{"OrderAdded", {{'+', "x.A"}, {'+', "y.B"}, {'+', "free"}, {'+', "x.B"}}, {},
                     {"x.A1", "y.B1", "free1", "x.B1"}},
        ScenarioCase{"DuplicatesRunTwice", {{'+', "x.A"}, {'+', "x.A"}, {'+', "free"}, {'+', "free"}}, {},
                     {"x.A1", "x.A1", "free1", "free1"}},
        ScenarioCase{"RemovalTakesTheLastOccurrence",
                     {{'+', "x.A"}, {'+', "y.A"}, {'+', "x.A"}, {'+', "y.B"}, {'-', "x.A"}}, {true},
                     {"x.A1", "y.A1", "y.B1"}},
        ScenarioCase{"RemovingTwiceTakesBoth",
                     {{'+', "x.A"}, {'+', "y.A"}, {'+', "x.A"}, {'-', "x.A"}, {'-', "x.A"}, {'-', "x.A"}},
                     {true, true, false}, {"y.A1"}},
        ScenarioCase{"SameMethodOtherObjectIsAnotherHandler", {{'+', "x.A"}, {'+', "y.A"}, {'-', "y.A"}},
                     {true}, {"x.A1"}},
        ScenarioCase{"OtherMethodSameObjectIsAnotherHandler", {{'+', "x.A"}, {'+', "x.B"}, {'-', "x.B"}},
                     {true}, {"x.A1"}},
        ScenarioCase{"RemovingUnknownChangesNothing", {{'+', "x.A"}, {'-', "x.B"}, {'-', "free"}},
                     {false, false}, {"x.A1"}},
        ScenarioCase{"KeyedLambdasMatchByOwnerAndKey",
                     {{'+', "k:1:tap"}, {'+', "k:2:tap"}, {'+', "k:1:hold"}, {'-', "k:1:tap"}, {'-', "k:3:tap"}},
                     {true, false}, {"k:2:tap1", "k:1:hold1"}},
        ScenarioCase{"RemoveBeforeAddKeepsOneRegistration",
                     {{'-', "x.A"}, {'+', "x.A"}, {'-', "x.A"}, {'+', "x.A"}}, {false, true}, {"x.A1"}}),
    [](const auto& info) { return info.param.title; });

TEST(Event, HandlerAddedDuringInvocationRunsFromTheNextOne) {
    std::vector<std::string> log;
    Engine::Event<> ev;
    int owner = 0;
    ev.Add(&owner, "first", [&] {
        log.push_back("first");
        // The second invocation adds "late" once more, but that copy waits for a third one, so the
        // log shows "late" once.
        ev.Add(&owner, "late", [&] { log.push_back("late"); });
    });
    ev.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    ev.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(Event, HandlerRemovedDuringInvocationStillRunsThisTime) {
    std::vector<std::string> log;
    Engine::Event<> ev;
    int owner = 0;
    ev.Add(&owner, "remover", [&] {
        log.push_back("remover");
        // The handler removes the next one and itself while running. Both leave the list at once,
        // so the count is 0 afterwards, yet the victim still runs in this round.
        EXPECT_TRUE(ev.Remove(&owner, "victim"));
        EXPECT_TRUE(ev.Remove(&owner, "remover"));
    });
    ev.Add(&owner, "victim", [&] { log.push_back("victim"); });
    ev.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "victim"}));
    EXPECT_EQ(ev.Count(), 0u);
    log.clear();
    ev.Invoke();
    EXPECT_TRUE(log.empty());
}

// The first handler deletes the event, and the second still has to run, giving 3 and then 3 * 10.
// The invocation must therefore keep its handlers alive by itself and not touch the event again
// after calling one.
TEST(Event, HandlerMayDestroyTheEventItRuns) {
    auto ev = std::make_unique<Engine::Event<int>>();
    std::vector<int> seen;
    ev->Add(1, "kill", [&](int v) {
        seen.push_back(v);
        ev.reset();
    });
    ev->Add(2, "after", [&](int v) { seen.push_back(v * 10); });
    ev->Invoke(3);
    EXPECT_EQ(ev, nullptr);
    EXPECT_EQ(seen, (std::vector<int>{3, 30}));
}

// The exception passes through Invoke unchanged and "after" is skipped. The throwing handler stays
// registered, so a second call, here through the call operator, fails in the same place.
TEST(Event, ThrowingHandlerStopsLaterOnesAndReachesTheCaller) {
    std::vector<std::string> log;
    Engine::Event<const std::string&> ev;
    ev.Add(1, "before", [&](const std::string& s) { log.push_back("before " + s); });
    ev.Add(1, "throws", [&](const std::string&) { throw std::runtime_error("handler failed"); });
    ev.Add(1, "after", [&](const std::string& s) { log.push_back("after " + s); });
    EXPECT_THROW(ev.Invoke("go"), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"before go"}));
    // The list is intact: the next invocation runs the first handler again.
    EXPECT_EQ(ev.Count(), 3u);
    log.clear();
    EXPECT_THROW(ev("again"), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"before again"}));
}

// Changes after the copy must not cross over: removing "a" from the original leaves it in the
// copy, and "b" exists in the copy alone.
TEST(Event, CopiesEvolveSeparately) {
    std::vector<std::string> log;
    Engine::Event<> original;
    original.Add(1, "a", [&] { log.push_back("a"); });
    Engine::Event<> copy = original;
    copy.Add(1, "b", [&] { log.push_back("b"); });
    original.Remove(1, "a");
    original.Invoke();
    EXPECT_TRUE(log.empty());
    copy.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST(Event, ContainsClearAndListenerFlag) {
    std::vector<std::string> log;
    Listener x{"x", &log};
    Engine::Event<int> ev;
    EXPECT_FALSE(ev);
    // In this form the method is a template argument and the object the only parameter; Contains
    // then finds it through an equal delegate made by Bind.
    ev.Add<&Listener::A>(&x);
    ev += Engine::Event<int>::Handler();  // an empty delegate is not a listener
    EXPECT_TRUE(ev);
    EXPECT_EQ(ev.Count(), 1u);
    EXPECT_TRUE(ev.Contains(Engine::Bind<&Listener::A>(&x)));
    EXPECT_FALSE(ev.Contains(Engine::Bind<&Listener::B>(&x)));
    EXPECT_TRUE(ev.Remove<&Listener::A>(&x));
    EXPECT_FALSE(ev.Contains(Engine::Bind<&Listener::A>(&x)));
    ev.Add<&Listener::B>(&x);
    ev.Clear();
    EXPECT_FALSE(ev);
    ev.Invoke(5);
    EXPECT_TRUE(log.empty());
}

// The second handler sees what the first one pushed: the size is 1, so it adds 2. If each handler
// got a copy, data would stay empty.
TEST(Event, ReferenceArgumentsReachHandlersUncopied) {
    Engine::Event<std::vector<int>&> ev;
    ev.Add(1, "push", [](std::vector<int>& v) { v.push_back(1); });
    ev.Add(1, "double", [](std::vector<int>& v) { v.push_back(static_cast<int>(v.size()) * 2); });
    std::vector<int> data;
    ev.Invoke(data);
    EXPECT_EQ(data, (std::vector<int>{1, 2}));
}

}  // namespace
