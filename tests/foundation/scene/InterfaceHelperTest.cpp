/*
 * Exercises the lookup of scene components by the interface they implement. The reflection entries
 * tell the helper which types exist, what they derive from and which interfaces they claim; the
 * helper narrows these to component types and searches the scene once for each type. Interfaces
 * whose names contain excluded words are treated as having no component types. The fixture
 * captures the log, so failed searches are checked by their error text as well as by their empty
 * result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/scene/InterfaceHelper.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ReflectAtLoad.h"

namespace Taps {

class ITapTarget {
public:
    virtual ~ITapTarget() = default;
    virtual std::string Label() const = 0;
};
class IDebugOverlay {
public:
    virtual ~IDebugOverlay() = default;
};
// Claimed only by TapModel, which is not a component, so a scene search has no type to look for.
class IUnclaimed {
public:
    virtual ~IUnclaimed() = default;
};

class TapButton : public Engine::Behaviour, public ITapTarget {
public:
    std::string Label() const override { return "button:" + name(); }
};
class BigTapButton : public TapButton {};
// Implements ITapTarget without being a Behaviour, which is why it must be absent from the stored
// types.
class TapModel : public ITapTarget, public IUnclaimed {
public:
    std::string Label() const override { return "model"; }
};
// A real component with a properly declared interface; only the word "Debug" in the interface name
// keeps it from being found.
class Overlay : public Engine::Behaviour, public IDebugOverlay {};

}  // namespace Taps

TEST_REFLECT(Taps::TapButton) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<Taps::ITapTarget>();
}
// Declares just its base. The link to ITapTarget has to be reached through TapButton.
TEST_REFLECT(Taps::BigTapButton) { reflect.Base<Taps::TapButton>(); }
TEST_REFLECT(Taps::TapModel) {
    reflect.Implements<Taps::ITapTarget>();
    reflect.Implements<Taps::IUnclaimed>();
}
TEST_REFLECT(Taps::Overlay) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<Taps::IDebugOverlay>();
}

namespace {

using Engine::LogLevel;
using namespace Taps;

class InterfaceHelperTest : public TestSupport::EngineFixture {};

// Keeps order and duplicates, so the tests can check how often and in what sequence each object
// was found.
std::vector<std::string> Labels(const std::vector<ITapTarget*>& found) {
    std::vector<std::string> labels;
    for (auto* t : found) labels.push_back(t->Label());
    return labels;
}

TEST_F(InterfaceHelperTest, OnlyComponentTypesImplementingTheInterfaceAreStored) {
    // The order matters: the scene searches below return their results type by type in this same
    // sequence.
    EXPECT_EQ(InterfaceHelper::GetTypesInheritedFromInterface<ITapTarget>(),
              (std::vector<std::type_index>{typeid(BigTapButton), typeid(TapButton)}));
    EXPECT_TRUE(InterfaceHelper::GetTypesInheritedFromInterface<IUnclaimed>().empty());
    EXPECT_TRUE(InterfaceHelper::GetTypesInheritedFromInterface<IDebugOverlay>().empty());
}

TEST_F(InterfaceHelperTest, FindsActiveComponentsPerStoredType) {
    MakeScene();
    MakeObjectWith<TapButton>("A");
    MakeObjectWith<BigTapButton>("Big");
    // Switched off before the component is added, so "button:Off" must appear in none of the
    // results.
    Engine::SceneObject* off = MakeObject("Off");
    off->SetActive(false);
    off->AddComponent<TapButton>();
    MakeObjectWith<TapButton>("B");

    // The big button is found once as itself and once as a button.
    EXPECT_EQ(Labels(InterfaceHelper::FindObjects<ITapTarget>()),
              (std::vector<std::string>{"button:Big", "button:A", "button:Big", "button:B"}));
    // Passing true keeps one hit per stored type: Big for BigTapButton, then A as the first match
    // for TapButton.
    EXPECT_EQ(Labels(InterfaceHelper::FindObjects<ITapTarget>(true)),
              (std::vector<std::string>{"button:Big", "button:A"}));
    ASSERT_NE(InterfaceHelper::FindObject<ITapTarget>(), nullptr);
    EXPECT_EQ(InterfaceHelper::FindObject<ITapTarget>()->Label(), "button:Big");
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

TEST_F(InterfaceHelperTest, InterfacesWithoutComponentTypesReportNoDescendants) {
    MakeScene();
    MakeObjectWith<Overlay>("Overlay");
    struct Case {
        std::vector<std::string> (*find)();
        std::string expected;
    };
    // FindObjects returns a different vector type for each interface. Each lambda turns the result
    // into that many blank strings, so that one function pointer type fits both cases and only the
    // count matters.
    const std::vector<Case> cases = {
        {[] { return std::vector<std::string>(InterfaceHelper::FindObjects<IDebugOverlay>().size(), ""); },
         "No descendants found for type Taps.IDebugOverlay"},
        {[] { return std::vector<std::string>(InterfaceHelper::FindObjects<IUnclaimed>(true).size(), ""); },
         "No descendants found for type Taps.IUnclaimed"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the exact message list holds the error of this search alone.
        Logs().Clear();
        EXPECT_TRUE(c.find().empty()) << c.expected;
        EXPECT_EQ(Logs().Messages(LogLevel::Error), std::vector<std::string>{c.expected});
    }
    EXPECT_EQ(InterfaceHelper::FindObject<IUnclaimed>(), nullptr);
}

TEST_F(InterfaceHelperTest, ExcludedWordsAreMatchedWithoutRegardToCase) {
    struct Case {
        const char* name;
        bool excluded;
    };
    // The qualifying prefix counts too: "System.IComparable" and "std.IThing" are excluded by it.
    // Plain substring matching on "log" would not fit, since "Tolvane.ILogger" passes while
    // "ILoggingSink" does not.
    const std::vector<Case> cases = {
        {"Vesk.IDataProvider", false}, {"ITabPointerTarget", false}, {"IOfferTrigger", false},
        {"MasterTool.IToolable", false}, {"Tolvane.ILogger", false},  {"Tolvane.Log.ISink", true},
        {"System.IComparable", true},    {"IEditorHook", true},       {"IDEBUGView", true},
        {"IJsonWriter", true},           {"ITestable", true},         {"ISerializable", true},
        {"ILoggingSink", true},          {"Engine.ILogContext", true}, {"std.IThing", true},
    };
    for (const auto& c : cases) EXPECT_EQ(InterfaceHelper::IsExcludedInterfaceName(c.name), c.excluded) << c.name;
}

TEST_F(InterfaceHelperTest, ComponentsOfOneObject) {
    MakeScene();
    Engine::SceneObject* object = MakeObject("Both");
    auto* first = object->AddComponent<TapButton>();
    auto* second = object->AddComponent<BigTapButton>();
    // Looking at a single object lists each component once, in the order added, unlike the
    // scene-wide search that meets the big button twice.
    EXPECT_EQ(InterfaceHelper::GetInterfaceComponents<ITapTarget>(*object),
              (std::vector<ITapTarget*>{first, second}));
    EXPECT_EQ(InterfaceHelper::GetInterfaceComponent<ITapTarget>(*object), first);
    EXPECT_EQ(InterfaceHelper::GetInterfaceComponent<IDebugOverlay>(*object), nullptr);
}

}  // namespace
