// Scene-wired events: handlers bound by target and method name, code listeners, their order,
// failures reported once, and bindings carried through Instantiate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ReflectAtLoad.h"

namespace SceneEventTests {

// Shared journal of the handlers and listeners that ran, in call order. The function-local static
// is built on first use, so it does not depend on the order of static initialization. It outlives
// each test, which is why SetUp empties it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Target component for the bindings. Its handlers write the label and the received arguments to
// the journal, so one list of strings proves which instance ran, with what, and in which order.
class Receiver : public Engine::Behaviour {
public:
    std::string label = "r";
    int pings = 0;
    float speed = 1.0f;

    // Counts as well as records, so a test can check that one given instance was not reached
    // without reading the journal.
    void Ping() {
        ++pings;
        Calls().push_back(label + ".Ping");
    }
    void Take(int value) { Calls().push_back(label + ".Take(" + std::to_string(value) + ")"); }
    void Named(const std::string& text) { Calls().push_back(label + ".Named(" + text + ")"); }
    void Show() { Calls().push_back(label + ".Show()"); }
    // Records itself as "Show" because it is registered under that name below. The argument in the
    // text tells the two overloads apart: "r.Show()" against "r.Show(7)".
    void ShowWith(int value) { Calls().push_back(label + ".Show(" + std::to_string(value) + ")"); }
    // A null receiver is written as "none". std::to_string prints a float with six decimals, so a
    // scale of 1.5f appears as "1.500000" in the expected strings.
    void Three(Receiver* who, float scale, int layer) {
        Calls().push_back(label + ".Three(" + (who ? who->label : "none") + ", " + std::to_string(scale) + ", " +
                          std::to_string(layer) + ")");
    }
    void Pair(const std::string& a, int b) { Calls().push_back(label + ".Pair(" + a + ", " + std::to_string(b) + ")"); }
    float TimeScale() const { return speed; }
    // Stores the value and records it, so a bound argument of 0.5f leaves "r.TimeScale=0.500000"
    // in the journal and 0.5 in speed.
    void SetTimeScale(float value) {
        speed = value;
        Calls().push_back(label + ".TimeScale=" + std::to_string(value));
    }
    void Fail() { throw std::runtime_error("handler failed"); }
};

class LoudReceiver : public Receiver {
public:
    void Shout() { Calls().push_back(label + ".Shout"); }
};

// A component type with no reflection registration.
class Silent : public Engine::Behaviour {};

// Component that owns events as fields, which lets the Instantiate test check what becomes of the
// bindings when the component is cloned. One event carries no argument and one carries an int.
class Holder : public Engine::Behaviour {
public:
    Engine::SceneEvent<> onClick;
    Engine::SceneEvent<int> onValue;
};

}  // namespace SceneEventTests

using namespace SceneEventTests;

// The names registered here are the ones Bind looks up at run time. The label field is registered
// too, which gives the failure test a name that reflection knows but that cannot serve as a
// handler.
TEST_REFLECT(SceneEventTests::Receiver) {
    ENGINE_METHOD(Ping);
    ENGINE_METHOD(Take);
    ENGINE_METHOD(Named);
    ENGINE_METHOD(Show);
    // Puts a second overload behind the name "Show". An event with an int reaches this one and an
    // event without arguments reaches the empty one, so the choice depends on the arguments and
    // not on the name alone.
    reflect.Method("Show", &Receiver::ShowWith);
    // Three and Pair take several parameters and are registered through the SceneMethod adapter,
    // which wants matching argument types: Pair accepts (std::string, int) but is refused for
    // (std::string, long).
    Engine::SceneMethod<&Receiver::Three>(reflect, "Three");
    Engine::SceneMethod<&Receiver::Pair>(reflect, "Pair");
    ENGINE_PROPERTY(TimeScale, SetTimeScale);
    ENGINE_METHOD(Fail);
    ENGINE_FIELD(label);
}

TEST_REFLECT(SceneEventTests::LoudReceiver) {
    // Links the base class, so "Ping" is found on a LoudReceiver although only Shout is registered
    // for the type itself.
    reflect.Base<Receiver>();
    ENGINE_METHOD(Shout);
}

namespace SceneEventTests {
namespace {

using Engine::LogLevel;
using Engine::SceneEvent;

class SceneEventTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Calls().clear();
    }
    // Uses one text for both the object name and the label. Error messages quote the object name,
    // as in "on r", while journal entries quote the label, so the two agree in the expectations.
    Receiver* MakeReceiver(const std::string& label) {
        auto* receiver = MakeObjectWith<Receiver>(label);
        receiver->label = label;
        return receiver;
    }
    // Hands out the journal and leaves it empty for the next step of the test. A moved-from vector
    // has an unspecified content, so the explicit clear is what guarantees the empty state.
    std::vector<std::string> TakeCalls() {
        auto calls = std::move(Calls());
        Calls().clear();
        return calls;
    }
};

// Listeners and bindings are added alternately on purpose. "code.first" is added before any
// binding and still runs third, after b.Ping and a.Ping, so the kind of handler decides first and
// the order of adding second.
TEST_F(SceneEventTest, BoundHandlersRunFirstThenCodeListenersEachInTheOrderAdded) {
    Receiver* a = MakeReceiver("a");
    Receiver* b = MakeReceiver("b");
    SceneEvent<> event;
    event.AddListener(1, "first", [] { Calls().push_back("code.first"); });
    event.Bind(b, "Ping");
    // This listener is named by a member pointer at compile time, whereas Bind finds its method by
    // a string at run time. It counts as a code listener and so runs after the bindings.
    event.AddListener<&Receiver::Show>(a);
    event.Bind(a, "Ping");
    event.Invoke();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"b.Ping", "a.Ping", "code.first", "a.Show()"}));
    EXPECT_EQ(event.BoundCount(), 2u);
    EXPECT_EQ(event.ListenerCount(), 2u);
}

TEST_F(SceneEventTest, ABindingCallsTheMemberThatFitsTheEventOrItsBoundArgument) {
    Receiver* r = MakeReceiver("r");
    SceneEvent<int> event;
    event.Bind(r, "Take");                              // the event's argument
    event.Bind(r, "Ping");                              // no parameter: the argument is dropped
    event.Bind(r, "Show");                              // of two overloads, the one taking an int
    event.Bind(r, "TimeScale", Engine::Any(0.5f));      // a property, with a bound argument
    event.Bind(r, "Named", Engine::Any("fixed"));       // a bound argument instead of the event's
    event.Bind(r, "Show", Engine::Any(std::string("x")));  // no overload takes a text
    // Six bindings give five journal entries. The last one has a text for "Show", whose overloads
    // take nothing or an int, so it is reported as an error and the five before it are unaffected.
    event.Invoke(7);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"r.Take(7)", "r.Ping", "r.Show(7)", "r.TimeScale=0.500000",
                                                     "r.Named(fixed)"}));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error,
                                "SceneEvent: SceneEventTests.Receiver.Show on r (SceneEventTests.Receiver) cannot be "
                                "called with (std.string)"));

    // The name "Show" again, now from an event without arguments, so the overload without
    // parameters is picked.
    SceneEvent<> plain;
    plain.Bind(r, "Show");
    plain.Invoke();
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"r.Show()"});

    // Without a bound argument the property setter receives the event's own value, here 2.0f.
    SceneEvent<float> speed;
    speed.Bind(r, "TimeScale");
    speed.Invoke(2.0f);
    EXPECT_EQ(r->speed, 2.0f);
}

TEST_F(SceneEventTest, MethodsOfSeveralParametersAreReachedThroughSceneMethod) {
    Receiver* r = MakeReceiver("r");
    Receiver* other = MakeReceiver("other");
    SceneEvent<Receiver*, float, int> three;
    three.Bind(r, "Three");
    three.Invoke(other, 1.5f, 2);
    SceneEvent<const std::string&, int> pair;
    pair.Bind(r, "Pair");
    pair.Invoke("left", 4);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"r.Three(other, 1.500000, 2)", "r.Pair(left, 4)"}));

    // Argument types that differ from the adapter's are not passed to it.
    SceneEvent<std::string, long> wrong;
    wrong.Bind(r, "Pair");
    wrong.Invoke("x", 1L);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Receiver.Pair on r (SceneEventTests.Receiver) cannot be called with (std.string, long)"));
}

TEST_F(SceneEventTest, MembersOfBaseClassesAreFound) {
    auto* loud = MakeObjectWith<LoudReceiver>("loud");
    loud->label = "loud";
    SceneEvent<> event;
    event.Bind(loud, "Shout");
    event.Bind(loud, "Ping");
    event.Invoke();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"loud.Shout", "loud.Ping"}));
}

TEST_F(SceneEventTest, ABindingThatCannotBeCalledIsReportedOnceAndTheOthersStillRun) {
    // One way for a binding to fail. The error text is compared twice: with the failure given by
    // Handlers() and with the message logged by Invoke. If noTarget is set, silentTarget is not
    // looked at.
    struct Case {
        const char* what;
        const char* method;
        bool silentTarget;
        bool noTarget;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"unknown method", "Pong", false, false, "SceneEvent: r (SceneEventTests.Receiver) has no method \"Pong\""},
        {"a field is no handler", "label", false, false, "SceneEvent: r (SceneEventTests.Receiver) has no method \"label\""},
        {"parameter of another type", "Named", false, false,
         "SceneEvent: SceneEventTests.Receiver.Named on r (SceneEventTests.Receiver) cannot be called with (int)"},
        {"target of an unregistered type", "Ping", true, false,
         "SceneEvent: cannot call \"Ping\" on silent (SceneEventTests.Silent): its type SceneEventTests.Silent has no "
         "reflected members"},
        {"no target", "Ping", false, true, "SceneEvent: the handler \"Ping\" is bound without a target"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Logs().Clear();
        Calls().clear();
        Receiver* r = MakeReceiver("r");
        Receiver* ok = MakeReceiver("ok");
        // Each case gets a new event, so an error reported in one case cannot hide the report of
        // the next. The int argument is what makes "Named", which takes a string, unsuitable.
        SceneEvent<int> event;
        if (c.noTarget) {
            event.Bind(nullptr, c.method);
        } else if (c.silentTarget) {
            event.Bind(MakeObjectWith<Silent>("silent"), c.method);
        } else {
            event.Bind(r, c.method);
        }
        event.Bind(ok, "Take");
        // The read-only view tells what a call would report, before any call and without logging.
        const std::vector<Engine::SceneHandler> handlers = event.Handlers();
        ASSERT_EQ(handlers.size(), 2u);
        EXPECT_EQ(handlers[0].method, c.method);
        EXPECT_EQ(handlers[0].failure, c.error);
        EXPECT_EQ(handlers[1].target.Get(), ok);
        EXPECT_EQ(handlers[1].failure, "");
        EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
        // Invoked twice to show that the report is not repeated: ok.Take runs both times, while
        // the log holds one error in the end.
        event.Invoke(1);
        event.Invoke(2);
        EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"ok.Take(1)", "ok.Take(2)"}));
        const auto errors = Logs().Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
        EXPECT_EQ(errors[0], c.error);
    }
}

TEST_F(SceneEventTest, ADestroyedTargetIsSkippedSilently) {
    Receiver* gone = MakeReceiver("gone");
    Receiver* kept = MakeReceiver("kept");
    SceneEvent<> event;
    event.Bind(gone, "Ping");
    event.Bind(kept, "Ping");
    // Destroys the whole object at once and the receiver with it, so the pointer gone must not be
    // followed after this line.
    Engine::Object::DestroyImmediate(gone->sceneObject());
    // The binding to the destroyed target stays in the list and has an empty failure text. This
    // differs from a binding made with a null target, which is reported as an error.
    ASSERT_EQ(event.Handlers().size(), 2u);
    EXPECT_EQ(event.Handlers()[0].failure, "");
    event.Invoke();
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"kept.Ping"});
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

TEST_F(SceneEventTest, CodeListenersAreAddedRemovedAndClearedByIdentity) {
    Receiver* r = MakeReceiver("r");
    SceneEvent<> event;
    event.Invoke();  // nothing bound or listening: nothing happens
    EXPECT_TRUE(TakeCalls().empty());

    event.Bind(r, "Show");
    event.AddListener<&Receiver::Ping>(r);
    event.AddListener<&Receiver::Ping>(r);
    // A lambda cannot be compared, so the target and the name together identify this listener.
    // RemoveListener(r, "lambda") finds it by that pair, while (r, "other") matches nothing and
    // returns false.
    event.AddListener(r, "lambda", [] { Calls().push_back("lambda"); });
    event.Invoke();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"r.Show()", "r.Ping", "r.Ping", "lambda"}));

    // Every occurrence of an equal handler goes; an unknown one changes nothing.
    EXPECT_TRUE(event.RemoveListener<&Receiver::Ping>(r));
    EXPECT_FALSE(event.RemoveListener<&Receiver::Ping>(r));
    EXPECT_FALSE(event.RemoveListener(r, "other"));
    event.Invoke();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"r.Show()", "lambda"}));

    EXPECT_TRUE(event.RemoveListener(r, "lambda"));
    event.AddListener<&Receiver::Ping>(r);
    // Clears code listeners only. The binding to "Show" still runs afterwards and BoundCount stays
    // at 1.
    event.RemoveAllListeners();
    event.Invoke();
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"r.Show()"});
    EXPECT_EQ(event.BoundCount(), 1u);
}

TEST_F(SceneEventTest, AnInvocationRunsOverTheHandlersItStartedWith) {
    Receiver* r = MakeReceiver("r");
    SceneEvent<> event;
    // Changes the event while it is being invoked: one binding and one listener are added and a
    // later listener is removed. The event is captured by reference, so it has to outlive the
    // call.
    event.AddListener(1, "adder", [&event, r] {
        Calls().push_back("adder");
        event.Bind(r, "Ping");
        event.AddListener(2, "late", [] { Calls().push_back("late"); });
        event.RemoveListener(3, "removed");
    });
    event.AddListener(3, "removed", [] { Calls().push_back("removed"); });
    event.Invoke();
    // None of the changes touch the running invocation. "removed" still runs although it has just
    // been taken off the list, and neither r.Ping nor "late" appears until the next Invoke.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"adder", "removed"}));
    // Taken out before the second run, since it would otherwise add a further binding and a
    // further "late" listener each time.
    event.RemoveListener(1, "adder");
    event.Invoke();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"r.Ping", "late"}));
}

TEST_F(SceneEventTest, AnExceptionFromAHandlerReachesTheCallerAndStopsTheRest) {
    Receiver* r = MakeReceiver("r");
    SceneEvent<> event;
    // Bound before Ping, so the untouched ping count shows that the exception ended the
    // invocation. A handler that throws is thus treated differently from a binding that cannot be
    // called, which is logged and passed over.
    event.Bind(r, "Fail");
    event.Bind(r, "Ping");
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    EXPECT_EQ(r->pings, 0);
}

TEST_F(SceneEventTest, InstantiatePointsBindingsIntoTheCloneAndLeavesCodeListenersBehind) {
    Receiver* outside = MakeReceiver("outside");
    Engine::SceneObject* templ = MakeTemplate("Button");
    auto* holder = templ->AddComponent<Holder>();
    // The target is a child of the template and is therefore cloned with it. The receiver named
    // outside is not part of that tree, so a binding to it must keep pointing to the same object
    // in the clone.
    auto* inner = MakeObject("Target", templ)->AddComponent<Receiver>();
    inner->label = "inner";
    holder->onClick.Bind(inner, "Ping");
    holder->onClick.Bind(outside, "Ping");
    holder->onValue.Bind(inner, "Take");
    holder->onClick.AddListener(1, "code", [] { Calls().push_back("code"); });

    // Instantiate is given the component and returns the matching component of the clone, from
    // which the cloned child is then reached by name.
    Holder* clone = Engine::Object::Instantiate(*holder);
    ASSERT_NE(clone, nullptr);
    auto* cloneInner = clone->transform()->Find("Target")->GetComponent<Receiver>();
    ASSERT_NE(cloneInner, nullptr);
    ASSERT_NE(cloneInner, inner);
    // Relabelled after cloning so that the journal can tell the clone's receiver from the
    // template's. A binding that still pointed to the template would record "inner.Ping" and raise
    // inner->pings.
    cloneInner->label = "clone";

    clone->onClick.Invoke();
    clone->onValue.Invoke(3);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"clone.Ping", "outside.Ping", "clone.Take(3)"}));
    EXPECT_EQ(inner->pings, 0);
    EXPECT_EQ(clone->onClick.ListenerCount(), 0u);

    // The template keeps its own wiring.
    holder->onClick.Invoke();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"inner.Ping", "outside.Ping", "code"}));
}

}  // namespace
}  // namespace SceneEventTests
