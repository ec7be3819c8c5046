// The launcher's hold on the game scene: the three conditions in every order, the character
// choice, the second answers of the publisher and the watchdog.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "platform/core/SceneObject.h"
#include "platform/time/Application.h"
#include "tests/services/startup/StartupFixture.h"
#include "ui/popups/CharacterSelectionPopup.h"
#include "ui/popups/PopupController.h"

namespace StartupTests {
namespace {

using Engine::LogLevel;
using Engine::Sdk::PublisherSdk;

// Each value stands for one flag on the launcher, which Flag reads. The declared order matters as
// well, because AllOrders starts from it as the smallest permutation.
enum class Condition { Ready, Configuration, Bootstrapped };

// The parameter is the order in which the three conditions are met, first to last.
class LauncherOrderTest : public StartupFixture, public ::testing::WithParamInterface<std::array<Condition, 3>> {};

// Reads the launcher's own flag for a condition, so that the test can wait until the launcher has
// noticed it instead of assuming a fixed delay.
bool Flag(const Launcher& launcher, Condition c) {
    switch (c) {
        case Condition::Ready: return launcher.zephraneReady;
        case Condition::Configuration: return launcher.configurationFetched;
        case Condition::Bootstrapped: return launcher.bootstrapped;
    }
    return false;
}

TEST_P(LauncherOrderTest, TheGameSceneActivatesInTheFrameAfterTheLastConditionAndNeverBefore) {
    // Mode 1 asks for no character, so the three conditions alone decide when the scene is
    // released.
    RemoteGameMode(1);
    Launcher* launcher = Launch();
    ASSERT_NE(launcher, nullptr);
    // The launcher dies with its scene, so the test goes through a Ref, which then tests false,
    // where a raw pointer would dangle.
    const Engine::Ref<Launcher> ref(launcher);
    RunFrames(3);
    // The load has to be finished up to the held activation before the first push. Otherwise a
    // scene that stays inactive could simply still be loading.
    ASSERT_FLOAT_EQ(launcher->operation.progress(), 0.9f) << "loaded and held";
    const auto order = GetParam();
    for (std::size_t i = 0; i < order.size(); ++i) {
        switch (order[i]) {
            case Condition::Ready: PublisherSdk::PushReady(); break;
            case Condition::Configuration: PublisherSdk::PushLoaded(true, 0); break;
            case Condition::Bootstrapped: AnalyticsSdksReady(); break;
        }
        // The bus's Bootstraped comes through the main-thread queue, frames later.
        for (int frame = 0; frame < 10 && !Flag(*ref.Get(), order[i]); ++frame) {
            // Frames are run only while the flag is unset, and a flag that the push sets at once
            // costs none. The check below therefore holds for the last condition too: the very
            // frame that sets its flag must not activate the scene yet.
            Step();
            ASSERT_FALSE(GameSceneActive()) << "before the flag of condition " << i;
        }
        ASSERT_TRUE(Flag(*ref.Get(), order[i])) << "condition " << i;
        // Only the first two conditions get extra frames to prove that the scene stays held. After
        // the last one no frame may pass here, or the count of exactly one frame below would be
        // lost.
        if (i + 1 < order.size()) {
            EXPECT_FALSE(ref->AllowSceneActivation());
            EXPECT_FALSE(ref->operation.allowSceneActivation());
            RunFrames(2);
            EXPECT_FALSE(GameSceneActive()) << "held after condition " << i;
        }
    }
    // Permission is already given when the last flag is seen, but the scene changes only in the
    // next frame, hence one Step between the two checks of GameSceneActive.
    EXPECT_TRUE(ref->operation.allowSceneActivation());
    EXPECT_FALSE(GameSceneActive());
    Step();
    EXPECT_TRUE(GameSceneActive());
    EXPECT_FALSE(ref) << "the launcher's scene is gone";
    ASSERT_NE(Bootstrap::Instance(), nullptr) << "the bootstrap object lives on";
    EXPECT_NE(UniverseController::Current(), nullptr);
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "<color=green>Launcher: OnZephraneLoaded: True 0</color>"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "<color=green>Launcher: OnZephraneReady</color>"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "[Bootstrap] Analytics Initialized!"));
    EXPECT_FALSE(Logs().Contains(LogLevel::Info, "[CharacterSelectionPopup] answered headless: man"));
}

std::vector<std::array<Condition, 3>> AllOrders() {
    // std::next_permutation stops after the highest order, so the array has to start sorted by
    // enumerator value to give all 6 orders. Starting from Bootstrapped, Configuration, Ready
    // would give just one.
    std::array<Condition, 3> order{Condition::Ready, Condition::Configuration, Condition::Bootstrapped};
    std::vector<std::array<Condition, 3>> all;
    do {
        all.push_back(order);
    } while (std::next_permutation(order.begin(), order.end()));
    return all;
}

// Joins the condition names into the test's suffix, such as ReadyConfigurationBootstrapped.
// GoogleTest needs these names to be unique and free of spaces and punctuation.
std::string OrderName(const ::testing::TestParamInfo<std::array<Condition, 3>>& info) {
    std::string name;
    for (Condition c : info.param) {
        name += c == Condition::Ready ? "Ready" : c == Condition::Configuration ? "Configuration" : "Bootstrapped";
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, LauncherOrderTest, ::testing::ValuesIn(AllOrders()), OrderName);

class LauncherTest : public StartupFixture {};

TEST_F(LauncherTest, ASelectivePlayerChoosesOnceTheSceneWaitsAndTheNextLaunchAsksNothing) {
    // Mode 2 adds the player's choice to what the launcher waits for.
    RemoteGameMode(2);
    Launcher* launcher = Launch();
    const Engine::Ref<Launcher> ref(launcher);
    // All three answers arrive before another frame runs, so the popup exists while the load is
    // still short of 0.9 and must stay closed until the next Step.
    PublisherSdk::PushReady();
    PublisherSdk::PushLoaded(true, 0);
    AnalyticsSdksReady();
    ASSERT_TRUE(Configuration::RequireCharacterSelection());
    auto* popup = Engine::Object::FindObjectOfType<CharacterSelectionPopup>(true);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsShown()) << "the load has not reached 0.9 yet";
    Step();
    EXPECT_TRUE(popup->IsShown()) << "shown as soon as only the activation remains";
    EXPECT_TRUE(popup->sceneObject()->activeInHierarchy());
    RunFrames(20);
    EXPECT_TRUE(ref->bootstrapped);
    EXPECT_TRUE(ref->zephraneReady);
    // The publisher has delivered its configuration, yet this flag stays false while the character
    // is open. The choice is thus part of the configuration condition and not a fourth flag.
    EXPECT_FALSE(ref->configurationFetched);
    EXPECT_FALSE(GameSceneActive()) << "the choice is still open";
    EXPECT_EQ(ref->WaitingFor(), "character pending");

    popup->SelectWoman();
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(Configuration::SelectedGender(), 1);
    // Taking this call would turn the stored 1 into 0, so the unchanged value shows that it was
    // dropped.
    popup->SelectMan();
    EXPECT_EQ(Configuration::SelectedGender(), 1) << "a closed popup takes no second choice";
    Step();
    ASSERT_TRUE(GameSceneActive());
    ASSERT_NE(Universe::Instance(), nullptr);
    EXPECT_EQ(Universe::Instance()->World()->Index(), 1) << "the woman world";
    // The popup controller of the game scene answers from now on, not the launcher's dead one.
    ASSERT_NE(PopupController::Instance(), nullptr);
    EXPECT_EQ(PopupController::Instance()->sceneObject()->scene()->name(), GameScene::Name);

    // The app is paused before the process ends, and Relaunch waits for the save writer before it
    // resets the engine.
    Engine::Application::Pause(true);
    Launcher* next = Relaunch();
    const Engine::Ref<Launcher> nextRef(next);
    // No frame is needed here: with a stored choice the configuration counts as fetched within the
    // push itself.
    PublisherSdk::PushLoaded(true, 0);
    EXPECT_TRUE(nextRef->configurationFetched) << "the stored choice stands";
    EXPECT_FALSE(nextRef->CharacterSelectionShown());
    RunFrames(5);
    EXPECT_FALSE(Engine::Object::FindObjectOfType<CharacterSelectionPopup>(false));
}

TEST_F(LauncherTest, TheHeadlessAnswerChoosesInTheFrameAfterThePopupOpens) {
    RemoteGameMode(2);
    CharacterSelectionPopup::SetAutoAnswer(CharacterSelectionPopup::Gender::Man);
    Launch();
    // Neither ready nor the analytics clients are reported, so the popup depends on the
    // configuration and the load alone.
    PublisherSdk::PushLoaded(true, 0);
    Step();
    auto* popup = Engine::Object::FindObjectOfType<CharacterSelectionPopup>(true);
    ASSERT_TRUE(popup->IsShown());
    // -1 means that nothing is chosen yet; 0 is the man and 1 the woman.
    EXPECT_EQ(Configuration::SelectedGender(), -1);
    Step();
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(Configuration::SelectedGender(), 0);
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "[CharacterSelectionPopup] answered headless: man"));
    // The default of -1 keeps a missing key from passing as the man's 0.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(Configuration::SelectedGenderKey, -1), 0);
}

TEST_F(LauncherTest, ASecondLoadedOrReadyIsIgnoredWithAWarning) {
    RemoteGameMode(2);
    Launcher* launcher = Launch();
    // The two answers differ on purpose, so the log shows which one counted: the first stands,
    // although it reports False 7 and the later one True 0.
    PublisherSdk::PushLoaded(false, 7);
    PublisherSdk::PushLoaded(true, 0);
    PublisherSdk::PushReady();
    PublisherSdk::PushReady();
    RunFrames(3);
    EXPECT_EQ(Logs().Count(LogLevel::Info, "<color=green>Launcher: OnZephraneLoaded: False 7</color>"), 1u);
    EXPECT_EQ(Logs().Count(LogLevel::Info, "<color=green>Launcher: OnZephraneLoaded: True 0</color>"), 0u);
    EXPECT_EQ(Logs().Count(LogLevel::Info, "<color=green>Launcher: OnZephraneReady</color>"), 1u);
    EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "Launcher: a second OnZephraneLoaded (True 0) is ignored"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "Launcher: a second OnZephraneReady is ignored"));
    // A first answer of false still leads to the character choice, and the repeated calls open no
    // second popup.
    EXPECT_TRUE(launcher->CharacterSelectionShown());
    EXPECT_EQ(Engine::Object::FindObjectsOfType<CharacterSelectionPopup>(false).size(), 1u);
}

TEST_F(LauncherTest, TheWatchdogNamesWhatIsMissingEveryThirtySecondsWhileTheSceneIsHeld) {
    RemoteGameMode(1);
    Launch();
    // Collects the watchdog's lines afresh on each call, since the log keeps growing. rfind with
    // position 0 matches only at the start of a line, which leaves other warnings out.
    const auto warnings = [this] {
        std::vector<std::string> lines;
        for (const auto& line : Logs().Messages(LogLevel::Warning)) {
            if (line.rfind("Launcher: still waiting", 0) == 0) lines.push_back(line);
        }
        return lines;
    };
    // Stops just short of the 30 s mark; the next second carries the clock to about 30.5 s and
    // past it.
    RunSeconds(29.5, 0.25);
    EXPECT_TRUE(warnings().empty());
    RunSeconds(1.0, 0.25);
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warnings()[0],
              "Launcher: still waiting after 30 s: services not bootstrapped, publisher not ready, configuration pending");
    // Ready drops out of the second warning, which shows that the list is built anew each time.
    // The clock then stands at about 60.5 s.
    PublisherSdk::PushReady();
    RunSeconds(30.0, 0.25);
    ASSERT_EQ(warnings().size(), 2u);
    EXPECT_EQ(warnings()[1], "Launcher: still waiting after 60 s: services not bootstrapped, configuration pending");
    PublisherSdk::PushLoaded(true, 0);
    AnalyticsSdksReady();
    // Runs to about 100 s, beyond the 90 s mark where a third warning would fall if the scene were
    // still held.
    RunSeconds(40.0, 0.25);
    EXPECT_TRUE(GameSceneActive());
    EXPECT_EQ(warnings().size(), 2u) << "nothing once the scene is in";
}

}  // namespace
}  // namespace StartupTests
