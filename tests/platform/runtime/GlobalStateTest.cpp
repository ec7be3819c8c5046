/*
 * Checks the registry behind Engine::Global and Engine::StaticState: what counts as live, in which
 * order a clear goes, and what gets logged. Counters and the reset functions write to one shared
 * trail as they run, and the tests compare that trail to see the order. The fixture clears all
 * global state around each test, so live instances are counted from zero. The two static
 * registrations last for the whole run, so both show up in the trail after each ClearAll.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/runtime/GlobalState.h"
#include "tests/support/LogCapture.h"

namespace {

// What the clears and destructors of this file did, in order.
std::vector<std::string>& Trail() {
    // Made on the first call, so a reset function or destructor can write to it whatever the order
    // in which statics are initialised.
    static std::vector<std::string> trail;
    return trail;
}

// Each N is a type of its own with its own holder, so a test can have several singletons and tell
// them apart by the number in the trail.
template <int N>
class Counter : public Engine::GlobalInstance<Counter<N>> {
public:
    static Counter& Made() { return Holder().Get(); }
    // Looks without creating, so a test can ask whether an instance exists without bringing it
    // into being.
    static Counter* Existing() { return Holder().Find(); }
    ~Counter() { Trail().push_back("~Counter" + std::to_string(N)); }
    int value = 0;

private:
    // The constructor is private, so the holder needs friendship to make the instance.
    friend class Engine::Global<Counter>;
    Counter() = default;
    static Engine::Global<Counter>& Holder() {
        static Engine::Global<Counter> holder;
        return holder;
    }
};

// A destructor that reaches for another global, as a facade that unsubscribes on its way out.
class Reaching : public Engine::GlobalInstance<Reaching> {
public:
    static Reaching& Instance() { return Holder().Get(); }
    static Engine::Global<Reaching>& Holder() {
        static Engine::Global<Reaching> holder;
        return holder;
    }
    // Creates Counter<9> if it isn't live, so destroying this object during a clear adds a new
    // instance to the registry.
    ~Reaching() { Counter<9>::Made().value = 1; }
};

// Static members with start values, as a class of static functions keeps them.
struct Tally {
    static inline int count = 0;
    static inline std::string last = "none";
    static const Engine::StaticState state;
};
// The reset function sets each start value by hand, so a static member added to Tally needs a line
// here too, or it keeps its value across a clear.
const Engine::StaticState Tally::state{"Tally", [] {
                                           count = 0;
                                           last = "none";
                                           Trail().push_back("Tally");
                                       }};

struct EngineSide {
    static inline int count = 0;
    static const Engine::StaticState state;
};
// The Engine owner keeps this state out of ClearGame, while ClearAll still resets it. Tally names
// no owner and is reset by both.
const Engine::StaticState EngineSide::state{"EngineSide",
                                            [] {
                                                count = 0;
                                                Trail().push_back("EngineSide");
                                            },
                                            Engine::StaticState::Owner::Engine};

class GlobalStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::GlobalState::ClearAll();
        // Emptied after the clear, because the clear itself writes to the trail.
        Trail().clear();
    }
    void TearDown() override { Engine::GlobalState::ClearAll(); }
};

TEST_F(GlobalStateTest, AnInstanceIsMadeOnFirstUseJoinsAndIsTheSameUntilTheClear) {
    EXPECT_EQ(Counter<1>::Existing(), nullptr);
    Counter<1>& first = Counter<1>::Made();
    first.value = 5;
    EXPECT_EQ(&Counter<1>::Made(), &first);
    EXPECT_EQ(Counter<1>::Existing(), &first);
    // An assertion that ends the test, since the next line indexes the first entry.
    ASSERT_EQ(Engine::GlobalState::Live().size(), 1u);
    EXPECT_NE(Engine::GlobalState::Live()[0].find("Counter"), std::string::npos);

    Engine::GlobalState::ClearAll();
    EXPECT_TRUE(Engine::GlobalState::Live().empty());
    EXPECT_EQ(Counter<1>::Existing(), nullptr);
    EXPECT_EQ(Trail(), (std::vector<std::string>{"~Counter1", "Tally", "EngineSide"}));
    // The next use starts from a new instance's values.
    EXPECT_EQ(Counter<1>::Made().value, 0);
    EXPECT_EQ(Engine::GlobalState::Live().size(), 1u);
}

TEST_F(GlobalStateTest, TheClearGoesInReverseOrderOfCreationInstancesBeforeStatics) {
    // Made in the order 3, 1, 2, so that reverse creation order, which is 2, 1, 3, can't be
    // mistaken for an order by number.
    Counter<3>::Made();
    Counter<1>::Made();
    Counter<2>::Made();
    Tally::count = 4;
    Tally::last = "four";
    EngineSide::count = 2;

    Engine::GlobalState::ClearAll();

    EXPECT_EQ(Trail(), (std::vector<std::string>{"~Counter2", "~Counter1", "~Counter3", "Tally", "EngineSide"}));
    EXPECT_EQ(Tally::count, 0);
    EXPECT_EQ(Tally::last, "none");
    EXPECT_EQ(EngineSide::count, 0);
    // Static state stays joined: the next clear gives the start values back again.
    const std::vector<std::string> names = Engine::GlobalState::Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "Tally"), names.end());
    Tally::count = 7;
    Engine::GlobalState::ClearAll();
    EXPECT_EQ(Tally::count, 0);
}

TEST_F(GlobalStateTest, ARestartOfTheGameKeepsTheEnginesStaticState) {
    Counter<1>::Made();
    Tally::count = 2;
    EngineSide::count = 3;
    Engine::GlobalState::ClearGame();
    EXPECT_EQ(Trail(), (std::vector<std::string>{"~Counter1", "Tally"}));
    EXPECT_TRUE(Engine::GlobalState::Live().empty());
    EXPECT_EQ(Tally::count, 0);
    EXPECT_EQ(EngineSide::count, 3);
    Engine::GlobalState::ClearAll();
    EXPECT_EQ(EngineSide::count, 0);
}

TEST_F(GlobalStateTest, AnInstanceADestructorMakesDuringTheClearGoesToo) {
    Reaching::Instance();
    TestSupport::LogCapture logs;
    Engine::GlobalState::ClearAll();
    EXPECT_TRUE(Engine::GlobalState::Live().empty());
    EXPECT_EQ(Counter<9>::Existing(), nullptr);
    // Reaching writes nothing to the trail itself. The late Counter<9> still goes before the
    // static state is reset.
    EXPECT_EQ(Trail(), (std::vector<std::string>{"~Counter9", "Tally", "EngineSide"}));
    EXPECT_EQ(logs.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(GlobalStateTest, AGlobalInstanceMadeOutsideTheRegistryIsReported) {
    TestSupport::LogCapture logs;
    // A forgotten registration: the singleton kept as a plain static rather than in a Global.
    struct Forgotten : Engine::GlobalInstance<Forgotten> {};
    { Forgotten plain; }
    // One error for the object's whole life: its construction and destruction together log no
    // second one.
    ASSERT_EQ(logs.Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "Global state made outside the registry: "));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "Forgotten"));

    // Drops the report above, so the next count covers just the instances made through a holder.
    logs.Clear();
    Counter<4>::Made();
    Reaching::Instance();
    EXPECT_EQ(logs.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(GlobalStateTest, AnInstanceDestroyedAtTheEndOfItsHolderLeavesTheRegistry) {
    {
        // A holder of its own, apart from the static one in Reaching, so its instance ends with
        // this block and without a clear.
        Engine::Global<Reaching> scoped;
        scoped.Get();
        EXPECT_EQ(Engine::GlobalState::Live().size(), 1u);
    }
    // Its destructor made Counter<9>, which is all that remains.
    ASSERT_EQ(Engine::GlobalState::Live().size(), 1u);
    EXPECT_NE(Engine::GlobalState::Live()[0].find("Counter"), std::string::npos);
    Engine::GlobalState::ClearAll();
    EXPECT_TRUE(Engine::GlobalState::Live().empty());
}

}  // namespace
