// Events and scene events skip handlers whose engine object has died, before or during the
// invocation, outside and inside a frame; live handlers keep the snapshot rule.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/SceneEvent.h"
#include "platform/runtime/Event.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/EventListeners.h"

namespace {

using TestSupport::FrameHook;
using TestSupport::Hearer;
using Journal = std::vector<std::string>;

// One event of either kind, with handlers bound to a member or keyed by their owner.
class Channel {
public:
    virtual ~Channel() = default;
    // With ownerKeyed false the handler is bound to the member function; with true it is a functor
    // that carries the hearer as its key.
    virtual void Add(Hearer* hearer, bool ownerKeyed) = 0;
    virtual void Remove(Hearer* hearer) = 0;
    virtual void Fire(int value) = 0;

protected:
    static Engine::Delegate<void(int)> HandlerOf(Hearer* hearer, bool ownerKeyed) {
        if (!ownerKeyed) return Engine::Delegate<void(int)>::Bind<&Hearer::Hear>(hearer);
        // The lambda holds a bare pointer to the hearer, so running it after the hearer's death
        // would touch a destroyed object. The owner passed as the first argument is what lets the
        // delegate notice the death and stay silent.
        return Engine::Delegate<void(int)>(hearer, "Hear", [hearer](int value) { hearer->Hear(value); });
    }
};

class EventChannel : public Channel {
public:
    void Add(Hearer* hearer, bool ownerKeyed) override { event.Add(HandlerOf(hearer, ownerKeyed)); }
    // Names the handler by its member function, so it is used with hearers added with ownerKeyed
    // false.
    void Remove(Hearer* hearer) override { event.Remove<&Hearer::Hear>(hearer); }
    void Fire(int value) override { event.Invoke(value); }
    Engine::Event<int> event;
};

class SceneEventChannel : public Channel {
public:
    void Add(Hearer* hearer, bool ownerKeyed) override { event.AddListener(HandlerOf(hearer, ownerKeyed)); }
    void Remove(Hearer* hearer) override { event.RemoveListener<&Hearer::Hear>(hearer); }
    void Fire(int value) override { event.Invoke(value); }
    Engine::SceneEvent<int> event;
};

std::unique_ptr<Channel> MakeChannel(const std::string& kind) {
    if (kind == "Event") return std::make_unique<EventChannel>();
    // Any kind other than "Event" gives a scene event, so a misspelt name would quietly test the
    // wrong type.
    return std::make_unique<SceneEventChannel>();
}

class DeadListenerTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MakeScene();
        hook = MakeObjectWith<FrameHook>("Hook");
    }

    Hearer* MakeHearer(const std::string& label) {
        auto* hearer = MakeObjectWith<Hearer>(label);
        hearer->label = label;
        // All hearers write into the fixture's one journal, so its order is the order in which
        // they were called.
        hearer->journal = &journal;
        return hearer;
    }

    // Raises the event outside any engine callback, or from a behaviour's Update.
    void Fire(Channel& channel, int value, bool insideFrame) {
        if (!insideFrame) {
            channel.Fire(value);
            return;
        }
        // The channel is captured by reference, which holds because Step runs the hook's Update
        // before this method returns. The event is then raised from inside the frame loop.
        hook->action = [&channel, value] { channel.Fire(value); };
        Step();
    }

    // Hands over the lines and leaves the journal empty, so each expectation covers only what was
    // heard since the last one.
    Journal Take() { return std::exchange(journal, {}); }

    FrameHook* hook = nullptr;
    Journal journal;
};

TEST_F(DeadListenerTest, AListenerDestroyedByAnEarlierOneIsNotCalled) {
    for (const char* kind : {"Event", "SceneEvent"}) {
        for (bool insideFrame : {false, true}) {
            for (bool ownerKeyed : {false, true}) {
                SCOPED_TRACE(std::string(kind) + (insideFrame ? ", inside a frame" : ", outside a frame") +
                             (ownerKeyed ? ", owner-keyed functor" : ", member"));
                auto channel = MakeChannel(kind);
                Hearer* a = MakeHearer("A");
                Hearer* b = MakeHearer("B");
                Hearer* c = MakeHearer("C");
                // B is registered between A and C, so it dies after the call has begun and before
                // its own turn. C must still be reached past the gap.
                a->victim = b->sceneObject();
                for (Hearer* h : {a, b, c}) channel->Add(h, ownerKeyed);

                Fire(*channel, 1, insideFrame);
                EXPECT_EQ(Take(), (Journal{"A:1", "C:1"}));
                // Raised outside a frame in every combination, to check that the dead entry also
                // stays silent in a later call.
                Fire(*channel, 2, false);
                EXPECT_EQ(Take(), (Journal{"A:2", "C:2"})) << "the dead registration stays silent";
            }
        }
    }
}

TEST_F(DeadListenerTest, ADeadListenerIsSkippedWhileLiveOnesKeepTheSnapshotRule) {
    for (const char* kind : {"Event", "SceneEvent"}) {
        for (bool insideFrame : {false, true}) {
            SCOPED_TRACE(std::string(kind) + (insideFrame ? ", inside a frame" : ", outside a frame"));
            auto channel = MakeChannel(kind);
            Hearer* a = MakeHearer("A");
            Hearer* b = MakeHearer("B");
            Hearer* c = MakeHearer("C");
            Hearer* d = MakeHearer("D");
            for (Hearer* h : {a, b, c}) channel->Add(h, false);
            // Destroyed without being removed, as a component that forgets to unsubscribe is.
            Engine::Object::DestroyImmediate(b->sceneObject());
            Channel* raw = channel.get();
            // Changes the list while it is being called. The first call works on the list as it
            // stood at its start, A, B and C, so C is still heard and D is not. The second call
            // starts from the changed list and reaches A and D.
            a->also = [raw, c, d] {
                raw->Remove(c);
                raw->Add(d, false);
            };

            Fire(*channel, 1, insideFrame);
            EXPECT_EQ(Take(), (Journal{"A:1", "C:1"})) << "C, removed but alive, is still called this time";
            Fire(*channel, 2, insideFrame);
            EXPECT_EQ(Take(), (Journal{"A:2", "D:2"}));
        }
    }
}

TEST_F(DeadListenerTest, ADelegateOfADestroyedObjectReadsDeadAndIsStillRemovable) {
    Hearer* a = MakeHearer("A");
    const auto handler = Engine::Delegate<void(int)>::Bind<&Hearer::Hear>(a);
    const Engine::Delegate<void(int)> keyed(a, "Hear", [a](int value) { a->Hear(value); });
    Engine::Event<int> event;
    event.Add(handler);
    event.Add(keyed);
    // Adding the handler stored it in the event, yet the local one can still be asked about its
    // target.
    EXPECT_TRUE(handler.TargetAlive());

    Engine::Object::DestroyImmediate(a->sceneObject());
    EXPECT_FALSE(handler.TargetAlive());
    EXPECT_FALSE(keyed.TargetAlive());
    // Calling a dead delegate directly throws, whereas an event passes over it; the journal stays
    // empty because the hearer is never entered.
    EXPECT_THROW(handler(1), std::logic_error);
    EXPECT_THROW(keyed(1), std::logic_error);
    EXPECT_TRUE(journal.empty());

    // The handlers keep their identity after the death, so they can still be taken out.
    EXPECT_TRUE(event.Remove(handler));
    // The bound and the keyed handler are separate entries for one hearer, so each needs its own
    // removal before the event is empty.
    EXPECT_TRUE(event.Remove(keyed));
    EXPECT_TRUE(event.Empty());
}

TEST_F(DeadListenerTest, HandlersOfOtherTargetsAreCalledAsBefore) {
    // Plain objects and free functions have no engine liveness: they are always called.
    struct Plain {
        Journal* journal;
        void Hear(int value) { journal->push_back("plain:" + std::to_string(value)); }
    } plain{&journal};
    Engine::Event<int> event;
    event.Add<&Plain::Hear>(&plain);
    // The key here is a plain number, which is no object that could die, so the lambda counts as
    // callable for as long as it is registered.
    event.Add(7, "lambda", [this](int value) { journal.push_back("lambda:" + std::to_string(value)); });
    event.Invoke(3);
    // Handlers run in the order they were added, the bound member first.
    EXPECT_EQ(Take(), (Journal{"plain:3", "lambda:3"}));
}

}  // namespace
