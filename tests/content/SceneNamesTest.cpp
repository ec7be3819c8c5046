// The names the game reaches things by at run time: scene-event handlers, data binders and their
// converters, popups asked for by class, clips, sprites, icons and fonts, resolved in the built
// game scene of each game mode and in the shipped resources; and, on small fixtures with one name
// broken on purpose, the report the check gives for each kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "components/animation/AnimationClipEventTeller.h"
#include "foundation/binding/DataBinder.h"
#include "foundation/binding/Formatter.h"
#include "foundation/binding/SelfDataProvider.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/TypeName.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/content/SceneNames.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameSceneStart.h"
#include "tests/support/ReflectAtLoad.h"
#include "tests/support/TempDir.h"
#include "ui/main/MainGameTabs.h"
#include "ui/popups/CharacterSelectionPopup.h"

namespace SceneNamesTests {

// A provider whose data is itself, with one field of each kind the fixture binds.
class Wallet : public Engine::Behaviour, public SelfDataProvider<Wallet> {
public:
    // The type matters to the fixture: a std::string is what the label's "text" member takes, so
    // the binder target for this field needs no converter, while the double below it needs the
    // String one.
    std::string owner = "Ada";
    double gold = 12.0;
    int pings = 0;
    void Ping() { ++pings; }
    // A reference is returned, so the list is a function-local static that outlives the call. It
    // is built on the first call and shared by every Wallet.
    const std::vector<std::string>& BindingFilters() const override {
        static const std::vector<std::string> filters = {"default"};
        return filters;
    }
};

// A component of a class with no reflection registration.
class Silent : public Engine::Behaviour {};

}  // namespace SceneNamesTests

// The names the fixture resolves come from here. The broken ones in the cases, "ownr" and "Pong",
// are reported because no member is registered under them, so adding a member with such a name
// would make its case fail. The counter pings is left out and cannot be reached by name.
TEST_REFLECT(SceneNamesTests::Wallet) {
    ENGINE_FIELD(owner);
    ENGINE_FIELD(gold);
    ENGINE_METHOD(Ping);
}

namespace SceneNamesTests {
namespace {

// The macro has to come from the build. This constant must stay above kResources, which is built
// from it: globals of one source file are initialised from top to bottom.
const std::filesystem::path kSources = IDLE_SOURCE_DIR;
const std::filesystem::path kResources = kSources / "content" / "resources";

// The folders whose sources the player's game is built from.
std::vector<std::string> GameFolders() {
    // Paths relative to kSources, given to both source scans. The tests folder is not among them,
    // so a popup asked for or an event declared in a test does not count. A new top-level folder
    // of game code has to be added here, or both scans pass over it.
    return {"platform", "foundation", "services", "economy", "components", "presentation", "ui", "stages", "content"};
}

// Every line ends with a line break, the last one too, and an empty list gives "". That lets the
// fixture compare a report with "" and print all its lines when they differ.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// ---- the shipped game ----

// Each scene the game builds, as a player's game builds it: the launcher's (splash and the
// character selection's layer) and the game scene of each game mode (0: the man's world alone,
// 1: both worlds).
enum class Built { Launcher, ManOnly, BothWorlds };

// Each test calls Load to bring up one scene, then walks the live objects. The base fixture
// supplies the engine around it, so a second Load in the same test needs TearDown and SetUp in
// between.
class GameSceneNamesTest : public TestSupport::EngineFixture {
protected:
    // ManOnly passes mode 0 and BothWorlds mode 1 to the start without the launcher, while the
    // launcher has its own start. One frame then runs, so the checks look at a scene that has been
    // stepped once.
    void Load(Built scene) {
        if (scene == Built::Launcher) {
            TestSupport::StartGameFromLauncher(1);
        } else {
            TestSupport::StartGameSceneWithoutLauncher(scene == Built::ManOnly ? 0 : 1);
        }
        Step();
    }
    // The game scene ends while the engine is still up, and only then does the base fixture take
    // the engine down. The popup test ends its scene itself before it calls this, so EndGameScene
    // also has to cope with being called twice in a row.
    void TearDown() override {
        TestSupport::EndGameScene();
        EngineFixture::TearDown();
    }

    // The handlers bound on the scene's buttons: the check must see some at all.
    static std::size_t BoundOnButtons() {
        std::size_t bound = 0;
        // Adds up the bound handlers over all the buttons found. Callers only ask whether the sum
        // is above zero, so adding or removing a button in the game does not break them.
        for (auto* button : Engine::Object::FindObjectsOfType<Engine::UI::Button>(true)) bound += button->onClick.BoundCount();
        return bound;
    }
};

TEST_F(GameSceneNamesTest, EveryNameTheLauncherUsesResolves) {
    // An empty report means that all names resolve, but a scene that never came up would give an
    // empty report as well. The two asserts after the load rule that out before the report is
    // read.
    Load(Built::Launcher);
    ASSERT_NE(Engine::Object::FindObjectOfType<CharacterSelectionPopup>(true), nullptr);
    ASSERT_GT(BoundOnButtons(), 0u);
    // Each line of the report becomes a failure of its own, and ADD_FAILURE does not stop the
    // test, so one run shows all the broken names.
    for (const std::string& line : SceneNames::Scene(SceneNames::Shipped(kResources))) ADD_FAILURE() << line;
}

// Takes Load and TearDown from the scene fixture and adds the mode as a parameter, so the test
// body runs once for each value listed in the instantiation below.
class GameModeNamesTest : public GameSceneNamesTest, public ::testing::WithParamInterface<Built> {};

TEST_P(GameModeNamesTest, EveryNameTheGameSceneUsesResolves) {
    Load(GetParam());
    // The launcher test asks for the character selection popup at this point; a game scene is
    // known by its data binders instead.
    ASSERT_FALSE(Engine::Object::FindObjectsOfType<DataBinder>(true).empty());
    ASSERT_GT(BoundOnButtons(), 0u);
    for (const std::string& line : SceneNames::Scene(SceneNames::Shipped(kResources))) ADD_FAILURE() << line;

    // The walk reaches the scene's widgets: with the icon font's names taken away, their icons are named.
    SceneNames::Names noIcons = SceneNames::Shipped(kResources);
    // Only the icon lookup is replaced, by one that turns down every name. Sprites, pictures and
    // fonts are still judged by the shipped names, so the new lines in the report come from icons.
    noIcons.icon = [](std::string_view) { return false; };
    const std::vector<std::string> broken = SceneNames::Scene(noIcons);
    // This must be an ASSERT: it leaves the test when the report is empty, and front() on an empty
    // vector is undefined. The front line is an icon's as long as the first walk above reported
    // nothing.
    ASSERT_FALSE(broken.empty());
    EXPECT_NE(broken.front().find(": Image names the icon \"icon:"), std::string::npos) << broken.front();
}

// Launcher is not among the values because it has a test of its own with other preconditions.
INSTANTIATE_TEST_SUITE_P(GameModes, GameModeNamesTest, ::testing::Values(Built::ManOnly, Built::BothWorlds));

// A popup the code asks for by class must be held by a controller of a scene the game builds. A
// world-only scene may lack some (the launcher's character selection), so the held classes are
// gathered over the scenes and compared once.
TEST_F(GameSceneNamesTest, EveryPopupTheGameAsksForByClassIsHeldByAController) {
    // The requests come from reading the source text, so they need no scene and are gathered once,
    // before the loop loads the first one.
    const std::vector<SceneNames::PopupRequest> requests = SceneNames::PopupRequests(kSources, GameFolders());
    const auto asks = [&](const std::string& type) {
        return std::any_of(requests.begin(), requests.end(), [&](const auto& r) { return r.type == type; });
    };
    // The scan must see the requests at all: the quit question, the VIP popup of the upper layer.
    ASSERT_TRUE(asks("QuitGamePopup"));
    // If the scan found nothing, the comparison at the end would have nothing to report and would
    // pass. These two known requests keep that from happening unnoticed.
    ASSERT_TRUE(asks("VipPopup"));

    // A class held in several scenes is added once for each of them. The repeats are kept, since
    // the list only has to answer whether a class is held somewhere.
    std::vector<std::string> held;
    // The order within a pass counts: the held classes are read while the scene is alive, then the
    // scene ends, then the engine is replaced.
    for (Built scene : {Built::Launcher, Built::ManOnly, Built::BothWorlds}) {
        Load(scene);
        for (const std::string& type : SceneNames::HeldPopups()) held.push_back(type);
        TestSupport::EndGameScene();
        // The next scene starts over a fresh engine, as a new launch of the game would.
        TearDown();
        // This also runs after the last scene, so the TearDown that gtest calls when the test ends
        // finds an engine that has been set up.
        SetUp();
    }
    // Compared after the loop and not per scene: a popup held only in the launcher would otherwise
    // be reported as missing in both game modes.
    for (const std::string& line : SceneNames::Popups(requests, held, SceneNames::Shipped(kResources))) {
        ADD_FAILURE() << line;
    }
}

// A plain TEST without the engine fixture, because Files works on the resource folder and not on a
// scene. ResourceNamesFixture below runs the same function on a small folder with broken names.
TEST(ResourceNames, EveryClipIconAndPictureTheShippedResourcesNameResolves) {
    for (const std::string& line : SceneNames::Files(kResources, SceneNames::Shipped(kResources))) ADD_FAILURE() << line;
}

// Every scene event a header declares is one the check reads: a new event cannot go unchecked.
TEST(ResourceNames, TheCheckReadsEverySceneEventTheSourcesDeclare) {
    // Each entry is a pair of the header's path below kSources and the member's name, for example
    // "platform/ui/Button.h" with "onClick". Both parts must match, so moving a header calls for a
    // change in the checked list too.
    const auto declared = SceneNames::DeclaredEventMembers(kSources, GameFolders());
    const auto checkedList = SceneNames::CheckedEventMembers();
    const std::set<std::pair<std::string, std::string>> checked(checkedList.begin(), checkedList.end());
    // Two known members prove that the scan works before its result is used: one declared in the
    // button's header, and one whose type is derived from SceneEvent, which a search for the base
    // class name alone would miss.
    ASSERT_TRUE(std::count(declared.begin(), declared.end(), std::pair<std::string, std::string>{"platform/ui/Button.h", "onClick"}));
    ASSERT_TRUE(std::count(declared.begin(), declared.end(),
                           std::pair<std::string, std::string>{"components/animation/EventCatchers.h", "pointerDown"}))
        << "members of a class derived from SceneEvent";
    // The comparison goes one way: each declared event must be checked. An entry in the checked
    // list that no header declares any more does not fail here.
    for (const auto& [header, member] : declared) {
        EXPECT_TRUE(checked.count({header, member})) << header << " declares the scene event " << member
                                                     << ", which the name check does not read";
    }
}

// ---- the check on a small scene, one name broken at a time ----

class SceneNamesFixtureTest : public TestSupport::EngineFixture {
protected:
    // Plain pointers into the scene that Build made, good until DestroyAll. The clip is the
    // exception: clips_ owns it. The wall picture and the dancer are left out because no case
    // changes them through here.
    struct Parts {
        Engine::UI::Button* button = nullptr;
        Wallet* wallet = nullptr;
        DataBinder* binder = nullptr;
        Engine::UI::Image* image = nullptr;
        Engine::UI::Text* label = nullptr;
        Engine::Animation::AnimationClip* clip = nullptr;
    };

    // Makes a scene in which every name resolves, so that a case can break exactly one. The object
    // names are part of the expected reports: renaming "Pay", "Binder" or "Dancer" changes the
    // paths in them.
    Parts Build() {
        Parts parts;
        parts.wallet = MakeObjectWith<Wallet>("Wallet");
        parts.button = MakeObjectWith<Engine::UI::Button>("Pay");
        parts.button->onClick.Bind(parts.wallet, "Ping");
        Engine::SceneObject* label = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>("Label");
        parts.label = label->AddComponent<Engine::UI::Text>();
        Engine::SceneObject* icon = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>("Icon");
        // The parent gives the icon its path "Label/Icon" in the reports. It also makes the icon a
        // non-root, so DestroyAll removes it together with the label.
        icon->transform()->SetParent(label->transform());
        parts.image = icon->AddComponent<Engine::UI::Image>();
        parts.image->SetSprite("icon:money");
        Engine::SceneObject* wall = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>("Wall");
        // A second image with a picture that exists, so the unbroken scene covers the "art:" kind
        // as well as the "icon:" kind of parts.image.
        wall->AddComponent<Engine::UI::Image>()->SetSprite("art:Rooms/HealthWall");
        parts.binder = MakeObjectWith<DataBinder>("Binder");
        parts.binder->provider = parts.wallet;
        DataBinder::BindingTarget owner;
        owner.paths = {"owner"};
        owner.target = DataBinder::Member(parts.label, "text");
        DataBinder::BindingTarget gold;
        gold.paths = {"gold"};
        gold.target = DataBinder::Member(parts.label, "text");
        // Without this the double would go to a member that takes a string. The case that sets the
        // type back to None expects just that report.
        gold.converter.type = DataConverter::Type::String;
        // The order is fixed by the cases and their reports: index 0 is owner and index 1 is gold.
        // The targets are copied into the binder, so the cases have to change them there.
        parts.binder->targets = {owner, gold};

        // An animator whose one state plays a clip with an event its object's teller receives.
        auto clip = std::make_unique<Engine::Animation::AnimationClip>();
        clip->events.push_back({});
        clip->events.back().functionName = "OnEvent";
        auto controller = std::make_unique<Engine::Animation::RuntimeAnimatorController>();
        Engine::Animation::AnimatorControllerLayer layer;
        layer.name = "Base Layer";
        Engine::Animation::AnimatorState state;
        state.name = "Dance";
        // The state keeps a plain pointer and does not own the clip, and it is copied into the
        // layer on the next line, so the clip has to be set before that.
        state.clip = clip.get();
        layer.states.push_back(state);
        controller->layers.push_back(layer);
        auto* animator = MakeObjectWith<Engine::Animation::Animator>("Dancer");
        animator->SetRuntimeAnimatorController(controller.get());
        // The receiver goes on the animator's own object, since the report is about a clip event
        // that no component of that object receives. With "OnEvnt" in place of "OnEvent" nothing
        // there takes it.
        animator->sceneObject()->AddComponent<Tolvane::AnimationClipEventTeller>();
        // Must come before the move below, which leaves the local pointer null. The clip itself
        // stays at the same address, so this pointer and the one in the state remain good.
        parts.clip = clip.get();
        clips_.push_back(std::move(clip));
        controllers_.push_back(std::move(controller));
        return parts;
    }

    // These own what the animators point at by plain pointer. Each Build adds one clip and one
    // controller, and they are freed only with the fixture, after DestroyAll has removed the
    // objects using them.
    std::vector<std::unique_ptr<Engine::Animation::AnimationClip>> clips_;
    std::vector<std::unique_ptr<Engine::Animation::RuntimeAnimatorController>> controllers_;

    // Finds the objects by search and not through Parts, so it also removes what a case created
    // itself, such as "Quiet" and "Price". Nothing is left over for the next case's report.
    static void DestroyAll() {
        // The roots first: destroying one frees the transforms below it, which the list also holds.
        std::vector<Engine::SceneObject*> roots;
        for (Engine::Transform* t : Engine::Object::FindObjectsOfType<Engine::Transform>(true)) {
            if (!t->parent()) roots.push_back(t->sceneObject());
        }
        for (Engine::SceneObject* root : roots) Engine::Object::DestroyImmediate(root);
    }
};

TEST_F(SceneNamesFixtureTest, EachKindOfBrokenNameIsReportedWithTheObjectPath) {
    // The expected converter reports end in the type name of std::string. It is asked for here, so
    // they do not depend on how that name is written.
    const std::string text = Engine::TypeNameOf(typeid(std::string));
    struct Case {
        const char* what;
        std::function<void(Parts&)> breakIt;
        std::string report;
    };
    // Each case changes one thing in a freshly built scene and gives the full line expected for
    // it. Both converter cases expect "gives double": Double yields one, and None passes on gold,
    // which is one already.
    const std::vector<Case> cases = {
        {"a scene event's method", [](Parts& p) { p.button->onClick.Bind(p.wallet, "Pong"); },
         "Pay: Engine.UI.Button.onClick calls \"Pong\": SceneEvent: Wallet (SceneNamesTests.Wallet) has no method "
         "\"Pong\""},
        {"a scene event's target of an unregistered class",
         [](Parts& p) { p.button->onClick.Bind(Engine::SceneObject::Create("Quiet")->AddComponent<Silent>(), "Ping"); },
         "Pay: Engine.UI.Button.onClick calls \"Ping\": SceneEvent: cannot call \"Ping\" on Quiet "
         "(SceneNamesTests.Silent): its type SceneNamesTests.Silent has no reflected members"},
        {"a binder's path", [](Parts& p) { p.binder->targets[0].paths = {"ownr"}; },
         "Binder: DataBinder target 0 reads \"ownr\": SceneNamesTests.Wallet has no member \"ownr\""},
        {"a binder's target member", [](Parts& p) { p.binder->targets[1].target.member = "txt"; },
         "Binder: DataBinder target 1 writes \"txt\" of Label (Engine.UI.Text): Engine.UI.Text has no member \"txt\""},
        {"a binder's converter", [](Parts& p) { p.binder->targets[1].converter.type = DataConverter::Type::Double; },
         "Binder: DataBinder target 1 writes \"text\" of Label (Engine.UI.Text): the converter gives double, the "
         "member takes " + text},
        {"a binder's value passed on unconverted", [](Parts& p) { p.binder->targets[1].converter.type = DataConverter::Type::None; },
         "Binder: DataBinder target 1 writes \"text\" of Label (Engine.UI.Text): the converter gives double, the "
         "member takes " + text},
        {"a formatter's target member",
         [](Parts& p) {
             // This case breaks a component the built scene lacks, so it adds one. The target's
             // first part, the label, is valid and only the member name is wrong.
             auto* price = Engine::SceneObject::Create("Price")->AddComponent<Formatter>();
             price->target = DataBinder::Member(p.label, "txet");
         },
         "Price: Formatter target writes \"txet\" of Label (Engine.UI.Text): Engine.UI.Text has no member \"txet\""},
        {"a binder without a provider", [](Parts& p) { p.binder->provider = Engine::Ref<Engine::Object>(); },
         "Binder: DataBinder has no provider"},
        {"an icon", [](Parts& p) { p.image->SetSprite("icon:moneyy"); },
         "Label/Icon: Image names the icon \"icon:moneyy\", which the icon font does not have"},
        {"an art: picture", [](Parts& p) { p.image->SetSprite("art:Rooms/HealthWal"); },
         "Label/Icon: Image names the picture \"art:Rooms/HealthWal\", which is not in resources/Art"},
        {"a registered sprite", [](Parts& p) { p.image->SetSprite("Icons/Nowhere"); },
         "Label/Icon: Image names the sprite \"Icons/Nowhere\", which is not registered"},
        {"a clip event", [](Parts& p) { p.clip->events.back().functionName = "OnEvnt"; },
         "Dancer: Animator plays the clip made by code, whose event \"OnEvnt\" no component of the object receives"},
        {"a font", [](Parts& p) { p.label->SetFont("Comic"); },
         "Label: Text names the font \"Comic\", which the game does not draw"},
    };
    const SceneNames::Names names = SceneNames::Shipped(kResources);
    {
        Build();
        // The control pass: with nothing broken the report must be empty, or the single lines
        // expected below would not show what the breaks alone cause.
        EXPECT_EQ(Joined(SceneNames::Scene(names)), "") << "all names resolve: nothing to report";
        DestroyAll();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parts parts = Build();
        c.breakIt(parts);
        // Compares the whole list, so a break that sets off a second complaint fails as well.
        // EXPECT and not ASSERT lets DestroyAll run after a mismatch, and the next case starts
        // with an empty scene.
        EXPECT_EQ(SceneNames::Scene(names), std::vector<std::string>{c.report});
        DestroyAll();
    }
}

TEST_F(SceneNamesFixtureTest, APopupClassIsReportedWhenNotRegisteredOrHeldByNoController) {
    TestSupport::TempDir root;
    std::filesystem::create_directories(root / "ui");
    std::ofstream(root / "ui/Openers.cpp") << "void Open() {\n"
                                              "    popups->Show<SpinPopup>(true, Engine::Any(), false, true);\n"
                                              "    // popups->Show<OldPopup>(true, Engine::Any(), false, true);\n"
                                              "    top->ShowUnlessOpen<NoSuchPopup>();\n"
                                              "}\n"
                                              "template <class T> T* Show() { return Show<T>(true); }\n";
    const std::vector<SceneNames::PopupRequest> requests = SceneNames::PopupRequests(root.Path(), {"ui"});
    // Two out of four places that look like requests: the one in a comment and the one for the
    // template parameter T are passed over. ASSERT protects the indexing that follows.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].where, "ui/Openers.cpp:2");
    EXPECT_EQ(requests[0].type, "SpinPopup");
    EXPECT_EQ(requests[1].type, "NoSuchPopup");

    const SceneNames::Names names = SceneNames::Shipped(kResources);
    // SpinPopup is registered and in the held list, so only the unregistered class remains.
    EXPECT_EQ(SceneNames::Popups(requests, {"SpinPopup"}, names),
              std::vector<std::string>{"ui/Openers.cpp:4: asks for the popup NoSuchPopup, which is not a registered class"});
    // No controller in this scene holds anything: the registered class is held by none.
    EXPECT_EQ(SceneNames::HeldPopups(), std::vector<std::string>{});
    // With nothing held, SpinPopup is reported too. NoSuchPopup still gets a single line: an
    // unregistered class is not reported a second time as held by nobody.
    EXPECT_EQ(SceneNames::Popups(requests, SceneNames::HeldPopups(), names),
              (std::vector<std::string>{
                  "ui/Openers.cpp:2: asks for the popup SpinPopup, which no popup controller of the game's scenes holds",
                  "ui/Openers.cpp:4: asks for the popup NoSuchPopup, which is not a registered class"}));
}

TEST(ResourceNamesFixture, EachKindOfBrokenNameInAResourceIsReportedWithTheFileAndField) {
    struct Case {
        const char* what;
        std::string walkerClip;
        std::string configIcon;
        std::vector<std::string> report;
    };
    // The first case is the control, with an empty report. "Config" names a file that is there,
    // Config.json, but its type is GlobalConfig, so it shows the difference between a missing file
    // and an asset of the wrong type.
    const std::vector<Case> cases = {
        {"all resolve", "Clips/Walk", "icon:money", {}},
        {"a clip with no file", "Clips/Run", "icon:money",
         {"Stages/Walker.json: state 'Base Layer/Walk' plays the clip \"Clips/Run\", which is no resource file"}},
        {"a clip that is another asset", "Config", "icon:money",
         {"Stages/Walker.json: state 'Base Layer/Walk' plays the clip \"Config\", which is not an animation clip"}},
        {"an icon", "Clips/Walk", "icon:mony",
         {"Config.json: field 'tabs[1].icon' names the icon \"icon:mony\", which the icon font does not have"}},
        {"a picture", "Clips/Walk", "art:Rooms/Nowhere",
         {"Config.json: field 'tabs[1].icon' names the picture \"art:Rooms/Nowhere\", which is not in resources/Art"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each pass, so no file of the case before it is read.
        TestSupport::TempDir root;
        std::filesystem::create_directories(root / "Stages");
        std::filesystem::create_directories(root / "Clips");
        std::ofstream(root / "Clips/Walk.json") << R"({"type": "Engine.Animation.AnimationClip", "fields": {"length": 1.0}})";
        // The raw text stops right after the opening quote of the clip's value and goes on with
        // the closing one, so walkerClip lands between them: "Clips/Run" gives "clip":
        // "Clips/Run". The value must need no JSON escaping.
        std::ofstream(root / "Stages/Walker.json") << R"({"type": "Engine.Animation.RuntimeAnimatorController",
            "fields": {"layers": [{"name": "Base Layer", "states": [{"name": "Walk", "clip": ")"
                                                   << c.walkerClip << R"("}]}]}})";
        // The first tab has a good icon and the second takes the case's value, so the report has
        // to give the right index, tabs[1], and not merely the field's name.
        std::ofstream(root / "Config.json") << R"({"type": "GlobalConfig", "fields": {"tabs": [{"icon": "icon:home"},
            {"icon": ")" << c.configIcon << R"("}]}})";
        // The icons and pictures are judged by the shipped names, while the files that use them
        // are the ones just written.
        SceneNames::Names names = SceneNames::Shipped(kResources);
        EXPECT_EQ(SceneNames::Files(root.Path(), names), c.report);
    }
}

}  // namespace
}  // namespace SceneNamesTests
