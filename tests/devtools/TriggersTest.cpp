/*
 * Checks the hidden entries to the debug features: a number sequence fed to PatternTrigger and a
 * burst of five quick taps on BackdoorButton, which can also toggle the debug panel or clear the
 * preferences. The tables pair an input with the expected number of fires and the state left
 * behind. Taps are spaced by running game time, so loops that do not advance it count as quick.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devtools/BackdoorButton.h"
#include "devtools/DebugUI.h"
#include "devtools/PatternTrigger.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/UIFixture.h"

namespace {

class TriggersTest : public TestSupport::UIFixture {};

struct PatternCase {
    const char* pattern;
    std::vector<int> fed;
    int fires;
    std::vector<int> left;  // the input kept afterwards
};

TEST_F(TriggersTest, PatternFiresOnItsLastValuesOnly) {
    // A match empties the whole input, leading extras included, so 1,2,1,2 fires the pattern "1,2"
    // twice. Blanks and empty entries in a pattern are skipped. An entry that is no number logs an
    // error and the trigger never fires, and an empty pattern never fires either, but without an
    // error.
    const std::vector<PatternCase> cases{
        {"1,2,3", {1, 2, 3}, 1, {}},
        {"1,2,3", {9, 9, 1, 2, 3}, 1, {}},
        {" 4 , 5,,6 ", {4, 5, 6}, 1, {}},
        {"1,2,3", {1, 2, 4}, 0, {1, 2, 4}},
        {"1,2", {1, 2, 1, 2}, 2, {}},
        {"1,x,3", {1, 2, 3}, 0, {1, 2, 3}},
        {"", {1}, 0, {1}},
    };
    for (const PatternCase& c : cases) {
        auto* trigger = MakeObject(std::string("Trigger ") + c.pattern);
        // The pattern is read on enabling, so the object is inactive while it is set. Clearing the
        // log before activation ties a parse error to this case.
        trigger->SetActive(false);
        auto* pattern = trigger->AddComponent<PatternTrigger>();
        pattern->pattern = c.pattern;
        int fires = 0;
        pattern->onTriggered.AddListener(pattern, "count", [&fires] { ++fires; });
        Logs().Clear();
        trigger->SetActive(true);
        for (int value : c.fed) pattern->Feed(value);
        EXPECT_EQ(fires, c.fires) << c.pattern;
        EXPECT_EQ(pattern->Inputs(), c.left) << c.pattern;
        EXPECT_EQ(Logs().Count(Engine::LogLevel::Error) > 0, std::string(c.pattern) == "1,x,3") << c.pattern;
    }
}

TEST_F(TriggersTest, EnablingForgetsTheInputAndReadsThePatternAgain) {
    auto* pattern = MakeObjectWith<PatternTrigger>("Trigger");
    pattern->pattern = "7,8";
    pattern->sceneObject()->SetActive(false);
    pattern->sceneObject()->SetActive(true);
    pattern->Feed(7);
    // The second round must drop the 7 already fed, and must replace the parsed pattern rather
    // than append to it, which would give 7,8,7,8.
    pattern->sceneObject()->SetActive(false);
    pattern->sceneObject()->SetActive(true);
    EXPECT_TRUE(pattern->Inputs().empty());
    EXPECT_EQ(pattern->Pattern(), (std::vector<int>{7, 8}));
}

struct TapCase {
    const char* name;
    std::vector<double> gaps;  // seconds of game time before each tap after the first
    int fires;
    int counterAfter;
};

TEST_F(TriggersTest, BurstsOfQuickTapsFireTheButton) {
    // The fifth quick tap fires and sets the counter to 0, so a sixth leaves it at 1. In the third
    // case the taps count 1, 2, 3, then the 0.31 second pause makes the next tap 1 again, and two
    // more end at 3 without firing.
    const std::vector<TapCase> cases{
        {"five quick taps", {0.1, 0.1, 0.1, 0.1}, 1, 0},
        {"six quick taps fire once and start a new burst", {0.1, 0.1, 0.1, 0.1, 0.1}, 1, 1},
        {"a slow tap restarts at one", {0.1, 0.1, 0.31, 0.1, 0.1}, 0, 3},
        {"taps at the limit still count", {0.29, 0.29, 0.29, 0.29}, 1, 0},
    };
    for (const TapCase& c : cases) {
        auto* button = MakeObjectWith<BackdoorButton>(c.name);
        int fires = 0;
        button->onClicksReached.AddListener(button, "count", [&fires] { ++fires; });
        button->OnClicked();
        for (double gap : c.gaps) {
            // The gap is run in four steps, so the pause builds up over several frames instead of
            // one long one.
            RunSeconds(gap, gap / 4);
            button->OnClicked();
        }
        EXPECT_EQ(fires, c.fires) << c.name;
        EXPECT_EQ(button->ClickCounter(), c.counterAfter) << c.name;
        // The listener refers to this round's local counter, so the button is removed before that
        // variable goes out of scope.
        Engine::Object::DestroyImmediate(button->sceneObject());
    }
}

TEST_F(TriggersTest, ADisabledBackdoorIgnoresTaps) {
    auto* button = MakeObjectWith<BackdoorButton>("Backdoor");
    button->backdoorEnabled = false;
    for (int i = 0; i < 5; ++i) button->OnClicked();
    EXPECT_EQ(button->ClickCounter(), 0);
}

TEST_F(TriggersTest, ToggleDebugTypeShowsAndHidesThePanel) {
    // The panel is hidden before the button is used, so the button has to find it while it is
    // inactive.
    auto* panel = MakeObjectWith<DebugUI>("DebugUI");
    panel->sceneObject()->SetActive(false);
    auto* button = MakeObjectWith<BackdoorButton>("Backdoor");
    button->type = BackdoorButton::Type::ToggleDebug;
    for (int i = 0; i < 5; ++i) button->OnClicked();
    EXPECT_TRUE(panel->sceneObject()->activeSelf());
    // Firing reset the counter, so these five taps form a second full burst and hide the panel
    // again.
    for (int i = 0; i < 5; ++i) button->OnClicked();
    EXPECT_FALSE(panel->sceneObject()->activeSelf());
}

TEST_F(TriggersTest, ClearPrefsDeletesPreferencesButNotTheSaveFiles) {
    Engine::PlayerPrefs::SetString("_tut_first", "1");
    Engine::PlayerPrefs::SetInt("SPIN_COUNT", 3);
    Engine::PlayerPrefs::Save();
    const std::filesystem::path save = std::filesystem::path(Documents().Path()) / "man.dat";
    // The temporary stream is destroyed at the end of the statement, so the file is written and
    // closed before the taps.
    std::ofstream(save) << "a save";

    auto* button = MakeObjectWith<BackdoorButton>("Backdoor");
    button->type = BackdoorButton::Type::ClearPrefs;
    for (int i = 0; i < 5; ++i) button->OnClicked();

    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("_tut_first"));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("SPIN_COUNT"));
    EXPECT_TRUE(std::filesystem::exists(save));
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "Backdoor clear prefs"));
}

TEST_F(TriggersTest, AClickOnTheInvisibleButtonCounts) {
    auto* canvas = MakeCanvas("Canvas");
    auto* rect = MakeRect("Backdoor", canvas, {200, 200});
    auto* image = rect->sceneObject()->AddComponent<Engine::UI::Image>();
    // Fully transparent, yet the image must still take the click, which arrives here through the
    // pointer and not by calling OnClicked.
    image->SetColor(Engine::Color(0, 0, 0, 0));
    auto* button = rect->sceneObject()->AddComponent<BackdoorButton>();
    Click(rect);
    EXPECT_EQ(button->ClickCounter(), 1);
}

}  // namespace
