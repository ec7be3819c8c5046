// Scene bindings of graph nodes: the binder and listener components and the plain setter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/parameters/Names.h"
#include "economy/parameters/Parameter.h"
#include "economy/parameters/ParameterBinder.h"
#include "economy/parameters/ParameterListener.h"
#include "economy/parameters/ParameterSetter.h"
#include "economy/parameters/Parameters.h"
#include "economy/secured/SecuredDouble.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/runtime/Reflection.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ReflectAtLoad.h"

namespace BindingTest {

// A widget with a number, a label and a setter method, reachable by name.
class Gauge : public Engine::Behaviour {
public:
    // Starts at -1 so that a test can tell an untouched gauge from a written one.
    double level = -1.0;
    std::string label;
    std::vector<double> received;
    // Keeps every pushed value in order, which lets a test count the pushes; a field would show
    // just the last one.
    void Receive(double value) { received.push_back(value); }
    // The setter writes the node's secured value as it stands.
    Vesk::SecuredDouble amount = Vesk::SecuredDouble(-1.0);
    std::vector<double> amounts;
    void ReceiveAmount(Vesk::SecuredDouble value) { amounts.push_back(value.Value()); }
};

}  // namespace BindingTest

// Binders and setters find these members by their text, so the names used in the tests must match
// this list. The two vectors are left out because the tests read them directly.
TEST_REFLECT(BindingTest::Gauge) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(level);
    ENGINE_FIELD(label);
    ENGINE_METHOD(Receive);
    ENGINE_FIELD(amount);
    ENGINE_METHOD(ReceiveAmount);
}

namespace BindingTest {
namespace {

using Engine::LogLevel;
using Vesk::IParameter;
using Vesk::ParameterPtr;
using Vesk::ParameterSelector;

// Two worlds' graphs with one switchable "current" graph, as the universe provides it.
class ParameterBindingTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The resolver reads the pointer anew on each call, so assigning another graph to it
        // switches worlds without registering again.
        ParameterSelector::SetCurrentParametersResolver([this] { return current; });
    }
    void TearDown() override {
        // The resolver holds a pointer to this fixture and is stored statically, so it has to be
        // cleared before the fixture is destroyed. Left in place, it would point to a dead object.
        ParameterSelector::SetCurrentParametersResolver(nullptr);
        EngineFixture::TearDown();
    }

    // Both worlds have their own node under this one name, which is what makes a switch between
    // them observable.
    static ParameterPtr Node(const Vesk::Parameters& graph) { return graph[Vesk::Names::VideoCostReducer]; }

    // A binder on an inactive object, so that its wiring is in place before Awake/OnEnable run.
    Vesk::ParameterBinder* MakeBinder(Gauge*& gauge, const std::string& member, DataConverter::Type type,
                                      const std::string& format = "{0}") {
        Engine::SceneObject* object = MakeObject("Binder");
        object->SetActive(false);
        // The gauge is handed back through the reference parameter, as the return value is the
        // binder.
        gauge = object->AddComponent<Gauge>();
        auto* binder = object->AddComponent<Vesk::ParameterBinder>();
        binder->parameter.name = std::string(Vesk::Names::VideoCostReducer);
        binder->target = DataBinder::Member(Engine::Ref<Engine::Object>(gauge), member);
        binder->converter.type = type;
        binder->converter.format = format;
        return binder;
    }

    Vesk::Parameters manWorld;
    Vesk::Parameters womanWorld;
    // Points to a member of this fixture and owns nothing. It starts at the man's world for each
    // test.
    const Vesk::BaseParameters* current = &manWorld;
};

TEST_F(ParameterBindingTest, BinderPushesOnEnableAndOnEveryChangeThroughItsConverter) {
    Gauge* gauge = nullptr;
    auto* binder = MakeBinder(gauge, "label", DataConverter::Type::String, "x{0:0.#}");
    // Set while the binder is still inactive, so the first label can come only from the push on
    // enabling. 0.25 lies exactly between 0.2 and 0.3 and is expected as 0.3, where rounding half
    // to even would give 0.2. The optional digit in the format later turns 3.0 into "x3".
    Node(manWorld)->SetValue(0.25);
    binder->sceneObject()->SetActive(true);
    EXPECT_EQ(gauge->label, "x0.3");

    Node(manWorld)->SetValue(3.0);
    EXPECT_EQ(gauge->label, "x3");

    Gauge* numeric = nullptr;
    auto* second = MakeBinder(numeric, "Receive", DataConverter::Type::Double);
    second->sceneObject()->SetActive(true);
    Node(manWorld)->SetValue(4.5);
    // 3.0 is the push on enabling, as the node already held it, and 4.5 is the push for the
    // change.
    EXPECT_EQ(numeric->received, (std::vector<double>{3.0, 4.5}));
}

// The handler stays on the node that was current when the binder was enabled, while the value to
// push is looked up in the graph that is current at that moment. That is how a write of 5 to the
// old node puts 7 into the gauge.
TEST_F(ParameterBindingTest, BinderDisabledAfterAWorldSwitchLeavesItsOldHandlerButIgnoresIt) {
    Gauge* gauge = nullptr;
    auto* binder = MakeBinder(gauge, "level", DataConverter::Type::Double);
    binder->sceneObject()->SetActive(true);
    Node(manWorld)->SetValue(2.0);
    ASSERT_EQ(gauge->level, 2.0);

    // Still enabled after the switch: a change of the old node pushes the new world's value.
    current = &womanWorld;
    Node(womanWorld)->SetValue(7.0);
    EXPECT_EQ(gauge->level, 2.0);  // not subscribed to the new world's node
    Node(manWorld)->SetValue(5.0);
    EXPECT_EQ(gauge->level, 7.0);

    // Disabling unsubscribes from the new world's node only; the old handler is ignored.
    binder->SetEnabled(false);
    // Put back to -1 so that a push from either node, which would bring a different number, can be
    // seen.
    gauge->level = -1.0;
    Node(manWorld)->SetValue(6.0);
    Node(womanWorld)->SetValue(8.0);
    EXPECT_EQ(gauge->level, -1.0);
}

TEST_F(ParameterBindingTest, BinderSwitchesNodeAndStopsListeningToTheFormerOne) {
    Gauge* gauge = nullptr;
    auto* binder = MakeBinder(gauge, "level", DataConverter::Type::Double);
    binder->sceneObject()->SetActive(true);
    manWorld[Vesk::Names::VideoCareerMultiplier]->SetValue(9.0);

    // Switching the node of an enabled binder pushes at once: the 9 was written before the switch
    // and no change follows it.
    binder->UpdateParameter(std::string(Vesk::Names::VideoCareerMultiplier));
    EXPECT_EQ(gauge->level, 9.0);
    Node(manWorld)->SetValue(1.5);
    EXPECT_EQ(gauge->level, 9.0);
    manWorld[Vesk::Names::VideoCareerMultiplier]->SetValue(10.0);
    EXPECT_EQ(gauge->level, 10.0);
}

TEST_F(ParameterBindingTest, BinderWithoutANodeOrWithAMisfittingMemberNeverBreaksTheGraph) {
    Gauge* gauge = nullptr;
    auto* unknown = MakeBinder(gauge, "level", DataConverter::Type::Double);
    // The name is replaced while the object is inactive, so the binder never joins the node set by
    // the helper.
    unknown->parameter.name = "NoSuchNode";
    unknown->sceneObject()->SetActive(true);
    // Binding by hand without a node leaves the gauge alone too, and it does not throw.
    unknown->Bind();
    EXPECT_EQ(gauge->level, -1.0);

    // A text written into a number: logged, and the node's later handlers still run.
    Gauge* wrong = nullptr;
    auto* misfit = MakeBinder(wrong, "level", DataConverter::Type::String);
    misfit->sceneObject()->SetActive(true);
    // This count covers both binders: the misfit logs one error on enabling, and the unknown node
    // has logged none.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1);
    int later = 0;
    // Added after the binder's own handler. It would not run if the failed write let an exception
    // out into the notification.
    Node(manWorld)->Changed().Add(this, "later", [&later](IParameter&) { ++later; });
    Node(manWorld)->SetValue(2.0);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 2);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "[Vesk.ParameterBinder] Bind VideoCostReducer to level"));
}

TEST_F(ParameterBindingTest, ListenerRaisesOnceOnEnableThenOnEachChangeUntilDisabled) {
    Engine::SceneObject* object = MakeObject("Listener");
    object->SetActive(false);
    auto* listener = object->AddComponent<Vesk::ParameterListener>();
    listener->parameter.name = std::string(Vesk::Names::VideoCostReducer);
    std::vector<IParameter*> raised;
    listener->onChanged.AddListener(this, "raised", [&raised](IParameter* node) { raised.push_back(node); });

    object->SetActive(true);
    ASSERT_EQ(raised.size(), 1u);  // the node did not change
    EXPECT_EQ(raised[0], Node(manWorld).get());

    Node(manWorld)->SetValue(1.0);
    Node(manWorld)->SetValue(1.0);
    // One raise on enabling and two for the writes; the second write of 1.0 counts although the
    // value stays the same.
    EXPECT_EQ(raised.size(), 3u);

    listener->SetEnabled(false);
    Node(manWorld)->SetValue(2.0);
    EXPECT_EQ(raised.size(), 3u);

    listener->SetEnabled(true);
    // Enabling again raises once by itself. The write made while disabled is not replayed as a
    // raise of its own.
    EXPECT_EQ(raised.size(), 4u);
}

TEST_F(ParameterBindingTest, SetterRefusesMissingPartsAndUnknownMembers) {
    auto node = std::make_shared<Vesk::Parameter>("Speed", 2.0);
    auto* gauge = MakeObjectWith<Gauge>("Gauge");
    struct Case {
        ParameterPtr node;
        Engine::Object* target;
        std::string member;
        std::string error;
    };
    // The first three rows each leave out one part, and an empty member name counts as left out.
    // The last row has all parts, but its member is not registered, which gives a different
    // message.
    const std::vector<Case> cases{
        {nullptr, gauge, "level", "[Vesk.ParameterSetter] Something is NULL"},
        {node, nullptr, "level", "[Vesk.ParameterSetter] Something is NULL"},
        {node, gauge, "", "[Vesk.ParameterSetter] Something is NULL"},
        {node, gauge, "missing", "[Vesk.ParameterSetter] Wrong member Gauge.missing"},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so the comparison sees the error of this one constructor call.
        Logs().Clear();
        Vesk::ParameterSetter setter(c.node, Engine::Ref<Engine::Object>(c.target), c.member);
        EXPECT_EQ(Logs().Messages(LogLevel::Error), std::vector<std::string>{c.error}) << c.member;
        EXPECT_EQ(gauge->level, -1.0);
    }
    // An idle setter never joined the node.
    node->SetValue(3.0);
    EXPECT_EQ(gauge->level, -1.0);
}

TEST_F(ParameterBindingTest, SetterPushesAtOnceAndOnChangesAndLeavesTheNodeWhenGone) {
    auto node = std::make_shared<Vesk::Parameter>("Speed", 2.0);
    auto* gauge = MakeObjectWith<Gauge>("Gauge");
    {
        Vesk::ParameterSetter setter(node, Engine::Ref<Engine::Object>(gauge), "ReceiveAmount");
        // The constructor itself writes the 2.0, before the node has changed.
        EXPECT_EQ(gauge->amounts, std::vector<double>{2.0});
        node->SetValue(4.0);
        EXPECT_EQ(gauge->amounts, (std::vector<double>{2.0, 4.0}));
        // Ends the pushes while the setter is still alive, so the 5.0 is not recorded and the list
        // stays at two.
        setter.StopListen();
        node->SetValue(5.0);
        EXPECT_EQ(gauge->amounts.size(), 2u);
    }
    {
        // Takes the 5.0 that was written while no setter was listening, since the constructor
        // reads the node's current value. The same call works for a field here and for a method
        // above.
        Vesk::ParameterSetter setter(node, Engine::Ref<Engine::Object>(gauge), "amount");
        EXPECT_EQ(gauge->amount.Value(), 5.0);
    }
    // Destroyed with its handler: a later change reaches nothing.
    node->SetValue(6.0);
    EXPECT_EQ(gauge->amount.Value(), 5.0);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

TEST_F(ParameterBindingTest, SetterIntoAMemberOfAnotherTypeIsLoggedAndTheNodeGoesOn) {
    auto node = std::make_shared<Vesk::Parameter>("Speed", 2.0);
    auto* gauge = MakeObjectWith<Gauge>("Gauge");
    // The setter hands over a SecuredDouble without a converter, and this member is a plain
    // double. Unlike an unknown member, a type mismatch does not leave the setter idle: it stays
    // on the node and logs again at the next change, hence two errors in the end.
    Vesk::ParameterSetter setter(node, Engine::Ref<Engine::Object>(gauge), "level");
    EXPECT_EQ(gauge->level, -1.0);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1u);
    int later = 0;
    node->Changed().Add(this, "later", [&later](IParameter&) { ++later; });
    node->SetValue(3.0);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 2u);
}

TEST_F(ParameterBindingTest, SetterWhoseTargetWentAwayReportsInsteadOfWriting) {
    auto node = std::make_shared<Vesk::Parameter>("Speed", 1.0);
    auto* gauge = MakeObjectWith<Gauge>("Gauge");
    Vesk::ParameterSetter setter(node, Engine::Ref<Engine::Object>(gauge), "amount");
    // The setter is not told that its target has gone and stays subscribed, so it finds out at the
    // next change and logs instead of touching the dead object.
    Engine::Object::DestroyImmediate(gauge);
    Logs().Clear();
    node->SetValue(2.0);
    EXPECT_EQ(Logs().Messages(LogLevel::Error),
              std::vector<std::string>{"[Vesk.ParameterSetter] Some many thing must be wrong"});
}

}  // namespace
}  // namespace BindingTest
