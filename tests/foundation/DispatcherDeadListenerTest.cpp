// The event bus and the text-keyed dispatcher skip listeners whose engine object has died, before
// or during a dispatch, outside and inside a frame; live listeners keep the snapshot rule.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/events/EventDispatcher.h"
#include "foundation/events/TolvaneEventDispatcher.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/EventListeners.h"

namespace {

using Engine::Any;
using TestSupport::FrameHook;
using TestSupport::Hearer;
using Vesk::EventType;
using Journal = std::vector<std::string>;

// Every TextBus registers under this one key on a shared dispatcher, so whatever one case leaves
// registered is still there for the next unless the destructor takes it off.
constexpr const char* kTextKey = "dead-listener-test";

// A Hearer with the handler shapes of both dispatchers.
class BusHearer : public Hearer {
public:
    // Both handlers read the payload as an int, so a dispatch to a BusHearer has to wrap an int.
    // The journals then hold label and value, as in "A:1".
    void OnBus(EventType, const Any& data) { Hear(data.Get<int>()); }
    void OnText(const std::string&, const Any& data) { Hear(data.Get<int>()); }
};

// Lets one test body run against both event systems. Remove and Add take the hearer itself, and
// the implementations build the matching handler from it.
class Dispatcher {
public:
    virtual ~Dispatcher() = default;
    virtual void Add(BusHearer* hearer, int priority) = 0;
    virtual void Remove(BusHearer* hearer) = 0;
    virtual void Dispatch(int value) = 0;
};

class Bus : public Dispatcher {
public:
    using Handler = Vesk::EventDispatcher::Handler;
    // The bus is a shared instance, so it is emptied on both sides of a test. The member below is
    // initialised before this body runs, which makes the reference usable here.
    Bus() { bus.RemoveAllListeners(); }
    ~Bus() override { bus.RemoveAllListeners(); }
    void Add(BusHearer* hearer, int priority) override {
        bus.AddListener(EventType::GoldChanged, Handler::Bind<&BusHearer::OnBus>(hearer), priority);
    }
    void Remove(BusHearer* hearer) override {
        // No handler object is kept from Add. One built from the same hearer and member compares
        // equal to the registered one, and that is how the registration is found.
        bus.RemoveListener(EventType::GoldChanged, Handler::Bind<&BusHearer::OnBus>(hearer));
    }
    void Dispatch(int value) override { bus.Dispatch(EventType::GoldChanged, Any(value)); }
    Vesk::EventDispatcher& bus = Vesk::EventDispatcher::Instance();
};

class TextBus : public Dispatcher {
public:
    using Action = Tolvane::EventDispatcher::Action;
    ~TextBus() override {
        // Some owners may have been destroyed by the test already, so only their addresses are
        // kept and handed over. Clearing per owner and key leaves other users of the shared
        // dispatcher alone.
        for (const void* owner : added) bus.RemoveAllListeners(owner, std::string(kTextKey));
    }
    // The priority is dropped because this dispatcher calls listeners in the order added. Tests
    // that want one expected journal for both kinds must therefore add with rising priorities.
    void Add(BusHearer* hearer, int) override {
        added.push_back(hearer);
        bus.AddListener(kTextKey, Action::Bind<&BusHearer::OnText>(hearer));
    }
    void Remove(BusHearer* hearer) override { bus.RemoveListener(kTextKey, Action::Bind<&BusHearer::OnText>(hearer)); }
    void Dispatch(int value) override { bus.Dispatch(kTextKey, Any(value)); }
    Tolvane::EventDispatcher& bus = Tolvane::EventDispatcher::Instance();
    std::vector<const void*> added;
};

std::unique_ptr<Dispatcher> MakeDispatcher(const std::string& kind) {
    // Only this exact text selects the priority bus. Any other string, a misspelt one included,
    // gives the text-keyed one.
    if (kind == "EventDispatcher") return std::make_unique<Bus>();
    return std::make_unique<TextBus>();
}

class DispatcherDeadListenerTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MakeScene();
        hook = MakeObjectWith<FrameHook>("Hook");
    }

    // The label and journal are filled in before the hearer is registered anywhere. All hearers
    // share the fixture's journal, so it shows the call order across them.
    BusHearer* MakeHearer(const std::string& label) {
        auto* hearer = MakeObjectWith<BusHearer>(label);
        hearer->label = label;
        hearer->journal = &journal;
        return hearer;
    }

    // Inside a frame the dispatch is run by the hook's action during Step(). The tests read the
    // journal right after this returns, so they rely on Step() having run the action by then.
    void Dispatch(Dispatcher& dispatcher, int value, bool insideFrame) {
        if (!insideFrame) {
            dispatcher.Dispatch(value);
            return;
        }
        hook->action = [&dispatcher, value] { dispatcher.Dispatch(value); };
        Step();
    }

    // Reading also empties the journal, so an expectation covers just the dispatches since the
    // last Take().
    Journal Take() { return std::exchange(journal, {}); }

    FrameHook* hook = nullptr;
    Journal journal;
};

TEST_F(DispatcherDeadListenerTest, AListenerDestroyedByAnEarlierOneIsNotCalled) {
    for (const char* kind : {"EventDispatcher", "Tolvane.EventDispatcher"}) {
        for (bool insideFrame : {false, true}) {
            SCOPED_TRACE(std::string(kind) + (insideFrame ? ", inside a frame" : ", outside a frame"));
            auto dispatcher = MakeDispatcher(kind);
            BusHearer* a = MakeHearer("A");
            BusHearer* b = MakeHearer("B");
            BusHearer* c = MakeHearer("C");
            // B is alive when the dispatch starts and dies while A is being called, so it has to
            // be checked for life just before its own turn and not only at the start.
            a->victim = b->sceneObject();
            // Rising priorities keep the bus's call order equal to the order added.
            dispatcher->Add(a, 1);
            dispatcher->Add(b, 2);
            dispatcher->Add(c, 3);

            Dispatch(*dispatcher, 1, insideFrame);
            EXPECT_EQ(Take(), (Journal{"A:1", "C:1"}));
            // B's registration was not removed by the test, so a second dispatch shows that it is
            // still skipped once it is long dead.
            Dispatch(*dispatcher, 2, false);
            EXPECT_EQ(Take(), (Journal{"A:2", "C:2"}));
        }
    }
}

TEST_F(DispatcherDeadListenerTest, ADeadListenerIsSkippedWhileLiveOnesKeepTheSnapshotRule) {
    for (const char* kind : {"EventDispatcher", "Tolvane.EventDispatcher"}) {
        for (bool insideFrame : {false, true}) {
            SCOPED_TRACE(std::string(kind) + (insideFrame ? ", inside a frame" : ", outside a frame"));
            auto dispatcher = MakeDispatcher(kind);
            BusHearer* a = MakeHearer("A");
            BusHearer* b = MakeHearer("B");
            BusHearer* c = MakeHearer("C");
            BusHearer* d = MakeHearer("D");
            dispatcher->Add(a, 1);
            dispatcher->Add(b, 2);
            dispatcher->Add(c, 3);
            // Here B is dead before the dispatch begins, unlike the case where an earlier listener
            // destroys it on the way.
            Engine::Object::DestroyImmediate(b->sceneObject());
            Dispatcher* raw = dispatcher.get();
            // Runs while A is being called. For value 1 the set of listeners is already fixed, so
            // C is still heard and D is not; for value 2 C is gone and D answers.
            a->also = [raw, c, d] {
                raw->Remove(c);
                raw->Add(d, 4);
            };

            Dispatch(*dispatcher, 1, insideFrame);
            EXPECT_EQ(Take(), (Journal{"A:1", "C:1"})) << "C, removed but alive, is still called this time";
            Dispatch(*dispatcher, 2, insideFrame);
            EXPECT_EQ(Take(), (Journal{"A:2", "D:2"}));
        }
    }
}

TEST_F(DispatcherDeadListenerTest, ANewListenerIsNotRefusedAsTheDuplicateOfADeadOne) {
    // The dead registration is never removed; a listener made afterwards (which may reuse the
    // memory) is a handler of its own and gets registered and called.
    Bus bus;
    BusHearer* first = MakeHearer("first");
    bus.Add(first, 0);
    Engine::Object::DestroyImmediate(first->sceneObject());
    BusHearer* second = MakeHearer("second");
    bus.Add(second, 0);
    // A refused duplicate is reported with this text. If the second hearer got the first one's
    // address and only addresses were compared, the warning would appear and "second:5" would be
    // missing below.
    EXPECT_FALSE(Logs().Contains(Engine::LogLevel::Warning, "already added"));
    bus.Dispatch(5);
    EXPECT_EQ(Take(), (Journal{"second:5"}));
}

}  // namespace
