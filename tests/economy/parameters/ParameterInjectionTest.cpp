/*
 * Runs the injector against small consumer classes whose members are marked with parameter names,
 * then checks which members got a node and what was logged. The TEST_REFLECT blocks register the
 * members and their marks; Inject on a parameter graph walks that registration, looks up the named
 * node and assigns it, or logs an error and leaves the member as it was. Selectors are the second
 * route to a node: they keep the one handed to them by injection, or ask a process-wide resolver
 * for the current graph on each read. That resolver is shared state, so the fixture clears it
 * after every test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/parameters/AspectParameters.h"
#include "economy/parameters/BridgeParameter.h"
#include "economy/parameters/InjectParameterAttribute.h"
#include "economy/parameters/Names.h"
#include "economy/parameters/ParameterSelector.h"
#include "economy/parameters/Parameters.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReflectAtLoad.h"

namespace InjectTest {

using namespace Vesk;

// An object with every kind of marked member the game uses, and the mistakes it can hold.
class Consumer {
public:
    // The injection errors name the target by this text; a type without it is named by its type
    // instead.
    std::string ToString() const { return "consumer #1"; }

    std::shared_ptr<AdaptProductEvaluator> Speed() const { return speed; }
    void SetSpeed(std::shared_ptr<AdaptProductEvaluator> node) { speed = std::move(node); }
    ParameterPtr ReadOnly() const { return readOnly; }

    ParameterPtr costReducer;
    // Starts with a bridge because the mark below names a node of another type. A failed
    // conversion must leave this pointer in place, which a null start could not show.
    std::shared_ptr<BridgeParameter> wrong = std::make_shared<BridgeParameter>("kept bridge", nullptr, 0.0);
    ParameterPtr absent = std::make_shared<Parameter>("kept", 5.0);
    ParameterPtr nameless;
    ParameterSelector selector{"IncomeBase"};
    ParameterPtr untouched;

private:
    std::shared_ptr<AdaptProductEvaluator> speed;
    ParameterPtr readOnly;
};

class Plain {
public:
    virtual ~Plain() = default;
    ParameterPtr node;
};

class DerivedPlain : public Plain {
public:
    ParameterPtr own;
};

class Unregistered {
public:
    ParameterPtr node;
};

}  // namespace InjectTest

TEST_REFLECT(InjectTest::Consumer) {
    using Vesk::InjectParameterAttribute;
    ENGINE_PROPERTY(Speed, SetSpeed).Mark(InjectParameterAttribute("CombinedSpeedMultiplier"));
    ENGINE_PROPERTY(ReadOnly).Mark(InjectParameterAttribute("IncomeFinal"));
    ENGINE_FIELD(costReducer).Mark(InjectParameterAttribute("VideoCostReducer"));
    ENGINE_FIELD(wrong).Mark(InjectParameterAttribute("IncomeFinal"));
    ENGINE_FIELD(absent).Mark(InjectParameterAttribute("NoSuchNode"));
    ENGINE_FIELD(nameless).Mark(InjectParameterAttribute());
    // The mark and the selector's own name differ on purpose, so the test can tell which of the
    // two picks the node.
    ENGINE_FIELD(selector).Mark(InjectParameterAttribute("IncomeFinal"));
    ENGINE_FIELD(untouched);
}

TEST_REFLECT(InjectTest::Plain) {
    ENGINE_FIELD(node).Mark(Vesk::InjectParameterAttribute("__One__"));
}

TEST_REFLECT(InjectTest::DerivedPlain) {
    // Links the base registration. Without it the marked member declared in the base would not
    // belong to this type's registration.
    reflect.Base<InjectTest::Plain>();
    ENGINE_FIELD(own).Mark(Vesk::InjectParameterAttribute("__Two__"));
}

namespace InjectTest {
namespace {

using Engine::LogLevel;

class ParameterInjectionTest : public ::testing::Test {
protected:
    // The tests install lambdas that capture their own locals by reference, and those locals are
    // gone once the test body returns.
    void TearDown() override { ParameterSelector::SetCurrentParametersResolver(nullptr); }

    Parameters world;
};

TEST_F(ParameterInjectionTest, FillsMarkedPropertiesThenFieldsAndReportsWhatItCannotBind) {
    Consumer target;
    // Copies of the pointers taken before injection, so that identity can be compared afterwards,
    // not just non-null.
    const ParameterPtr keptBridge = target.wrong;
    const ParameterPtr kept = target.absent;
    TestSupport::LogCapture log;
    world.Inject(target);

    EXPECT_EQ(target.Speed(), world.CombinedSpeedMultiplier());
    EXPECT_EQ(target.costReducer, world[Names::VideoCostReducer]);
    EXPECT_EQ(target.wrong, keptBridge);
    EXPECT_EQ(target.absent, kept);
    EXPECT_EQ(target.nameless, nullptr);
    EXPECT_EQ(target.untouched, nullptr);
    // The selector chooses by its own name, not by the mark's.
    EXPECT_EQ(target.selector.InjectedParameter(), world.BaseIncome());

    // The whole list is compared, so order counts: the property comes before the fields, and
    // fields follow in registration order. One failed member does not stop the ones after it, as
    // four separate errors show.
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{
                  "[Vesk.Parameters] Exception binding to consumer #1 (InjectTest.Consumer.ReadOnly): "
                  "InjectTest.Consumer.ReadOnly cannot be written",
                  "[Vesk.Parameters] Exception binding to consumer #1 (InjectTest.Consumer.wrong): "
                  "Object of type Vesk.ProductEvaluator cannot be converted to type Vesk.BridgeParameter",
                  "[Vesk.Parameters] Unable to bind to consumer #1 (InjectTest.Consumer.absent): "
                  "No parameter NoSuchNode found",
                  "[Vesk.Parameters] Unable to bind to consumer #1 (InjectTest.Consumer.nameless): "
                  "No parameter  found",
              }));
}

TEST_F(ParameterInjectionTest, ReachesInheritedMembersAndNamesTargetsWithoutTextByType) {
    DerivedPlain derived;
    // Injecting through a base reference must still fill the derived member, so the registration
    // is found by the object's runtime type. The virtual destructor of the base makes that type
    // available.
    Plain& asBase = derived;
    world.Inject(asBase);
    EXPECT_EQ(derived.node, world[Names::One]);
    EXPECT_EQ(derived.own, world[Names::Two]);

    AspectParameters aspect;  // has "__One__" but no "__Two__"
    DerivedPlain other;
    TestSupport::LogCapture log;
    aspect.Inject(other);
    EXPECT_EQ(other.node, aspect[Names::One]);
    EXPECT_EQ(other.own, nullptr);
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{"[Vesk.AspectParameters] Unable to bind to InjectTest.DerivedPlain "
                                        "(InjectTest.DerivedPlain.own): No parameter __Two__ found"}));
}

TEST_F(ParameterInjectionTest, TargetOfAnUnregisteredTypeIsLeftAlone) {
    Unregistered target;
    TestSupport::LogCapture log;
    // A type with no registration is not an error: nothing is assigned and nothing is logged.
    world.Inject(target);
    EXPECT_EQ(target.node, nullptr);
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(ParameterInjectionTest, SelectorNeverInjectedFollowsTheCurrentWorld) {
    Parameters other;
    const BaseParameters* current = nullptr;
    ParameterSelector selector("VideoCostReducer");
    EXPECT_EQ(selector.Parameter(), nullptr);  // no resolver installed

    // The lambda reads the variable by reference, so assigning to it below switches worlds without
    // installing a new resolver.
    ParameterSelector::SetCurrentParametersResolver([&current] { return current; });
    EXPECT_EQ(selector.Parameter(), nullptr);  // no world current
    current = &world;
    EXPECT_EQ(selector.Parameter(), world[Names::VideoCostReducer]);
    // The same selector now gives the other graph's node, so an uninjected selector must not cache
    // what it found earlier.
    current = &other;
    EXPECT_EQ(selector.Parameter(), other[Names::VideoCostReducer]);

    ParameterSelector unknown("NoSuchNode");
    EXPECT_EQ(unknown.Parameter(), nullptr);
}

TEST_F(ParameterInjectionTest, InjectedSelectorKeepsItsNodeAndAMissOnInjectionFallsBackToTheWorld) {
    Parameters other;
    const BaseParameters* current = &other;
    ParameterSelector::SetCurrentParametersResolver([&current] { return current; });

    ParameterSelector injected("IncomeFinal");
    // The node comes from the graph passed in, although the resolver points at a different one:
    // injection takes precedence.
    injected.HandleInjection(world, std::nullopt);
    EXPECT_EQ(injected.Parameter(), world.FinalIncome());

    AspectParameters aspect;  // has no "VideoCostReducer"
    ParameterSelector missed("VideoCostReducer");
    missed.HandleInjection(aspect, std::string("AspectIndex"));
    // A miss leaves the injected node null, and that null is what sends the next read to the
    // resolver's graph.
    EXPECT_EQ(missed.InjectedParameter(), nullptr);
    EXPECT_EQ(missed.Parameter(), other[Names::VideoCostReducer]);
}

}  // namespace
}  // namespace InjectTest
