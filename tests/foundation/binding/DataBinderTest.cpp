/*
 * Checks how a DataBinder carries values from a provider to its targets: a raised mask is held
 * against the binder's flag, each target's path is walked from the provider's data, and the value
 * found is converted and written to a member or passed to a method. The fixture gives each test a
 * view over a wallet and a text label, and MakeBinder adds a binder that is wired before its
 * object becomes active. Writes start from the view's change event, from enabling or from direct
 * Bind calls, and the tests then look at the label, a gauge or the log.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/binding/DataBinder.h"
#include "foundation/binding/DataProviderExtension.h"
#include "foundation/binding/ScriptDataProvider.h"
#include "foundation/binding/TextConcat.h"
#include "platform/core/Object.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/foundation/binding/BindingTestTypes.h"
#include "tests/support/EngineFixture.h"

namespace {

using BindingTests::Gauge;
using BindingTests::ShopView;
using BindingTests::Wallet;
using Engine::Any;
using Engine::LogLevel;
using Type = DataConverter::Type;

// Only fills in the wiring: paths holds the member names to walk from the provider's data, one
// step per entry. Neither the path nor the target member is looked up here; that waits for the
// binder's Init. With the default type the value is written unconverted.
DataBinder::BindingTarget TargetOf(Engine::Object* target, std::string member, std::vector<std::string> paths,
                                   Type type = Type::None, std::string format = "{0}") {
    DataBinder::BindingTarget binding;
    binding.paths = std::move(paths);
    binding.target = DataBinder::Member(Engine::Ref<Engine::Object>(target), std::move(member));
    binding.converter.type = type;
    binding.converter.format = std::move(format);
    return binding;
}

class DataBinderTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MakeScene();
        view = MakeObjectWith<ShopView>("Shop");
        wallet.gold = 1250.0;
        wallet.owner = "Ann";
        // The view keeps a raw pointer to the fixture's own wallet, so a test can change the
        // wallet directly and the next read through the view sees it.
        view->wallet = &wallet;
        view->title = "Bakery";
        view->level = 4;
        label = MakeObjectWith<Engine::UI::Text>("Label");
    }

    // A binder on an inactive object, wired, then switched on so that it wakes with its wiring.
    DataBinder* MakeBinder(Engine::Object* provider, std::vector<DataBinder::BindingTarget> targets,
                           std::int32_t flag = 1, bool bindOnEnable = false) {
        Engine::SceneObject* object = MakeObject("Binder");
        // On an active object the component would wake inside AddComponent, with no provider and
        // no targets yet.
        object->SetActive(false);
        auto* binder = object->AddComponent<DataBinder>();
        binder->provider = Engine::Ref<Engine::Object>(provider);
        binder->targets = std::move(targets);
        binder->flag = flag;
        binder->bindOnEnable = bindOnEnable;
        // Waking resolves the targets and subscribes to the provider, so everything above must be
        // set by now. With bindOnEnable the first write has already happened when this call
        // returns.
        object->SetActive(true);
        return binder;
    }

    Wallet wallet;
    ShopView* view = nullptr;
    Engine::UI::Text* label = nullptr;
};

// One shared bit is enough for a write. Flag 2 with mask 6 gives 2 & 6 = 2 and writes; flag 6 with
// mask 1 gives 0 and does not.
TEST_F(DataBinderTest, WritesWhenTheRaisedMaskMeetsTheBindersFlag) {
    struct Case {
        std::int32_t flag;
        std::int32_t raised;
        bool writes;
    };
    // The edge rows: a flag of 0 shares no bit even with -1, which has every bit set, and 0xFFFF
    // covers bits 0 to 15, so it meets 0x8000 but not 0x10000.
    const Case cases[] = {
        {1, 1, true},          {1, 2, false},       {2, 6, true},      {6, 1, false},
        {0, 0xFFFF, false},    {0, -1, false},      {0xFFFF, 4, true}, {0xFFFF, 0x8000, true},
        {0xFFFF, 0x10000, false}, {0xFFFF, 0, false}, {1, -1, true},
    };
    for (const Case& c : cases) {
        label->SetText("untouched");
        DataBinder* binder = MakeBinder(view, {TargetOf(label, "text", {"title"})}, c.flag);
        view->Raise(c.raised);
        EXPECT_EQ(label->text(), c.writes ? "Bakery" : "untouched") << "flag " << c.flag << " mask " << c.raised;
        // A binder left alive would stay subscribed to the same view and write in later rows. The
        // first row's binder, with flag 1, would answer the mask of 1 in the {6, 1} row and break
        // it.
        Engine::Object::DestroyImmediate(binder->sceneObject());
    }
}

TEST_F(DataBinderTest, TheProvidersFilterNamesGiveTheMaskBinderFlagsMatch) {
    struct Case {
        std::vector<std::string> names;
        std::int32_t mask;
    };
    // A name's position in the provider's list gives its bit: default is 1, progress 2 and upgrade
    // 4, so progress with upgrade gives 6. The bits are combined with or, so upgrade named twice
    // stays 4 instead of adding up to 8. Names are matched with their case, so "Default" gives 0
    // like an unknown name.
    const Case cases[] = {
        {{"default"}, 1},
        {{"upgrade"}, 4},
        {{"progress", "upgrade"}, 6},
        {{"upgrade", "upgrade"}, 4},
        {{"unknown"}, 0},
        {{}, 0},
        {{"Default"}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataProviderExtension::GetFilters(*view, c.names), c.mask) << ::testing::PrintToString(c.names);
    }
    EXPECT_EQ(DataProviderExtension::GetFilters(*view, {"default", "progress"}), 3);

    // A mask of unknown names is answered by no binder, not even one that wants everything.
    label->SetText("untouched");
    MakeBinder(view, {TargetOf(label, "text", {"title"})}, DataBinder::FlagAll);
    // The mask is 0 here, which has no bit in common with any flag.
    view->Raise(DataProviderExtension::GetFilters(*view, {"unknown"}));
    EXPECT_EQ(label->text(), "untouched");
}

TEST(DataProviderMaskTest, FilterIndicesWrapAroundThirtyTwoBits) {
    // The masks depend on the list of names alone, so the event and data methods of this provider
    // do nothing.
    class ManyFilters : public IDataProvider {
    public:
        void AddOnDataChangedEvent(const DataChangedHandler&) override {}
        void RemoveOnDataChangedEvent(const DataChangedHandler&) override {}
        std::optional<std::type_index> GetDataType() override { return std::nullopt; }
        Any GetData() override { return Any(); }
        const std::vector<std::string>& BindingFilters() const override { return names; }
        std::vector<std::string> names;
    } provider;
    // Thirty-four names give indices 0 to 33, two more than the mask has bits. f31 takes the sign
    // bit, f32 wraps to bit 0 and gives 1, and f33 wraps to bit 1, so together with f0 it gives 2
    // | 1 = 3.
    for (int i = 0; i < 34; ++i) provider.names.push_back("f" + std::to_string(i));
    EXPECT_EQ(DataProviderExtension::GetFilters(provider, {"f31"}), std::int32_t(0x80000000u));
    EXPECT_EQ(DataProviderExtension::GetFilters(provider, {"f32"}), 1);
    EXPECT_EQ(DataProviderExtension::GetFilters(provider, {"f33", "f0"}), 3);
}

TEST_F(DataBinderTest, PathsWalkMembersFromTheProvidersData) {
    Wallet partner;
    partner.owner = "Bob";
    // partner.next stays null, and the row that names "next" twice relies on it: the first step
    // reaches partner, the second a null pointer.
    wallet.next = &partner;
    struct Case {
        std::vector<std::string> paths;
        Type type;
        std::string expected;
    };
    // A step may be a field, a property or a method without arguments: Gold reads 1250 through the
    // wallet, and Twice gives 4 * 2 = 8. Rows that end in a number or an object ask for
    // Type::String, because the label's text takes only a string.
    const Case cases[] = {
        {{"title"}, Type::None, "Bakery"},
        {{"wallet", "owner"}, Type::None, "Ann"},
        {{"wallet", "next", "owner"}, Type::None, "Bob"},
        {{"Gold"}, Type::String, "1250"},
        {{"Twice"}, Type::String, "8"},
        {{"wallet", "gold"}, Type::String, "1250"},
        // A name that resolves to nothing ends the path: the value reached before it is written.
        {{"wallet", "missing", "owner"}, Type::String, "BindingTests.Wallet"},
        {{"missing", "title"}, Type::String, "Shop (BindingTests.ShopView)"},
        // An empty path writes the data object itself.
        {{}, Type::String, "Shop (BindingTests.ShopView)"},
        // A null reference on the way reads as none, which is converted and written.
        {{"wallet", "next", "next", "owner"}, Type::String, ""},
        // Static members are read without an instance.
        {{"motto"}, Type::None, "Work hard"},
    };
    for (const Case& c : cases) {
        // Reset for each row, so that an expected empty text proves that none was written and not
        // that the write was left out.
        label->SetText("untouched");
        DataBinder* binder = MakeBinder(view, {TargetOf(label, "text", c.paths, c.type)});
        binder->Bind();
        EXPECT_EQ(label->text(), c.expected) << ::testing::PrintToString(c.paths);
        Engine::Object::DestroyImmediate(binder->sceneObject());
    }
    // Unknown names and null references on a path are ordinary outcomes, so none of the rows may
    // log an error.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

// Raise sends the text "ignored" as the event's data. The label can show the owner only if the
// binder asks the provider again.
TEST_F(DataBinderTest, TheChangeEventRereadsTheProviderInsteadOfUsingItsData) {
    DataBinder* binder = MakeBinder(view, {TargetOf(label, "text", {"wallet", "owner"})});
    // Reset so that the counts below cover the raises alone and not reads made while the binder
    // was being wired.
    view->dataReads = 0;
    wallet.owner = "Cleo";
    view->Raise(1);
    EXPECT_EQ(label->text(), "Cleo");
    EXPECT_EQ(view->dataReads, 1);
    // A binder whose flag misses the mask still reads the data but writes nothing.
    wallet.owner = "Dan";
    view->Raise(2);
    EXPECT_EQ(label->text(), "Cleo");
    EXPECT_EQ(view->dataReads, 2);

    // Bind(data) and Bind(flags, data) write the given data.
    ShopView* other = MakeObjectWith<ShopView>("Other");
    other->title = "Villa";
    binder->targets = {TargetOf(label, "text", {"title"})};
    // The new target arrives without a resolved path or member, so Init has to run before the next
    // Bind.
    binder->Init();
    binder->Bind(BindableObjects::Box(other));
    EXPECT_EQ(label->text(), "Villa");
    // The binder's flag is 1. Mask 2 shares no bit with it, so "Villa" stays; mask 3 contains bit
    // 1, so the view's title replaces it.
    binder->Bind(2, BindableObjects::Box(view));
    EXPECT_EQ(label->text(), "Villa");
    binder->Bind(3, BindableObjects::Box(view));
    EXPECT_EQ(label->text(), "Bakery");
}

// With bindOnEnable the binder writes on waking and on each later enabling, without waiting for a
// change event.
TEST_F(DataBinderTest, BindOnEnableWritesEachTimeTheBinderIsEnabled) {
    DataBinder* binder = MakeBinder(view, {TargetOf(label, "text", {"title"})}, 1, true);
    EXPECT_EQ(label->text(), "Bakery");
    view->title = "Office";
    binder->SetEnabled(false);
    EXPECT_EQ(label->text(), "Bakery");
    // The title changed while the binder was off and no event was raised, so this write comes from
    // enabling alone and takes the data as it is now.
    binder->SetEnabled(true);
    EXPECT_EQ(label->text(), "Office");

    // The first binder is still alive, but nothing is raised from here on, so only the binders
    // made below could change the label.
    label->SetText("untouched");
    MakeBinder(view, {TargetOf(label, "text", {"title"})}, 1, false);
    EXPECT_EQ(label->text(), "untouched");
    // A flag of 0 never writes, not even on enable or an explicit Bind().
    DataBinder* silent = MakeBinder(view, {TargetOf(label, "text", {"title"})}, DataBinder::FlagNone, true);
    silent->Bind();
    silent->Bind(Any(std::string("x")));
    EXPECT_EQ(label->text(), "untouched");
}

// The subscription lasts as long as the component and does not follow its enabled state: disabling
// leaves the handler in place, destroying the object removes it.
TEST_F(DataBinderTest, ADisabledBinderKeepsWritingAndADestroyedOneUnsubscribes) {
    DataBinder* binder = MakeBinder(view, {TargetOf(label, "text", {"title"})});
    EXPECT_EQ(view->OnDataChangedEvent.Count(), 1u);
    binder->SetEnabled(false);
    view->title = "Yacht";
    view->Raise(1);
    EXPECT_EQ(label->text(), "Yacht");

    // Init again does not subscribe twice.
    binder->Init();
    EXPECT_EQ(view->OnDataChangedEvent.Count(), 1u);

    Engine::Object::DestroyImmediate(binder->sceneObject());
    // A handler left behind would call into a destroyed binder at the next raise. The label still
    // showing "Yacht" after "Park" is raised confirms that nothing ran.
    EXPECT_EQ(view->OnDataChangedEvent.Count(), 0u);
    view->title = "Park";
    view->Raise(1);
    EXPECT_EQ(label->text(), "Yacht");
}

// A plain scene object is a valid reference but not an IDataProvider. The binder then has no data
// type to resolve paths against, so the chain stays empty.
TEST_F(DataBinderTest, AnObjectThatIsNoProviderGivesNoChainsAndNoBinding) {
    Engine::SceneObject* plain = MakeObject("Plain");
    DataBinder* binder = MakeBinder(plain, {TargetOf(label, "text", {"title"})}, DataBinder::FlagAll, true);
    EXPECT_EQ(binder->dataProvider(), nullptr);
    EXPECT_TRUE(binder->targets[0].chain.wrappers.empty());
    EXPECT_FALSE(binder->ProviderDataType().has_value());
    // The target member itself still resolves.
    EXPECT_TRUE(binder->targets[0].target.IsValid());
    // Neither bindOnEnable above nor this explicit call writes, so the label keeps the empty text
    // it started with.
    binder->Bind();
    EXPECT_EQ(label->text(), "");
}

// A ScriptDataProvider names a class as text and holds no instance of it. GetDataType turns the
// name into a type, GetData gives none, and paths start at the type's static members.
TEST_F(DataBinderTest, AStaticProviderReadsStaticMembersOnly) {
    auto* provider = MakeObjectWith<ScriptDataProvider>("Statics");
    provider->type = "BindingTests.Tuning";
    EXPECT_EQ(provider->GetDataType(), std::optional<std::type_index>(typeid(BindingTests::Tuning)));
    EXPECT_FALSE(provider->GetData().HasValue());
    auto* gauge = MakeObjectWith<Gauge>("Gauge");
    DataBinder* binder = MakeBinder(provider, {TargetOf(label, "text", {"maxLevel"}, Type::String),
                                               TargetOf(gauge, "Receive", {"instanceOnly"})});
    binder->Bind();
    EXPECT_EQ(label->text(), "100");
    // The instance member has no instance to be read from: none is passed on.
    ASSERT_EQ(gauge->received.size(), 1u);
    EXPECT_FALSE(gauge->received[0].HasValue());

    // The changed name counts at the next GetDataType call, and a name that is not registered
    // gives no type instead of an error.
    provider->type = "No.Such.Type";
    EXPECT_FALSE(provider->GetDataType().has_value());
}

// A failing write is caught and logged target by target, so it stops neither the later targets of
// the same binder nor the handlers that come after it on the event.
TEST_F(DataBinderTest, AMisWiredTargetIsLoggedAndTheOtherTargetsAndHandlersStillRun) {
    auto* gauge = MakeObjectWith<Gauge>("Gauge");
    auto* icon = MakeObjectWith<Engine::UI::Image>("Icon");
    MakeBinder(view, {
                         TargetOf(label, "text", {"level"}),              // an int into a text
                         TargetOf(gauge, "Value", {"level"}, Type::Int),  // fine
                         TargetOf(icon, "sprite", {"title"}),             // fine
                     });
    DataBinder* throwing = MakeBinder(view, {TargetOf(gauge, "Value", {"level"}, Type::Int)});
    // Log messages name the binder's scene object, so a name of its own tells this binder's errors
    // from those of the first.
    throwing->sceneObject()->SetName("NegativeBinder");
    int later = 0;
    // Subscribed after both binders, so it counts up only if their failures do not break off the
    // event.
    view->OnDataChangedEvent.Add(&later, "count", [&later](IDataProvider*, std::int32_t, const Any&) { ++later; });

    view->level = 6;
    EXPECT_NO_THROW(view->Raise(1));
    EXPECT_EQ(label->text(), "");
    EXPECT_EQ(gauge->Value(), 6);
    EXPECT_EQ(icon->sprite(), "Bakery");
    EXPECT_EQ(later, 1);
    // At level 6 only the label's target fails, since an int does not go into a text. Both gauge
    // targets accept the 6, which leaves exactly one error.
    ASSERT_EQ(Logs().Count(LogLevel::Error), 1u);
    const auto entry = Logs().Entries().back();
    EXPECT_NE(entry.message.find("[DataBinder] Cannot write text of Label (Engine.UI.Text) (gameObject=Binder)"),
              std::string::npos)
        << entry.message;
    EXPECT_EQ(entry.context, "Binder (DataBinder)");

    // The setter's own exception is caught the same way.
    Logs().Clear();
    // A level of -1 makes Gauge::SetValue throw for both binders. The message looked for is the
    // second binder's, and it carries the text of the exception.
    view->level = -1;
    EXPECT_NO_THROW(view->Raise(1));
    EXPECT_EQ(later, 2);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "(gameObject=NegativeBinder): a gauge cannot go below zero"));

    // A target object destroyed after wiring is reported, not dereferenced.
    Logs().Clear();
    view->level = 2;
    // The binder still holds its reference to the icon, which now reads as none in the message.
    // The gauge gets its 2 all the same.
    Engine::Object::DestroyImmediate(icon->sceneObject());
    EXPECT_NO_THROW(view->Raise(1));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Cannot write sprite of none"));
    EXPECT_EQ(gauge->Value(), 2);
}

// When the target is a method, the converted value becomes its argument. With Type::None the
// argument keeps its own type, so Append is given a string once and an int once.
TEST_F(DataBinderTest, MethodTargetsTakeTheConvertedValue) {
    auto* gauge = MakeObjectWith<Gauge>("Gauge");
    auto* concat = label->sceneObject()->AddComponent<TextConcat>();
    DataBinder* binder = MakeBinder(view, {
                                              TargetOf(gauge, "Receive", {"title"}, Type::UpperCaseString),
                                              TargetOf(concat, "Append", {"wallet", "owner"}),
                                              TargetOf(concat, "Append", {"level"}),
                                          });
    binder->Bind();
    ASSERT_EQ(gauge->received.size(), 1u);
    EXPECT_EQ(gauge->received[0], Any(std::string("BAKERY")));
    // Targets are written in the order they are listed, and Append puts a line break between its
    // entries: "Ann" first, then the level 4.
    EXPECT_EQ(label->text(), "Ann\n4");
}

TEST_F(DataBinderTest, ATextConversionIsRebuiltForEveryWriteOfEachTarget) {
    // Each target keeps its converted text between writes; long and short texts alternate so that
    // a text left from the write before, or one shared between targets, shows.
    auto* second = MakeObjectWith<Engine::UI::Text>("Second");
    auto* gauge = MakeObjectWith<Gauge>("Gauge");
    MakeBinder(view, {TargetOf(label, "text", {"title"}, Type::String, "Title: {0}"),
                      TargetOf(second, "text", {"level"}, Type::String, "{0:00} levels and counting"),
                      TargetOf(gauge, "Receive", {"level"}, Type::String, "L{0}")});
    struct Round {
        std::string title;
        int level;
    };
    // The titles go from long to one letter, to empty and back to middling, while the level has
    // one, two or three digits. "{0:00}" pads to two digits, so 3 gives "03" and 100 stays "100".
    const std::vector<Round> rounds = {{"A very long shop title indeed", 3}, {"B", 12}, {"", 7}, {"Mid-length", 100}};
    for (const Round& round : rounds) {
        view->title = round.title;
        view->level = round.level;
        view->Raise(1);
        EXPECT_EQ(label->text(), "Title: " + round.title);
        EXPECT_EQ(second->text(), Engine::Format("{0:00} levels and counting", round.level));
    }
    // Checked only after the last round: the gauge keeps each text it was given, so a text changed
    // by a later write would show here.
    ASSERT_EQ(gauge->received.size(), rounds.size());
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        EXPECT_EQ(gauge->received[i], Any("L" + std::to_string(rounds[i].level))) << i;
    }
}

TEST_F(DataBinderTest, AnOverloadedMethodNameIsReportedAndLeftUnresolved) {
    auto* gauge = MakeObjectWith<Gauge>("Gauge");
    DataBinder::Member member(Engine::Ref<Engine::Object>(gauge), "Pulse");
    member.Init();
    EXPECT_FALSE(member.IsValid());
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "BindingTests.Gauge / Pulse / "));
    // Writing through an unresolved member does nothing. Had either overload been picked, pulses
    // would be 1 or 3 instead of 0.
    member.SetValue(Any(3));
    EXPECT_EQ(gauge->pulses, 0);

    // Non-public members resolve too; a missing name does not.
    DataBinder::Member hidden(Engine::Ref<Engine::Object>(gauge), "Hidden");
    hidden.Init();
    EXPECT_TRUE(hidden.IsValid());
    // Hidden takes no argument, so it is invoked on the target directly instead of through
    // SetValue.
    hidden.wrapper.Invoke(hidden.Target());
    EXPECT_EQ(gauge->pulses, 1);
    DataBinder::Member missing(Engine::Ref<Engine::Object>(gauge), "Nothing");
    missing.Init();
    EXPECT_FALSE(missing.IsValid());
    // A write to a name that was never found is ignored and does not throw.
    EXPECT_NO_THROW(missing.SetValue(Any(1)));
}

TEST_F(DataBinderTest, MembersDescribeThemselvesAndClonesStartUnresolved) {
    DataBinder::Member member(Engine::Ref<Engine::Object>(label), "text");
    member.Init();
    // The whole text is compared, spaces and brackets included, so a change to its layout fails
    // here.
    EXPECT_EQ(member.ToString(),
              "Target: Label (Engine.UI.Text)\nMember Name: text\n Member: text (std.string) (Property))");
    member.SetValue(Any(std::string("hi")));
    EXPECT_EQ(member.GetValue(), Any(std::string("hi")));
    EXPECT_FALSE(member.wrapper.IsStatic());

    // Clone takes over the name and the target reference but not the resolved wrapper, so a clone
    // needs its own Init before it can read or write.
    DataBinder::Member copy = member.Clone();
    EXPECT_EQ(copy.member, "text");
    EXPECT_EQ(copy.target, member.target);
    EXPECT_FALSE(copy.IsValid());

    // Without a target there is no type to look the name up in; Init accepts that and leaves the
    // member unresolved.
    DataBinder::Member none(nullptr, "text");
    none.Init();
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(none.TargetType().has_value());
}

// Unlike a target Member, a ProviderMember is used here without a call to Init. It looks its name
// up on the provider's data, so the value read is the view's own wallet pointer.
TEST_F(DataBinderTest, AProviderMemberReadsTheProvidersData) {
    DataBinder::ProviderMember member(Engine::Ref<Engine::Object>(view), "wallet");
    EXPECT_EQ(member.DataProvider(), view);
    EXPECT_EQ(member.MemberType(), std::optional<std::type_index>(typeid(Wallet*)));
    EXPECT_TRUE(member.IsValid());
    EXPECT_EQ(member.GetValue(), Any(&wallet));

    // The label does have a text member, but it is no data provider, so the name is not resolved
    // on it.
    DataBinder::ProviderMember notProvider(Engine::Ref<Engine::Object>(label), "text");
    EXPECT_EQ(notProvider.DataProvider(), nullptr);
    EXPECT_FALSE(notProvider.MemberType().has_value());
    EXPECT_FALSE(notProvider.IsValid());
}

TEST_F(DataBinderTest, AClonedViewWithItsBinderBindsToTheCloneOnly) {
    Engine::SceneObject* holder = MakeTemplate("Card");
    auto* cardView = holder->AddComponent<ShopView>();
    cardView->title = "Original";
    auto* cardLabel = holder->AddComponent<Engine::UI::Text>();
    auto* binder = holder->AddComponent<DataBinder>();
    binder->provider = Engine::Ref<Engine::Object>(cardView);
    binder->targets = {TargetOf(cardLabel, "text", {"title"})};

    // The binder refers to a view and a label on the same object. Cloning has to point both
    // references at the clone's own components, or the raise below would leave the clone's label
    // empty.
    Engine::SceneObject* clone = Engine::Object::Instantiate(*holder);
    auto* clonedView = clone->GetComponent<ShopView>();
    auto* clonedLabel = clone->GetComponent<Engine::UI::Text>();
    clonedView->title = "Copy";
    clonedView->Raise(1);
    EXPECT_EQ(clonedLabel->text(), "Copy");
    EXPECT_EQ(cardLabel->text(), "");
    // The clone's binder has subscribed to the clone's view, and only once. No flag was set, so
    // the raise also relies on the default flag meeting a mask of 1.
    EXPECT_EQ(clonedView->OnDataChangedEvent.Count(), 1u);
}

}  // namespace
