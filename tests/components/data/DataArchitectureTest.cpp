/*
 * Checks components that reach members by name, convert loosely typed values, compute numbers from
 * other numbers and pass changes on through events. The small component classes are registered for
 * reflection at load time, because member paths are resolved from registered names. A path is
 * resolved against its target's class, then walked value by value, and the last member is read or
 * written. The setter test joins the parts: a channel event from the giver makes the setter read a
 * path there and write the result to a member of the sink.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/data/Converter.h"
#include "components/data/DataSetter.h"
#include "components/data/Evaluators.h"
#include "components/data/ReflectionTarget.h"
#include "components/data/ScriptableEvent.h"
#include "foundation/binding/BindableObjects.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ReflectAtLoad.h"

namespace DataTest {

// Stands at the far end of the two-step path "pocket", "coins".
class Pocket : public Engine::Behaviour {
public:
    int coins = 7;
};

class Holder : public Engine::Behaviour {
public:
    int count = 3;
    // Null until a test assigns it, which gives a path that resolves by type but has no object to
    // pass through.
    Engine::Ref<Pocket> pocket;
    std::string label = "start";
    // Computed from count, so it can be read by name but has nothing to write to.
    int Doubled() const { return count * 2; }
    void Rename(const std::string& text) { label = text; }
};

class ScoreGiver : public Tolvane::DataArchitecture::TestDataGiver {
public:
    int score = 0;
};

class Sink : public Engine::Behaviour {
public:
    // Starts at -1, a value no test score uses, so a sink that was never written can be told
    // apart.
    int received = -1;
};

}  // namespace DataTest

using namespace DataTest;

TEST_REFLECT(DataTest::Pocket) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(coins);
}
TEST_REFLECT(DataTest::Holder) {
    reflect.Base<Engine::Behaviour>();
    // Marked private for reflection although the C++ field is public, so that the test can inspect
    // it directly and still prove that private members are reached by name.
    ENGINE_FIELD(count).Private();
    ENGINE_FIELD(pocket);
    ENGINE_FIELD(label);
    ENGINE_PROPERTY(Doubled);
    // A registered method with one parameter can end a path: a write calls it with the value as
    // its argument.
    ENGINE_METHOD(Rename);
}
TEST_REFLECT(DataTest::ScoreGiver) {
    reflect.Base<Tolvane::DataArchitecture::TestDataGiver>();
    ENGINE_FIELD(score);
}
TEST_REFLECT(DataTest::Sink) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(received);
}

namespace {

using Engine::Any;
using Engine::LogLevel;
using namespace Tolvane::DataArchitecture;

// The comma expression runs the registration while static objects are initialised, before the
// first test, and yields true merely so there is something to store.
[[maybe_unused]] const bool pocketsAreReferences = (BindableObjects::Register<Pocket>(), true);

class ReflectionTargetTest : public TestSupport::EngineFixture {};

TEST_F(ReflectionTargetTest, AnEmptyPathReadsAsItsTargetAndIgnoresWrites) {
    auto* holder = MakeObjectWith<Holder>("Holder");
    ReflectionTarget target(holder, {});
    // An empty path counts as not valid, yet reading it still gives the target itself, wrapped as
    // a reference to the base Object type.
    EXPECT_FALSE(target.reflected().isValid);
    const Any value = target.Value();
    ASSERT_TRUE(value.Is<Engine::Ref<Engine::Object>>());
    EXPECT_EQ(value.Get<Engine::Ref<Engine::Object>>().Get(), holder);
    EXPECT_FALSE(target.SetValue(Any(5)));
    EXPECT_EQ(holder->count, 3);
}

TEST_F(ReflectionTargetTest, MembersAreReadAndWrittenByNameIncludingPrivateOnes) {
    auto* holder = MakeObjectWith<Holder>("Holder");
    ReflectionTarget count(holder, {"count"});
    EXPECT_EQ(count.Value().Get<int>(), 3);
    EXPECT_TRUE(count.SetValue(Any(11)));
    EXPECT_EQ(holder->count, 11);
    // Computed at the time of reading: count was just set to 11, so Doubled gives 22.
    EXPECT_EQ(ReflectionTarget(holder, {"Doubled"}).Value().Get<int>(), 22);

    ReflectionTarget rename(holder, {"Rename"});
    EXPECT_TRUE(rename.SetValue(Any(std::string("renamed"))));
    EXPECT_EQ(holder->label, "renamed");

    // A read-only property takes no write; an unknown name leaves the whole path unresolved.
    EXPECT_FALSE(ReflectionTarget(holder, {"Doubled"}).SetValue(Any(1)));
    ReflectionTarget unknown(holder, {"missing", "coins"});
    const auto info = unknown.reflected();
    EXPECT_FALSE(info.isValid);
    // The list keeps the length of the path even on failure. The second entry is null too, because
    // without the first member there is no class in which to look for "coins".
    ASSERT_EQ(info.memberInfos.size(), 2u);
    EXPECT_EQ(info.memberInfos[0], nullptr);
    EXPECT_EQ(info.memberInfos[1], nullptr);
    EXPECT_FALSE(unknown.Value().HasValue());
}

TEST_F(ReflectionTargetTest, AnAbsentFirstValueReadsNothingAndWritesNothing) {
    auto* holder = MakeObjectWith<Holder>("Holder");
    ReflectionTarget coins(holder, {"pocket", "coins"});
    // Resolution uses the declared types only, so the path is valid although pocket is still null.
    // It is the values that are absent, which is why the reads and writes below fail.
    EXPECT_TRUE(coins.reflected().isValid);
    EXPECT_FALSE(coins.FinalTarget().HasValue());
    EXPECT_FALSE(coins.Value().HasValue());
    EXPECT_FALSE(coins.SetValue(Any(9)));

    // Once the first member names an object, the path reaches through it.
    auto* pocket = MakeObjectWith<Pocket>("Pocket");
    // The same ReflectionTarget is used again without being rebuilt, which shows that the values
    // along the path are fetched on each call.
    holder->pocket = pocket;
    EXPECT_EQ(coins.Value().Get<int>(), 7);
    EXPECT_TRUE(coins.SetValue(Any(9)));
    EXPECT_EQ(pocket->coins, 9);

    // A destroyed object is absent again.
    Engine::Object::DestroyImmediate(pocket->sceneObject());
    EXPECT_FALSE(coins.Value().HasValue());
    EXPECT_FALSE(coins.SetValue(Any(1)));
}

TEST_F(ReflectionTargetTest, ASolidifiedPathIsReusedOnAnotherObjectOfTheSameClass) {
    auto* first = MakeObjectWith<Holder>("First");
    auto* second = MakeObjectWith<Holder>("Second");
    second->count = 40;
    ReflectionTarget target(first, {"count"});
    // Stores the resolved members in the target, so later calls reuse them instead of searching by
    // name again.
    target.SolidifyReflected();
    ASSERT_TRUE(target._reflected.has_value());
    const Engine::MemberInfo* resolved = target._reflected->memberInfos[0];

    target.target = second;
    // Comparing the member pointer shows that the stored resolution itself is in use, and the
    // reads and writes that follow go to the second object.
    EXPECT_EQ(target.reflected().memberInfos[0], resolved);
    EXPECT_EQ(target.Value().Get<int>(), 40);
    EXPECT_TRUE(target.SetValue(Any(41)));
    EXPECT_EQ(second->count, 41);
    EXPECT_EQ(first->count, 3);

    // Solidified on a class without the member, the stored resolution stays unresolved even for a
    // target that has it, until it is released.
    auto* pocket = MakeObjectWith<Pocket>("Pocket");
    ReflectionTarget coins(pocket, {"count"});
    coins.SolidifyReflected();
    // The failed lookup on Pocket is stored just like a successful one, so switching to a Holder
    // does not help by itself.
    coins.target = first;
    EXPECT_FALSE(coins.Value().HasValue());
    // Releasing the stored result forces a new lookup against the current target, where count is
    // found and still holds 3.
    coins.LiquifyReflected();
    EXPECT_EQ(coins.Value().Get<int>(), 3);
}

TEST_F(ReflectionTargetTest, AWriteOfTheWrongTypeFailsAndChangesNothing) {
    auto* holder = MakeObjectWith<Holder>("Holder");
    // Writes do not convert: a double, a numeric string, a long whose value would fit and an empty
    // value are all refused for an int member.
    for (const Any& wrong : {Any(1.5), Any(std::string("3")), Any(7L), Any()}) {
        EXPECT_FALSE(ReflectionTarget(holder, {"count"}).SetValue(wrong)) << wrong.TypeName();
    }
    // The same strictness holds for a method's argument, and Rename is not called at all, since
    // the label is unchanged at the end.
    for (const Any& wrong : {Any(1), Any(true), Any()}) {
        EXPECT_FALSE(ReflectionTarget(holder, {"Rename"}).SetValue(wrong)) << wrong.TypeName();
    }
    EXPECT_EQ(holder->count, 3);
    EXPECT_EQ(holder->label, "start");
}

class ConverterTest : public TestSupport::EngineFixture {};

TEST_F(ConverterTest, ConvertsByType) {
    using T = Converter::Type;
    struct Case {
        T type;
        Any from;
        Any expected;
    };
    // Each expected value is written in the type the conversion should yield, such as 2.5f for
    // Float. Text that is no number becomes 0, an empty value stays empty instead of turning into
    // an empty string, a single value becomes a list of one, and a type number outside the
    // enumeration returns its input unchanged.
    const std::vector<Case> cases = {
        {T::None, Any(5), Any(5)},
        {T::Bool, Any(0), Any(false)},
        {T::Bool, Any(std::string("12")), Any(true)},
        {T::NotBool, Any(0), Any(true)},
        {T::NotBool, Any(2.5), Any(false)},
        {T::Int, Any(std::string("42")), Any(42)},
        {T::Int, Any(std::string("forty")), Any(0)},
        {T::Long, Any(7), Any(std::int64_t{7})},
        {T::Float, Any(2.5), Any(2.5f)},
        {T::Double, Any(std::string("0.25")), Any(0.25)},
        {T::String, Any(12), Any(std::string("12"))},
        {T::String, Any(), Any()},
        {T::Object, Any(5), Any()},
        {T::Array, Any(5), Any(std::vector<Any>{Any(5)})},
        {T::Array, Any(std::vector<Any>{Any(1), Any(2)}), Any(std::vector<Any>{Any(1), Any(2)})},
        {static_cast<T>(12345), Any(std::string("kept")), Any(std::string("kept"))},
    };
    for (const Case& c : cases) {
        Converter converter{c.type};
        EXPECT_EQ(converter.Convert(c.from), c.expected)
            << static_cast<int>(c.type) << " from " << c.from.ToString() << " gave "
            << converter.Convert(c.from).TypeName();
    }

    auto* holder = MakeObjectWith<Holder>("Holder");
    // Object accepts an engine reference and keeps pointing at the same object, whereas the plain
    // 5 in the table gave an empty result.
    const Any object = Converter{T::Object}.Convert(Any(Engine::Ref<Engine::Object>(holder)));
    ASSERT_TRUE(object.Is<Engine::Ref<Engine::Object>>());
    EXPECT_EQ(object.Get<Engine::Ref<Engine::Object>>().Get(), holder);
}

class EvaluatorTest : public TestSupport::EngineFixture {
protected:
    // Returns a raw pointer into the owned list. It stays valid as the list grows, because growth
    // moves the unique_ptrs and not the objects they hold.
    DoubleValue* Variable(double value, const std::string& name = "v") {
        auto& made = owned.emplace_back(std::make_unique<DoubleValue>());
        made->SetName(name);
        // Written straight to the field and not through SetValue, so preparing a variable raises
        // no change event.
        made->_value = value;
        return made.get();
    }
    DoubleEvaluator* Evaluator(double constant, DoubleEvaluator::Type type, std::vector<DoubleValue*> vars,
                               const std::string& name = "e") {
        auto made = std::make_unique<DoubleEvaluator>();
        made->SetName(name);
        made->constant = constant;
        made->type = type;
        // An evaluator is itself a DoubleValue, so it can be listed here as another evaluator's
        // input. Null entries are passed on as they are.
        for (DoubleValue* v : vars) made->variables.emplace_back(v);
        // Taken before the move, which leaves made empty.
        DoubleEvaluator* raw = made.get();
        owned.push_back(std::move(made));
        return raw;
    }
    // Owns variables and evaluators alike for the whole test, since they refer to each other
    // through pointers.
    std::vector<std::unique_ptr<DoubleValue>> owned;
};

TEST_F(EvaluatorTest, CombinesTheConstantWithTheVariablesByType) {
    using T = DoubleEvaluator::Type;
    // With constant 2 and variables 3 and 4: 2 + 3 + 4 = 9, 2 * 3 * 4 = 24, 2 + (3 - 1) + (4 - 1)
    // = 7 and 2 * (3 + 1) * (4 + 1) = 40. The null variable is skipped; counted as 0 it would turn
    // the product into 0.
    const std::vector<std::pair<T, double>> cases = {
        {T::Sum, 9.0}, {T::Product, 24.0}, {T::SubOneSum, 7.0}, {T::AddOneProduct, 40.0}};
    for (const auto& [type, expected] : cases) {
        DoubleEvaluator* e = Evaluator(2.0, type, {Variable(3.0), Variable(4.0), nullptr});
        EXPECT_DOUBLE_EQ(e->GetCurrentValue(), expected) << static_cast<int>(type);
    }
    EXPECT_EQ(Evaluator(2.0, T::Sum, {})->GetCurrentValue(), 2.0);
    EXPECT_EQ(Evaluator(2.0, T::Product, {Variable(3.0), Variable(4.0)})->GetFormulaString(),
              "2 * product(variables) = 24");
    // A type outside the enumeration has no formula, so the text is empty.
    EXPECT_EQ(Evaluator(2.0, static_cast<T>(5), {})->GetFormulaString(), "");
}

TEST_F(EvaluatorTest, ADirectSetOnlyRecalculates) {
    DoubleValue* v = Variable(3.0);
    DoubleEvaluator* e = Evaluator(1.0, DoubleEvaluator::Type::Sum, {v});
    int raised = 0;
    e->OnValueChanged.Add(this, "count", [&raised] { ++raised; });
    // The 100 is discarded. The call logs an error, computes 1 + 3 = 4 and raises the change event
    // once.
    e->SetValue(100.0);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "You can't change evaluator value directly. Instead this will recalculate."));
    EXPECT_DOUBLE_EQ(e->Value(), 4.0);
    EXPECT_EQ(raised, 1);
    // Value does not recompute by itself.
    v->_value = 10.0;
    EXPECT_DOUBLE_EQ(e->Value(), 4.0);
}

TEST_F(EvaluatorTest, AChangePropagatesThroughTwoEnabledEvaluatorsUntilDisabled) {
    DoubleValue* v = Variable(3.0);
    DoubleEvaluator* sum = Evaluator(2.0, DoubleEvaluator::Type::Sum, {v}, "sum");
    // The product takes the sum as its input, so a change of v has to travel through two events: v
    // to sum, then sum to product.
    DoubleEvaluator* product = Evaluator(10.0, DoubleEvaluator::Type::Product, {sum}, "product");
    sum->Enable();
    product->Enable();
    product->Enable();  // enabling twice subscribes once
    EXPECT_EQ(v->OnValueChanged.Count(), 1u);
    EXPECT_EQ(sum->OnValueChanged.Count(), 1u);

    // The sum becomes 2 + 5 = 7, and its own event then brings the product to 10 * 7 = 70.
    v->SetValue(5.0);
    EXPECT_DOUBLE_EQ(sum->Value(), 7.0);
    EXPECT_DOUBLE_EQ(product->Value(), 70.0);

    // Only the last link is cut: the sum still follows v to 3, while the product stays at 70
    // instead of moving to 30.
    product->Disable();
    v->SetValue(1.0);
    EXPECT_DOUBLE_EQ(sum->Value(), 3.0);
    EXPECT_DOUBLE_EQ(product->Value(), 70.0);
}

TEST_F(EvaluatorTest, ACycleEndsWithAnError) {
    DoubleEvaluator* a = Evaluator(1.0, DoubleEvaluator::Type::Sum, {}, "A");
    DoubleEvaluator* b = Evaluator(1.0, DoubleEvaluator::Type::Sum, {a}, "B");
    // B did not exist when A was made, so the loop is closed here: A reads B and B reads A.
    a->variables.emplace_back(b);
    a->Enable();
    b->Enable();
    // A's change notifies B, and B's change notifies A again while its first call is still
    // running. That second entry is logged and stops there; otherwise the two would call each
    // other without end.
    a->Recalculate();
    EXPECT_EQ(Logs().Count(LogLevel::Error, "Evaluator cycle in A"), 1u);
    // A computed 1 + B's old value (0); B then saw A's new value.
    EXPECT_DOUBLE_EQ(a->Value(), 1.0);
    EXPECT_DOUBLE_EQ(b->Value(), 2.0);
}

class RuntimeSetTest : public TestSupport::EngineFixture {};

TEST_F(RuntimeSetTest, AddingAnItemAlreadyPresentChangesNothing) {
    GameObjectRuntimeSet set;
    int raised = 0;
    // One handler counts additions and removals alike, since both raise the same event.
    set.OnMainEvent().Add(this, "count", [&raised] { ++raised; });
    Engine::SceneObject* a = MakeObject("A");
    set.Add(a);
    set.Add(a);
    EXPECT_EQ(set.list.size(), 1u);
    EXPECT_EQ(raised, 1);
    // This object was never in the set, so removing it has to be as silent as adding a duplicate.
    set.Remove(MakeObject("B"));
    EXPECT_EQ(raised, 1);
    set.Remove(a);
    EXPECT_TRUE(set.list.empty());
    EXPECT_EQ(raised, 2);
}

class DataSetterTest : public TestSupport::EngineFixture {};

TEST_F(DataSetterTest, ReactsOnlyToChannelsItListensTo) {
    auto* giver = MakeObjectWith<ScoreGiver>("Giver");
    auto* sink = MakeObjectWith<Sink>("Sink");
    Engine::SceneObject* setterObject = MakeObject("Setter");
    // Kept inactive during setup, because on an active object the setter would be enabled before
    // its source and rules are in place.
    setterObject->SetActive(false);
    auto* setter = setterObject->AddComponent<DataSetter>();
    setter->dataSource = giver;
    SetRule rule;
    // This path is read from the data source, whereas the target below carries its own object.
    rule.getPath = {"score"};
    rule.setTarget = ReflectionTarget(sink, {"received"});
    setter->setRules.push_back(rule);
    // Set before activation, so the value copied on enable can be checked without a channel event.
    giver->score = 1;
    setterObject->SetActive(true);
    EXPECT_EQ(sink->received, 1);  // set on enable
    EXPECT_EQ(giver->OnDataChanged().Count(), 1u);

    struct Case {
        int channel;
        int score;
        int expected;
    };
    // Channels are bit masks, and the setter responds to bit 1. Channel 2 leaves the old 1 in
    // place, 1 copies 6, 1 | 2 = 3 shares the bit and copies 7, and 4 does not, so 8 is not
    // copied.
    for (const Case& c : {Case{2, 5, 1}, Case{1, 6, 6}, Case{1 | 2, 7, 7}, Case{4, 8, 7}}) {
        giver->score = c.score;
        giver->OnDataChanged().Invoke(c.channel);
        EXPECT_EQ(sink->received, c.expected) << "channel " << c.channel;
    }

    setter->SetEnabled(false);
    // Disabling takes the handler off the giver, so later events no longer reach the setter.
    EXPECT_EQ(giver->OnDataChanged().Count(), 0u);
    EXPECT_EQ(giver->DataChannelLabels().size(), 11u);
}

}  // namespace
