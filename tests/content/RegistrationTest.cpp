// Explicit registration: every ENGINE_REFLECT block of the engine and the game is registered by
// the registration functions the program calls, each of those ran once, and a second run fails
// loudly; every class the resource files name by type resolves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/scenes/GameRegistration.h"
#include "content/scenes/GameScene.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneManager.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/Registration.h"
#include "tests/content/ReferenceCheck.h"
#include "tests/content/RegistrationScan.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameSceneStart.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "ui/main/MainGameTabs.h"
#include "ui/popups/QuitGamePopup.h"

namespace {

std::vector<std::string> RegisteredSpellings() {
    std::vector<std::string> spellings;
    for (const auto& reflected : Engine::Registration::ReflectedTypes()) spellings.push_back(reflected.spelling);
    return spellings;
}

// The folders whose sources the program is built from.
std::vector<std::string> SourceFolders() {
    std::vector<std::string> folders = {"platform", "foundation", "services", "economy", "components",
                                        "presentation", "ui", "stages", "content"};
#ifdef IDLE_DEVTOOLS
    folders.push_back("devtools");
#endif
    return folders;
}

TEST(Registration, EveryReflectBlockOfTheSourcesIsRegistered) {
    std::vector<RegistrationScan::Block> blocks = RegistrationScan::Blocks(IDLE_SOURCE_DIR, SourceFolders());
#ifndef IDLE_DEVTOOLS
    // Without the developer tools their sources are not part of the program.
    std::erase_if(blocks, [](const RegistrationScan::Block& b) { return b.file.starts_with("content/scenes/devtools/"); });
#endif
    // The scan must see the blocks at all, including those a helper macro writes.
    ASSERT_GT(blocks.size(), 400u);
    const auto has = [&](const std::string& type) {
        return std::any_of(blocks.begin(), blocks.end(), [&](const auto& b) { return b.type == type; });
    };
    EXPECT_TRUE(has("Tolvane::AnimationStateEnterTeller"));
    EXPECT_TRUE(has("Tolvane::DataArchitecture::ScriptableValue<float>"));
    EXPECT_TRUE(has("QuitGamePopup"));

    for (const std::string& line : RegistrationScan::Unregistered(blocks, RegisteredSpellings())) ADD_FAILURE() << line;
}

TEST(Registration, EveryRegistrationRanOnceInLayerOrder) {
    std::vector<std::string> expected = GameRegistration::Names();
    EXPECT_EQ(Engine::Registration::Run(), expected);
    EXPECT_NO_THROW(GameRegistration::Require());
    // Registering all again does nothing; running one function again is refused.
    EXPECT_NO_THROW(GameRegistration::RegisterAll());
    EXPECT_THROW(Engine::Registration("ui"), std::logic_error);
    EXPECT_THROW(Engine::Reflection::Register<QuitGamePopup>(), std::logic_error);
}

TEST(Registration, TheQuitQuestionsButtonsAreReachableByName) {
    const Engine::ClassInfo* popup = Engine::Reflection::Find<QuitGamePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->FindMethod("Quit"), nullptr);
    EXPECT_NE(popup->FindMethod("No"), nullptr);
    for (const char* teller : {"Tolvane.AnimationStateEnterTeller", "Tolvane.AnimationStateExitTeller",
                               "Tolvane.AnimationStateUpdateTeller", "Tolvane.AnimationStateMoveTeller",
                               "Tolvane.AnimationStateIKTeller"}) {
        const Engine::ClassInfo* info = Engine::Reflection::FindByName(teller);
        ASSERT_NE(info, nullptr) << teller;
        EXPECT_TRUE(info->CanCreate()) << teller;
    }
}

// The scan itself, on a small tree: a block left out of the registration is named with its file,
// also when a helper macro writes it, and commented-out blocks are not blocks.
TEST(RegistrationScan, NamesTheFileAndTypeOfAnUnregisteredBlock) {
    TestSupport::TempDir root;
    std::filesystem::create_directories(root / "game/widgets");
    std::ofstream(root / "game/widgets/Widgets.cpp") << "#include \"Widgets.h\"\n"
                                                        "ENGINE_REFLECT(Shop::Button) {\n"
                                                        "    reflect.Factory();\n"
                                                        "}\n"
                                                        "// ENGINE_REFLECT(Old) {\n"
                                                        "/* ENGINE_REFLECT(Older) { */\n"
                                                        "ENGINE_REFLECT(Shop::Row<int, float>) { reflect.Factory(); }\n";
    std::ofstream(root / "game/widgets/Tellers.cpp") << "#define TELLER(T, Base)         \\\n"
                                                        "    ENGINE_REFLECT(Shop::T) {    \\\n"
                                                        "        reflect.Base<Base>();    \\\n"
                                                        "    }\n"
                                                        "TELLER(EnterTeller, Teller)\n"
                                                        "TELLER(ExitTeller, Teller)\n"
                                                        "#undef TELLER\n";
    const std::vector<RegistrationScan::Block> blocks = RegistrationScan::Blocks(root.Path(), {"game"});
    std::vector<std::string> types;
    for (const auto& block : blocks) types.push_back(block.file + " " + block.type);
    EXPECT_EQ(types, (std::vector<std::string>{"game/widgets/Tellers.cpp Shop::EnterTeller",
                                               "game/widgets/Tellers.cpp Shop::ExitTeller",
                                               "game/widgets/Widgets.cpp Shop::Button",
                                               "game/widgets/Widgets.cpp Shop::Row<int, float>"}));

    const std::vector<std::string> missing =
        RegistrationScan::Unregistered(blocks, {"::Shop::Button", "Shop::Row<int,float>", "Shop::EnterTeller"});
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].find("game/widgets/Tellers.cpp"), std::string::npos) << missing[0];
    EXPECT_NE(missing[0].find("ENGINE_REFLECT(Shop::ExitTeller)"), std::string::npos) << missing[0];
}

}  // namespace

namespace {

const std::filesystem::path kResources = std::filesystem::path(IDLE_SOURCE_DIR) / "content" / "resources";

TEST(ReferenceCheck, EveryClassTheShippedResourcesNameIsRegistered) {
    for (const std::string& line : ReferenceCheck::Files(kResources)) ADD_FAILURE() << line;
}

// With one registration left out on purpose, the check names the file, the state and the class.
TEST(ReferenceCheck, ARegistrationLeftOutIsNamedWithTheFileAndTheReference) {
    TestSupport::TempDir root;
    std::filesystem::create_directories(root / "Stages");
    std::ofstream(root / "Stages/Walker.json") << R"({"type": "Engine.Animation.RuntimeAnimatorController",
        "fields": {"layers": [{"name": "Base Layer", "defaultState": "Walk", "states": [
            {"name": "Walk", "behaviours": ["Tolvane.AnimationStateEnterTeller",
                                            {"type": "Tolvane.AnimationStateExitTeller"}]}]}]}})";
    std::ofstream(root / "Config.json") << R"({"type": "GlobalConfig", "fields": {}})";
    EXPECT_EQ(ReferenceCheck::Files(root.Path()), std::vector<std::string>{}) << "all registered: nothing to report";

    const auto without = [](std::string left) {
        return [left](std::string_view name) -> const Engine::ClassInfo* {
            return name == left ? nullptr : ReferenceCheck::Registered(name);
        };
    };
    EXPECT_EQ(ReferenceCheck::Files(root.Path(), without("Tolvane.AnimationStateExitTeller")),
              std::vector<std::string>{"Stages/Walker.json: state 'Base Layer/Walk' names the state behaviour "
                                       "Tolvane.AnimationStateExitTeller, which is not a registered class"});
    EXPECT_EQ(ReferenceCheck::Files(root.Path(), without("GlobalConfig")),
              std::vector<std::string>{"Config.json: the asset's class GlobalConfig, which is not a registered class"});
}

}  // namespace

namespace {

// The game scene of each game mode (0: the man's world alone, 1: both worlds), as built for a
// player: every animator's state behaviours resolve, and with a registration left out on purpose
// the check names the object, the state, the class and the controller's file.
class SceneReferencesTest : public TestSupport::EngineFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        TestSupport::StartGameSceneWithoutLauncher(GetParam());
        Step();
    }
    void TearDown() override {
        TestSupport::EndGameScene();
        EngineFixture::TearDown();
    }
};

TEST_P(SceneReferencesTest, EveryAnimatorsStateBehavioursResolve) {
    ASSERT_FALSE(Engine::Object::FindObjectsOfType<Engine::Animation::Animator>(true).empty());
    for (const std::string& line : ReferenceCheck::Scenes()) ADD_FAILURE() << line;
    EXPECT_FALSE(Logs().Contains(Engine::LogLevel::Error, "no state machine behaviour class"));

    const std::vector<std::string> missing = ReferenceCheck::Scenes([](std::string_view name) {
        return name == "Tolvane.AnimationStateEnterTeller" ? nullptr : ReferenceCheck::Registered(name);
    });
    ASSERT_FALSE(missing.empty());
    EXPECT_NE(missing.front().find("names the state behaviour Tolvane.AnimationStateEnterTeller, which is not a "
                                   "registered class (controller Stages/"),
              std::string::npos)
        << missing.front();
}

INSTANTIATE_TEST_SUITE_P(GameModes, SceneReferencesTest, ::testing::Values(0, 1));

}  // namespace
