/*
 * Turns small declaration tables into graphs and checks the nodes, their wiring, the binding of
 * marked properties and the check for repeated names. Build creates nodes before it links inputs
 * by name, so an entry may refer to one declared after it. A repeated name or a kind that yields
 * no node is logged and passed over, while an input that can't be found throws and ends the build.
 * Marked properties are then filled through reflection, with misfits logged. Graph accepts any
 * table, whereas BindingGraph has a fixed one to go with its properties.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/parameters/AbstractEvaluator.h"
#include "economy/parameters/AbstractParameterAttribute.h"
#include "economy/parameters/BaseParameters.h"
#include "economy/parameters/InjectParameterAttribute.h"
#include "economy/parameters/Names.h"
#include "economy/parameters/Parameter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReflectAtLoad.h"

namespace BuildTest {

using namespace Vesk;

// A container over any declaration table.
class Graph : public BaseParameters {
public:
    // Build is called here and not in the base constructor, because only by now is the object's
    // dynamic type Graph. The build errors expected below name that type as the container.
    explicit Graph(const ParameterDeclarations& declarations) { Build(declarations); }
};

// A declaration kind that cannot make its node.
class NoNodeAttribute : public AbstractParameterAttribute {
public:
    explicit NoNodeAttribute(std::string_view name) : AbstractParameterAttribute(name) {}
    // Null means that no node could be made. Its name is then absent from the graph, so another
    // entry that lists it as an input fails as if it had never been declared.
    ParameterPtr CreateParameter() const override { return nullptr; }
};

// A container whose marked properties fit, do not fit, or name nothing.
class BindingGraph : public BaseParameters {
public:
    // Member initializers have run by the time this body starts. Were the build done in the base
    // constructor, they would afterwards reset the properties it had bound.
    BindingGraph() { Build(Declarations()); }

    static const ParameterDeclarations& Declarations() {
        // Created on the first call and kept until the program ends, so the returned reference
        // stays valid.
        static const ParameterDeclarations declarations{
            AdaptProductAttribute("speed"),
            SumAttribute("sum"),
            ParameterAttribute("leaf", 2.0f),
        };
        return declarations;
    }

    std::shared_ptr<AdaptProductEvaluator> Speed() const { return speed; }
    void SetSpeed(std::shared_ptr<AdaptProductEvaluator> node) { speed = std::move(node); }
    // Bound to "sum", whose node is a SumEvaluator, so the conversion to this type must fail.
    std::shared_ptr<ProductEvaluator> WrongKind() const { return wrongKind; }
    void SetWrongKind(std::shared_ptr<ProductEvaluator> node) { wrongKind = std::move(node); }
    ParameterPtr Missing() const { return missing; }
    void SetMissing(ParameterPtr node) { missing = std::move(node); }
    // An int can't hold a node, so the property keeps its 0 although the "leaf" node it names
    // exists.
    int NotANode() const { return notANode; }
    void SetNotANode(int value) { notANode = value; }
    ParameterPtr Unmarked() const { return unmarked; }
    void SetUnmarked(ParameterPtr node) { unmarked = std::move(node); }

private:
    std::shared_ptr<AdaptProductEvaluator> speed;
    std::shared_ptr<ProductEvaluator> wrongKind;
    ParameterPtr missing;
    int notANode = 0;
    ParameterPtr unmarked;
};

}  // namespace BuildTest

// The mark gives the name of the node to look up, and "absent" is deliberately not in the table.
// The expected messages and property listing follow the order of these lines, so moving one
// changes the results.
TEST_REFLECT(BuildTest::BindingGraph) {
    ENGINE_PROPERTY(Speed, SetSpeed).Mark(Vesk::AutoBindAttribute("speed"));
    ENGINE_PROPERTY(WrongKind, SetWrongKind).Mark(Vesk::AutoBindAttribute("sum"));
    ENGINE_PROPERTY(Missing, SetMissing).Mark(Vesk::AutoBindAttribute("absent"));
    ENGINE_PROPERTY(NotANode, SetNotANode).Mark(Vesk::AutoBindAttribute("leaf"));
    ENGINE_PROPERTY(Unmarked, SetUnmarked);
}

namespace BuildTest {
namespace {

using Engine::LogLevel;

double Read(const ParameterPtr& node) { return node->Value().Value(); }

// Some rows need working out. For inputs 2 and 3, AdaptProduct gives 1 + (2 - 1) + (3 - 1) = 4,
// and OneSum gives 1 + 2 + 3 = 6, or 0.5 + 2 = 2.5 when it is declared with 0.5 and "a" alone.
// Input order matters for Subtract (2 - 3), Div ("b" over "a", 3 / 2) and Pow (2 to the power 3).
TEST(ParameterDeclarationTest, EachKindMakesItsNodeAndWiresItByName) {
    struct Case {
        const char* label;
        ParameterDeclaration declaration;
        // Compared exactly, so values declared as float are widened in the same way: 0.1f as a
        // double is not 0.1, while 1.5f and 0.25f are exact.
        double expected;
        double afterAIsFour;  // the value once input "a" changes from 2 to 4
    };
    // "a" = 2 and "b" = 3 are declared after the node under test, so wiring needs the second pass.
    const Case cases[] = {
        {"Parameter", ParameterAttribute("x", 1.5f), 1.5, 1.5},
        {"Parameter float", ParameterAttribute("x", 0.1f), static_cast<double>(0.1f), static_cast<double>(0.1f)},
        {"Constant", ConstantParameterAttribute("x", 0.3f), static_cast<double>(0.3f), static_cast<double>(0.3f)},
        {"Bound", BoundParameterAttribute("x", 0.25f, 4.0f), 0.25, 0.25},
        {"Bridge", BridgeParameterAttribute("x", "a"), 2, 4},
        {"Clamped", ClampedParameterAttribute("x", "b", 0.0, 2.5), 2.5, 2.5},
        {"Clamped below", ClampedParameterAttribute("x", "a", 3.0, 5.0), 3, 4},
        {"Sum", SumAttribute("x", {"a", "b"}), 5, 7},
        {"Product", ProductAttribute("x", {"a", "b"}), 6, 12},
        {"AdaptProduct", AdaptProductAttribute("x", {"a", "b"}), 4, 6},
        {"SumStack", SumStackAttribute("x", {"a", "b"}), 5, 7},
        {"SumStack empty", SumStackAttribute("x"), 1, 1},
        {"OneSum", OneSumAttribute("x", {"a", "b"}), 6, 8},
        {"OneSum valued", OneSumAttribute("x", 0.5f, {"a"}), 2.5, 4.5},
        {"Min", MinAttribute("x", "a", "b"), 2, 3},
        {"Max", MaxAttribute("x", "a", "b"), 3, 4},
        {"Subtract", SubtractAttribute("x", "a", "b"), -1, 1},
        {"Div", DivAttribute("x", "b", "a"), 1.5, 0.75},
        {"Pow", PowAttribute("x", "a", "b"), 8, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Built afresh for each row, because the write to "a" further down would otherwise carry
        // over into the next one.
        Graph graph({c.declaration, ParameterAttribute("a", 2.0f), ParameterAttribute("b", 3.0f)});
        const ParameterPtr node = graph["x"];
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Name(), "x");
        EXPECT_EQ(Read(node), c.expected);
        graph["a"]->SetValue(4.0);
        // The node has already been read once, so a result kept from before the change would fail
        // here. The clamped row on "b" stays at 2.5 because "a" is not its source, and "Clamped
        // below" moves from its min of 3 to 4.
        EXPECT_EQ(Read(node), c.afterAIsFour);
    }
}

TEST(ParameterDeclarationTest, ListInputsKeepTheirDeclaredOrder) {
    Graph graph({SumAttribute("x", {"c", "a", "b"}), ParameterAttribute("a", 1.0f), ParameterAttribute("b", 2.0f),
                 ParameterAttribute("c", 3.0f)});
    // A sum is the same in any order, so the inputs themselves have to be inspected. The list
    // differs from the table, which declares them as a, b, c.
    auto sum = std::dynamic_pointer_cast<AbstractEvaluator>(graph["x"]);
    ASSERT_NE(sum, nullptr);
    std::vector<std::string> order;
    for (const auto& input : sum->Parameters()) order.push_back(input->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "b"}));
}

TEST(ParameterDeclarationTest, TableEntriesReportTheirKind) {
    const ParameterDeclarations declarations{SumAttribute("s"), MinAttribute("m", "a", "b"),
                                             ClampedParameterAttribute("c", "a", 0, 1)};
    EXPECT_EQ(declarations[0].TypeName(), "Vesk.SumAttribute");
    EXPECT_EQ(declarations[1].TypeName(), "Vesk.MinAttribute");
    EXPECT_EQ(declarations[2].TypeName(), "Vesk.ClampedParameterAttribute");
    // Works on the table alone, without building a graph, and returns the names in table order.
    EXPECT_EQ(BaseParameters::GetDeclarationNames(declarations), (std::vector<std::string>{"s", "m", "c"}));
}

TEST(ParameterBuildTest, DuplicateNameKeepsTheFirstNodeAndDropsTheSecondDeclaration) {
    TestSupport::LogCapture log;
    // The dropped declaration names an input that does not exist: it must not be wired either.
    Graph graph({ParameterAttribute("x", 1.0f), SumAttribute("x", {"nowhere"}), SumAttribute("s", {"x"})});
    EXPECT_EQ(log.Messages(LogLevel::Error), (std::vector<std::string>{"Parameter with key x already existed"}));
    ASSERT_NE(std::dynamic_pointer_cast<Parameter>(graph["x"]), nullptr);
    EXPECT_EQ(Read(graph["x"]), 1);
    EXPECT_EQ(Read(graph["s"]), 1);
    // Just "x" and "s" remain. Had the dropped entry still been wired, its unknown input would
    // have thrown and no graph would exist.
    EXPECT_EQ(graph.Map().size(), 2u);
}

TEST(ParameterBuildTest, MissingInputRaisesNamingKindInputAndContainer) {
    struct Case {
        const char* label;
        ParameterDeclarations declarations;
        std::string message;
    };
    const Case cases[] = {
        {"list input", {ParameterAttribute("a", 1.0f), SumAttribute("s", {"a", "gone"})},
         "[Vesk.SumAttribute] Cannot find parameter gone from BuildTest.Graph"},
        {"bridge source", {BridgeParameterAttribute("s", "gone")},
         "[Vesk.BridgeParameterAttribute] Cannot find parameter gone from BuildTest.Graph"},
        {"second input", {ParameterAttribute("a", 1.0f), MinAttribute("m", "a", "gone")},
         "[Vesk.MinAttribute] Cannot find parameter gone from BuildTest.Graph"},
        {"input from a kind that made no node", {NoNodeAttribute("ghost"), SumAttribute("s", {"ghost"})},
         "[Vesk.SumAttribute] Cannot find parameter ghost from BuildTest.Graph"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The "ghost" row logs an error for the node that was not made before the throw, so a
        // capture is in place here as well.
        TestSupport::LogCapture log;
        try {
            // The constructor is the step under test: the exception leaves it, so no half-wired
            // graph can be used afterwards.
            Graph graph(c.declarations);
            ADD_FAILURE() << "the build went through";
        } catch (const std::logic_error& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(ParameterBuildTest, KindThatMakesNoNodeIsLoggedAndSkipped) {
    TestSupport::LogCapture log;
    Graph graph({NoNodeAttribute("ghost"), ParameterAttribute("a", 1.0f)});
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{"[BuildTest.NoNodeAttribute] Cannot create parameter with key ghost"}));
    EXPECT_EQ(graph["ghost"], nullptr);
    // A failed entry does not stop the build, and the entries after it still get their nodes.
    EXPECT_NE(graph["a"], nullptr);
}

// A name that isn't found gives null and does not throw, so callers have to check the result. Case
// counts, and a trailing space is not trimmed.
TEST(ParameterBuildTest, LookupIsExactAndCaseSensitive) {
    Graph graph({ParameterAttribute("Income", 1.0f)});
    EXPECT_NE(graph["Income"], nullptr);
    EXPECT_EQ(graph["income"], nullptr);
    EXPECT_EQ(graph["Income "], nullptr);
    EXPECT_EQ(graph[""], nullptr);
}

TEST(AutoBindTest, BindsFittingPropertiesAndReportsTheOthers) {
    TestSupport::LogCapture log;
    BindingGraph graph;
    // Compares addresses: the property shares the graph's own node and does not hold a copy.
    EXPECT_EQ(graph.Speed(), graph["speed"]);
    EXPECT_EQ(graph.WrongKind(), nullptr);
    EXPECT_EQ(graph.Missing(), nullptr);
    EXPECT_EQ(graph.NotANode(), 0);
    EXPECT_EQ(graph.Unmarked(), nullptr);
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{
                  "Error binding WrongKind (Object of type Vesk.SumEvaluator cannot be converted to type "
                  "Vesk.ProductEvaluator)",
                  "Error binding NotANode (A member of type int cannot hold a parameter)",
              }));
    // Each property that ends without a node gets a warning, also after an error. "Missing" has
    // the warning alone, since there was no node to convert.
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              (std::vector<std::string>{"Binding for WrongKind is null", "Binding for Missing is null",
                                        "Binding for NotANode is null"}));
}

TEST(AutoBindTest, PropertyListingKeepsOnlyNodeTypedBindings) {
    // Goes by the declared type and the mark, with no graph built, so WrongKind and Missing are
    // listed even though their binding fails. NotANode drops out for its type and Unmarked for
    // having no mark.
    EXPECT_EQ(BaseParameters::GetParameterPropertyNames<BindingGraph>(),
              (std::vector<std::string>{"Speed", "WrongKind", "Missing"}));
}

TEST(NamesTest, ReportsEveryRepeatedTextWithItsField) {
    // The first use of a text is not reported, only those after it: C and D repeat the "x" of A,
    // and E repeats the "y" of B. Six entries therefore give three errors.
    const Names::Constant constants[] = {{"A", "x"}, {"B", "y"}, {"C", "x"}, {"D", "x"}, {"E", "y"}, {"F", "z"}};
    TestSupport::LogCapture log;
    Names::ValidateValues(constants);
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{"Duplicate value: field C, value x", "Duplicate value: field D, value x",
                                        "Duplicate value: field E, value y"}));
}

// Runs over the real constants. Two fields with the same text would lead to one and the same node,
// so adding a repeated text makes this test fail.
TEST(NamesTest, GraphNamesAreDistinct) {
    TestSupport::LogCapture log;
    Names::ValidateProperties();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace BuildTest
