/*
 * Checks how MasterTool gathers the tools of the loaded scenes and offers their marked methods as
 * ordered, grouped actions. Setup or a scene load does the collecting; after that GetMethods and
 * GetGroups answer for collected tools and return an empty optional for other objects.
 * CountingTool is the probe, and its methods add to the shared calls counter, which the fixture
 * resets before each test. Objects are therefore created before Setup, except where a late arrival
 * is the point of the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/MasterTool.h"
#include "devtools/MasterToolSample.h"
#include "foundation/localization/LanguageMenu.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneRegistry.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ReflectAtLoad.h"
#include "ui/popups/EzMoneyFairy.h"
#include "ui/popups/RatingPopup.h"

namespace {

int calls = 0;

class CountingTool : public Engine::Behaviour, public MasterTool::IToolable {
public:
    // Writable per instance, so that a test can place several tools of the same class in the list.
    int order = 0;
    int Order() const override { return order; }
    std::string Label() const override { return "Counting"; }
    void Count() { ++calls; }
    // Adds two where Count adds one, so the total tells which methods ran. Being static, it also
    // shows that an action need not use the tool it is invoked on.
    static void Twice() { calls += 2; }
    void Unmarked() {}
};

// Builds the attribute that makes a reflected method an action; fields not named here keep their
// defaults.
MasterTool::MethodAttribute Mark(std::string group, std::string name, int order) {
    MasterTool::MethodAttribute a;
    a.group = std::move(group);
    a.name = std::move(name);
    a.order = order;
    return a;
}

}  // namespace

TEST_REFLECT(CountingTool) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IToolable>();
    // Reflected but given no mark, so it must not turn up among the tool's actions.
    ENGINE_METHOD(Unmarked);
    ENGINE_METHOD(Count).Mark(Mark("B", "", 5));
    ENGINE_METHOD(Twice).Mark(Mark("B", "Two", 1));
    // Count is registered a second time under another mark, so one method yields two actions:
    // "Count" in group B and "Again" in group A.
    ENGINE_METHOD(Count).Mark(Mark("A", "Again", 2));
}

namespace {

class ToolRegistryTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The counter is a global and would otherwise carry its total into the next test.
        calls = 0;
    }
    std::vector<std::string> Labels(const MasterTool& registry) {
        std::vector<std::string> labels;
        for (MasterTool::IToolable* tool : registry.Tools()) labels.push_back(tool->Label());
        return labels;
    }
};

TEST_F(ToolRegistryTest, ToolsOfEveryLoadedSceneAreListedByOrder) {
    auto* holder = MakeObject("Tools");
    holder->AddComponent<MasterToolSample>();
    auto* hidden = MakeObject("Hidden", holder);
    hidden->SetActive(false);
    hidden->AddComponent<LanguageMenu>();  // inactive ones count
    auto* registry = MakeObjectWith<MasterTool>("MasterTool");

    registry->Setup();

    // The sample component was created first, so creation order would give the reverse list.
    EXPECT_EQ(Labels(*registry), (std::vector<std::string>{"Language", "Samples"}));
}

TEST_F(ToolRegistryTest, TheEasyMoneyCharacterAndTheRatingPopupAreToolsOfTheMenu) {
    Engine::SceneObject* area = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>("EzMoneyArea");
    auto* rect = static_cast<Engine::UI::RectTransform*>(area->transform());
    rect->SetSizeDelta({400.0f, 800.0f});
    auto* fairy = area->AddComponent<EzMoneyFairy>();
    fairy->floatArea = Engine::Ref<Engine::UI::RectTransform>(rect);
    auto* character = MakeObject("Character", area);
    // Hidden at the start, so finding the character active later can only come from the invoked
    // action.
    character->SetActive(false);
    fairy->fairy = Engine::Ref<Engine::Transform>(character->transform());
    auto* popup = MakeObject("Rating Popup");
    popup->SetActive(false);
    auto* rating = popup->AddComponent<RatingPopup>();
    auto* registry = MakeObjectWith<MasterTool>("MasterTool");
    registry->Setup();

    EXPECT_EQ(Labels(*registry), (std::vector<std::string>{"Fairy Controller", "Rating Popup"}));
    const auto fairyMethods = registry->GetMethods(fairy);
    // The test stops here unless there is exactly one method, because front() on an empty vector
    // is undefined.
    ASSERT_TRUE(fairyMethods && fairyMethods->size() == 1u);
    EXPECT_EQ(fairyMethods->front().Label(), "ForceShow");
    const auto ratingMethods = registry->GetMethods(rating);
    ASSERT_TRUE(ratingMethods && ratingMethods->size() == 1u);
    EXPECT_EQ(ratingMethods->front().Label(), "ShowMeNow");

    ASSERT_FALSE(fairy->IsFlying());
    fairyMethods->front().Invoke(fairy);
    EXPECT_TRUE(fairy->IsFlying()) << "the tool brings the character out at once";
    EXPECT_TRUE(character->activeSelf());
    ratingMethods->front().Invoke(rating);
    EXPECT_FALSE(popup->activeSelf()) << "the rating tool's action does nothing";
}

TEST_F(ToolRegistryTest, ASceneLoadCollectsTheNewScenesTools) {
    // The scene is given as a builder function that runs when the scene is loaded by this name.
    Engine::SceneRegistry::Register("Scenes/ToolScene", [](Engine::Scene&) {
        auto* object = Engine::SceneObject::Create("Sample");
        object->AddComponent<MasterToolSample>();
    });
    auto* registry = MakeObjectWith<MasterTool>("MasterTool");
    // The registry has to outlive the scene change, or the load would destroy it together with the
    // scene it was made in.
    Engine::Object::DontDestroyOnLoad(registry->sceneObject());
    Engine::SceneManager::LoadScene("Scenes/ToolScene");
    // Setup is not called in this test: the load alone must fill the list.
    EXPECT_EQ(Labels(*registry), (std::vector<std::string>{"Samples"}));
}

TEST_F(ToolRegistryTest, MethodsFollowTheirOrderAndGroupsTheAverageOrder) {
    auto* sample = MakeObjectWith<MasterToolSample>("Sample");
    auto* registry = MakeObjectWith<MasterTool>("MasterTool");
    registry->Setup();

    const auto methods = registry->GetMethods(sample);
    ASSERT_TRUE(methods.has_value());
    std::vector<std::string> labels;
    for (const auto& m : *methods) labels.push_back(m.Label());
    // A name given in the mark replaces the method's own, and the sequence follows the marks'
    // orders rather than the labels. The indices below refer to this list, so 2 is "Fifth method"
    // and 4 is "Method6".
    EXPECT_EQ(labels, (std::vector<std::string>{"Method1", "Method2", "Fifth method", "Third method", "Method6"}));
    EXPECT_FALSE((*methods)[2].attribute.runtimeOnly);
    EXPECT_TRUE((*methods)[4].attribute.gui);

    const auto groups = registry->GetGroups(sample);
    ASSERT_TRUE(groups.has_value());
    ASSERT_EQ(groups->size(), 2u);
    EXPECT_EQ((*groups)[0].name, "");
    EXPECT_EQ((*groups)[1].name, "Advanced");
    EXPECT_EQ((*groups)[1].methods.size(), 3u);
}

TEST_F(ToolRegistryTest, AGroupOfOrdersOneAndFiveComesAfterAGroupOfOrderTwo) {
    auto* tool = MakeObjectWith<CountingTool>("Counting");
    auto* registry = MakeObjectWith<MasterTool>("MasterTool");
    registry->Setup();

    const auto groups = registry->GetGroups(tool);
    ASSERT_TRUE(groups.has_value());
    ASSERT_EQ(groups->size(), 2u);
    // Group B holds the orders 5 and 1 and averages 3, group A holds only 2, so A comes first.
    // Sorting by the lowest order would have put B in front.
    EXPECT_EQ((*groups)[0].name, "A");
    EXPECT_EQ((*groups)[1].name, "B");
    ASSERT_EQ((*groups)[1].methods.size(), 2u);
    // Inside a group the single orders decide: 1 before 5, although Count was registered before
    // Twice.
    EXPECT_EQ((*groups)[1].methods[0].Label(), "Two");
    EXPECT_EQ((*groups)[1].methods[1].Label(), "Count") << "no name: the method's own";

    for (const auto& group : *groups) {
        for (const auto& method : group.methods) method.Invoke(tool);
    }
    EXPECT_EQ(calls, 4) << "Again (1), Two (2) and Count (1)";
}

TEST_F(ToolRegistryTest, OrderMinusOneComesFirstAndUncollectedObjectsHaveNoMethods) {
    // The tool with the higher order is created first, so that sorting and creation order
    // disagree.
    auto* late = MakeObjectWith<CountingTool>("Late");
    late->order = 3;
    auto* first = MakeObjectWith<CountingTool>("First");
    first->order = -1;
    auto* registry = MakeObjectWith<MasterTool>("MasterTool");
    registry->Setup();
    ASSERT_EQ(registry->Tools().size(), 2u);
    EXPECT_EQ(registry->Tools()[0], first);

    auto* stranger = MakeObjectWith<CountingTool>("Came after the setup");
    // A tool created after Setup is unknown to the registry, which answers with no value rather
    // than with an empty list.
    EXPECT_FALSE(registry->GetMethods(stranger).has_value());
    EXPECT_FALSE(registry->GetGroups(stranger).has_value());

    Engine::Object::DestroyImmediate(late->sceneObject());
    // The list shrinks without another Setup, so callers need not collect again after destroying a
    // tool.
    EXPECT_EQ(registry->Tools().size(), 1u) << "a destroyed tool drops out";
    EXPECT_FALSE(registry->GetMethods(late).has_value());
}

}  // namespace
