/*
 * Tests the small components around data binding: providers that raise change events, a formatter
 * and a text joiner that write to a text widget, a logger, an object activator and a method
 * trigger. Each test builds its objects in a scene made anew by the fixture, wires them by hand
 * and checks the text, the counters or the captured log. Data typically runs from a provider
 * through a DataBinder to a target member, and in one test on through a Formatter to the widget.
 * Several components resolve their target once, so the wiring has to be complete before the first
 * use.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/binding/DataBinder.h"
#include "foundation/binding/Formatter.h"
#include "foundation/binding/GameObjectActivator.h"
#include "foundation/binding/Logify.h"
#include "foundation/binding/ObjectDataProvider.h"
#include "foundation/binding/PrimitiveDataProvider.h"
#include "foundation/binding/TextConcat.h"
#include "foundation/reflection/MethodTrigger.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Text.h"
#include "tests/foundation/binding/BindingTestTypes.h"
#include "tests/support/EngineFixture.h"

namespace {

using BindingTests::Gauge;
using Engine::Any;
using Engine::LogLevel;

// What a provider raised, in order.
struct Raised {
    IDataProvider* provider;
    std::int32_t flags;
    Any data;
};

// Stores what the attached providers raise, in one list across them, so a test can check the order
// between providers. The handler captures this recorder's address, so the recorder must still
// exist whenever an attached provider raises.
class Recorder {
public:
    void Attach(IDataProvider& provider) {
        provider.AddOnDataChangedEvent(
            DataChangedHandler(this, "record", [this](IDataProvider* p, std::int32_t f, const Any& d) {
                raised.push_back({p, f, d});
            }));
    }
    std::vector<Raised> raised;
};

class BindingComponentsTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, and the scene is then made on top of it, before a test
        // creates objects.
        EngineFixture::SetUp();
        MakeScene();
    }
};

TEST_F(BindingComponentsTest, ProvidersRaiseThemselvesOrTheirDataWithEveryFilter) {
    auto* primitive = MakeObjectWith<PrimitiveDataProvider>("Primitive");
    auto* object = MakeObjectWith<ObjectDataProvider>("Object");
    auto* formatter = MakeObjectWith<Formatter>("Formatter");
    // Gives the formatter a real text member to write to; its setters format at once, so without a
    // valid target they would log errors.
    formatter->sceneObject()->AddComponent<Engine::UI::Text>();
    formatter->target = DataBinder::Member(Engine::Ref<Engine::Object>(formatter->GetComponent<Engine::UI::Text>()),
                                           "text");
    Recorder recorder;
    recorder.Attach(*primitive);
    recorder.Attach(*object);
    recorder.Attach(*formatter);

    primitive->TriggerChanged();
    object->SetData(Engine::Ref<Engine::Object>(primitive));
    formatter->SetParam1("a");
    formatter->SetParam2("b");
    formatter->SetTemplate("{1}{0}");
    formatter->TriggerChanged();

    ASSERT_EQ(recorder.raised.size(), 6u);
    EXPECT_EQ(recorder.raised[0].provider, primitive);
    EXPECT_EQ(recorder.raised[0].data, BindableObjects::Box(primitive));
    EXPECT_EQ(recorder.raised[1].provider, object);
    // An object provider raises the object it holds and not itself. The cast matters because the
    // data is boxed as an Engine::Object pointer, while the primitive boxes its own type.
    EXPECT_EQ(recorder.raised[1].data, BindableObjects::Box(static_cast<Engine::Object*>(primitive)));
    for (std::size_t i = 2; i < 6; ++i) {
        EXPECT_EQ(recorder.raised[i].provider, formatter);
        EXPECT_EQ(recorder.raised[i].data, BindableObjects::Box(formatter));
    }
    for (const Raised& r : recorder.raised) EXPECT_EQ(r.flags, DataBinder::FlagAll);

    for (IDataProvider* provider : std::vector<IDataProvider*>{primitive, object, formatter}) {
        EXPECT_EQ(provider->BindingFilters(), std::vector<std::string>{"default"});
    }
    EXPECT_EQ(primitive->GetDataType(), std::optional<std::type_index>(typeid(PrimitiveDataProvider)));
    // The type reported is that of the object held, although the reference is to a plain
    // Engine::Object. With no data there is no type at all, as checked below.
    EXPECT_EQ(object->GetDataType(), std::optional<std::type_index>(typeid(PrimitiveDataProvider)));
    object->SetData(nullptr);
    EXPECT_FALSE(object->GetDataType().has_value());
    EXPECT_FALSE(object->GetData().HasValue());
}

TEST_F(BindingComponentsTest, ABinderFollowsAnObjectProviderToItsNewData) {
    auto* first = MakeObjectWith<PrimitiveDataProvider>("First");
    first->aString = "one";
    first->securedDouble = Vesk::SecuredDouble(1500.0);
    auto* provider = MakeObjectWith<ObjectDataProvider>("Holder");
    provider->data = Engine::Ref<Engine::Object>(first);
    auto* label = MakeObjectWith<Engine::UI::Text>("Label");
    Engine::SceneObject* binderObject = MakeObject("Binder");
    // The object is switched off before the binder is added, so the provider and targets are in
    // place when activation reaches it.
    binderObject->SetActive(false);
    auto* binder = binderObject->AddComponent<DataBinder>();
    binder->provider = Engine::Ref<Engine::Object>(provider);
    DataBinder::BindingTarget target;
    target.paths = {"aString"};
    target.target = DataBinder::Member(Engine::Ref<Engine::Object>(label), "text");
    binder->targets = {target};
    binderObject->SetActive(true);

    auto* second = MakeObjectWith<PrimitiveDataProvider>("Second");
    second->aString = "two";
    // SetData raises the change itself, so no TriggerChanged is needed: the binder reads aString
    // from the second object and the label shows "two".
    provider->SetData(Engine::Ref<Engine::Object>(second));
    EXPECT_EQ(label->text(), "two");
}

TEST_F(BindingComponentsTest, DataChangedEventCopiesStartWithoutHandlers) {
    auto* primitive = MakeObjectWith<PrimitiveDataProvider>("Primitive");
    Recorder recorder;
    recorder.Attach(*primitive);
    // Instantiate copies the component, but the copy's event starts empty. Were the handlers
    // copied too, the clone's change below would land in the original's recorder.
    auto* clone = Engine::Object::Instantiate(*primitive);
    EXPECT_EQ(primitive->OnDataChangedEvent.Count(), 1u);
    EXPECT_EQ(clone->OnDataChangedEvent.Count(), 0u);
    clone->TriggerChanged();
    EXPECT_TRUE(recorder.raised.empty());
}

TEST_F(BindingComponentsTest, FormatterWritesItsTemplateFilledWithBothParameters) {
    struct Case {
        const char* templ;
        const char* p1;
        const char* p2;
        const char* expected;
    };
    // In "{0,4}" the value is padded on the left to four characters, so "ab" gets two spaces on
    // top of the one in the template. Doubled braces come out as single ones, and an index with no
    // parameter, "{2}", stays in the text as written without an error.
    const Case cases[] = {
        {"{0}", "12", "x", "12"},
        {"{0} / {1}", "3", "10", "3 / 10"},
        {"Level {1}: {0,4}", "ab", "7", "Level 7:   ab"},
        {"{{0}}", "a", "b", "{0}"},
        {"{2}", "a", "b", "{2}"},
        {"", "a", "b", ""},
    };
    auto* text = MakeObjectWith<Engine::UI::Text>("Label");
    auto* formatter = text->sceneObject()->AddComponent<Formatter>();
    formatter->target = DataBinder::Member(Engine::Ref<Engine::Object>(text), "text");
    for (const Case& c : cases) {
        formatter->SetParam1(c.p1);
        formatter->SetParam2(c.p2);
        // Each setter formats again, so the widget passes through mixtures of the old template and
        // new parameters. The template goes in last, and the text is compared after that.
        formatter->SetTemplate(c.templ);
        EXPECT_EQ(formatter->Text(), c.expected) << c.templ;
        EXPECT_EQ(text->text(), c.expected) << c.templ;
    }
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

TEST_F(BindingComponentsTest, FormatterWithAnInvalidTargetReportsAtEachFormatAndNeverResolvesAgain) {
    auto* text = MakeObjectWith<Engine::UI::Text>("Label");
    auto* formatter = MakeObjectWith<Formatter>("Price");
    // The widget has no member called "txt", so resolving the target fails.
    formatter->target = DataBinder::Member(Engine::Ref<Engine::Object>(text), "txt");
    formatter->Format();
    formatter->_Format(Any(5));
    const auto errors = Logs().Messages(LogLevel::Error);
    // Format and _Format each report once. The failure is remembered, but it does not silence
    // later attempts.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "[Formatter] Target is not valid (gameObject=Price)");
    EXPECT_EQ(Logs().Entries()[0].context, "Price (Formatter)");

    // Fixing the wiring afterwards does not help: the target resolved once.
    formatter->target.member = "text";
    // Setting a parameter formats again and logs the third error. The widget stays empty because
    // the earlier failed resolution still stands.
    formatter->SetParam1("9");
    EXPECT_EQ(text->text(), "");
    EXPECT_EQ(Logs().Count(LogLevel::Error), 3u);
}

TEST_F(BindingComponentsTest, ABinderCanDriveAFormatterParameter) {
    auto* primitive = MakeObjectWith<PrimitiveDataProvider>("Primitive");
    auto* text = MakeObjectWith<Engine::UI::Text>("Label");
    auto* formatter = text->sceneObject()->AddComponent<Formatter>();
    formatter->target = DataBinder::Member(Engine::Ref<Engine::Object>(text), "text");
    formatter->SetTemplate("x{0}");
    Engine::SceneObject* binderObject = MakeObject("Binder");
    binderObject->SetActive(false);
    auto* binder = binderObject->AddComponent<DataBinder>();
    binder->provider = Engine::Ref<Engine::Object>(primitive);
    DataBinder::BindingTarget target;
    target.paths = {"anInt"};
    // Param1 takes text while anInt is a number, so the value is converted on the way.
    target.converter.type = DataConverter::Type::String;
    target.target = DataBinder::Member(Engine::Ref<Engine::Object>(formatter), "Param1");
    binder->targets = {target};
    binderObject->SetActive(true);

    primitive->anInt = 50;
    // The change travels through both components: the binder reads 50, converts it to "50" and
    // sets Param1, and the formatter then fills "x{0}" and writes "x50".
    primitive->TriggerChanged();
    EXPECT_EQ(text->text(), "x50");
}

TEST_F(BindingComponentsTest, TextConcatJoinsTextsWithItsSeparator) {
    struct Case {
        std::string start;
        std::string separator;
        std::vector<Any> appended;
        std::string expected;
    };
    // The separator depends on whether the widget already has text, not on the value appended. An
    // empty value on empty text leaves it empty, so "b" follows with no separator, while an empty
    // value after "a" still adds one and gives "a-".
    const Case cases[] = {
        {"", "\n", {Any(std::string("a"))}, "a"},
        {"", "\n", {Any(std::string("a")), Any(std::string("b"))}, "a\nb"},
        {"x", ", ", {Any(2.5), Any(true)}, "x, 2.5, True"},
        {"", ", ", {Any(), Any(std::string("b"))}, "b"},
        {"a", "-", {Any()}, "a-"},
    };
    auto* text = MakeObjectWith<Engine::UI::Text>("Log");
    auto* concat = text->sceneObject()->AddComponent<TextConcat>();
    EXPECT_EQ(concat->Text(), text);
    for (const Case& c : cases) {
        concat->separator = c.separator;
        // Clear replaces the whole text with its argument, which also removes what the previous
        // case left behind.
        concat->Clear(Any(c.start));
        for (const Any& value : c.appended) concat->Append(value);
        EXPECT_EQ(text->text(), c.expected);
    }
    concat->Clear(Any(7));
    EXPECT_EQ(text->text(), "7");
    // An empty value clears the widget to an empty string, where a number such as 7 is written as
    // its text.
    concat->Clear(Any());
    EXPECT_EQ(text->text(), "");
}

TEST_F(BindingComponentsTest, TextConcatWithoutAWidgetReportsInsteadOfFailing) {
    auto* concat = MakeObjectWith<TextConcat>("Lonely");
    // The object has no Text component, so the lookup gives null and Append logs an error that
    // names the object instead of using the pointer.
    EXPECT_EQ(concat->Text(), nullptr);
    concat->Append(Any(std::string("a")));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "[TextConcat] No text widget (gameObject=Lonely)"));
}

TEST_F(BindingComponentsTest, LogifyBuildsItsMessageAndWritesTheInfoLog) {
    auto* logify = MakeObjectWith<Logify>("Trace");
    // The format keeps one decimal, and 1.25 is rounded up at the half to 1.3.
    logify->clearFormat = "start {0:0.0}";
    logify->separator = "|";
    logify->Clear(Any(1.25));
    EXPECT_EQ(logify->msg, "start 1.3");
    logify->Append(Any(std::string("b")));
    EXPECT_EQ(logify->msg, "start 1.3|b");
    // Clear and Append build the message without writing to the log.
    EXPECT_EQ(Logs().Count(LogLevel::Info), 0u);
    // Out appends its value and then writes the whole message. Log, on the next line, writes its
    // value alone and leaves msg as it was.
    logify->Out(Any(3));
    logify->Log(Any(false));
    EXPECT_EQ(logify->msg, "start 1.3|b|3");
    EXPECT_EQ(Logs().Messages(LogLevel::Info), (std::vector<std::string>{"start 1.3|b|3", "False"}));
}

TEST_F(BindingComponentsTest, GameObjectActivatorTriggersOnEachActivationFromOff) {
    auto* gauge = MakeObjectWith<Gauge>("Gauge");
    Engine::SceneObject* panel = MakeObject("Panel");
    auto* activator = panel->AddComponent<GameObjectActivator>();
    activator->activeTrigger.target = Engine::Ref<Engine::Object>(gauge);
    activator->activeTrigger.method = "Pulse";
    struct Step {
        bool active;
        int pulses;
    };
    // Pulse is overloaded, but a trigger only looks at public methods without parameters.
    const Step steps[] = {{true, 1}, {true, 1}, {false, 1}, {false, 1}, {true, 2}};
    for (const Step& step : steps) {
        activator->Activate(step.active);
        EXPECT_EQ(panel->activeSelf(), step.active);
        EXPECT_EQ(activator->activated, step.active);
        EXPECT_EQ(gauge->pulses, step.pulses);
    }
}

TEST_F(BindingComponentsTest, MethodTriggerResolvesOncePublicParameterlessMethodsOnly) {
    auto* gauge = MakeObjectWith<Gauge>("Gauge");
    struct Case {
        const char* method;
        int pulses;
    };
    const Case cases[] = {{"Pulse", 1}, {"Hidden", 0}, {"Receive", 0}, {"Missing", 0}, {"", 0}};
    for (const Case& c : cases) {
        // The gauge is shared by the cases, so its counter is reset, while each case gets a new
        // trigger because a trigger resolves its method once.
        gauge->pulses = 0;
        Vesk::MethodTrigger trigger;
        trigger.target = Engine::Ref<Engine::Object>(gauge);
        trigger.method = c.method;
        trigger.Trigger();
        EXPECT_EQ(gauge->pulses, c.pulses) << c.method;
        // Set even when no method was found: a failed lookup also counts as the one attempt.
        EXPECT_TRUE(trigger.inited);
    }

    // A target given after the first trigger is never looked at.
    gauge->pulses = 0;
    Vesk::MethodTrigger late;
    late.method = "Pulse";
    // There is no target yet, and this call uses up the single lookup. The target assigned next is
    // therefore ignored.
    late.Trigger();
    late.target = Engine::Ref<Engine::Object>(gauge);
    late.Trigger();
    EXPECT_EQ(gauge->pulses, 0);

    // A destroyed target is skipped.
    Vesk::MethodTrigger gone;
    gone.target = Engine::Ref<Engine::Object>(gauge);
    gone.method = "Pulse";
    // Resolves the method while the gauge is still alive, so the later Trigger meets a found
    // method whose object is gone. The gauge pointer must not be used after the destroy.
    gone.Init();
    Engine::Object::DestroyImmediate(gauge->sceneObject());
    EXPECT_NO_THROW(gone.Trigger());
}

}  // namespace
