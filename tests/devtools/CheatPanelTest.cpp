/*
 * Drives the developer cheat panel and its helper functions against a headless engine, mostly by
 * calling a panel method and then reading back the world, the render settings, the log or the
 * data-changed signals. The generator tests first boot the fixture's world, then set levels by
 * index and compare the whole list after the call. The others need no world, only a panel or a
 * small object tree. The render settings are static, so each test that reads one sets its own
 * starting value first. The clock timing is the one case where a second thread takes part.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "devtools/DebugUI.h"
#include "devtools/DebugUtils.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "tests/devtools/DevtoolsFixture.h"

namespace {

using Engine::Render::QualitySettings;

class CheatPanelTest : public DevtoolsTests::WorldTestBase {
protected:

    // Lists levels in the order the fixture created the generators, so position i here matches
    // position i in SetLevels and in the case tables.
    std::vector<int> Levels() const {
        std::vector<int> levels;
        for (Generator* g : generators) levels.push_back(g->CurrentLevel());
        return levels;
    }
    // Needs BootWorld first, because the generators list is empty until then, and a list no longer
    // than it. Clearing before upgrading makes each number an absolute level instead of an
    // addition to the old one; a zero therefore needs no upgrade at all.
    void SetLevels(const std::vector<int>& levels) {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            generators[i]->ClearUpgrades();
            if (levels[i] > 0) generators[i]->CummulatedUpgrade(levels[i]);
        }
    }
};

TEST_F(CheatPanelTest, MultipliedGoldIsGrantedToTheCurrentWorldAndStaysOnThePanel) {
    BootWorld();
    auto* panel = MakeObjectWith<DebugUI>("DebugUI");
    int signals = 0;
    panel->AddOnDataChangedEvent(DataChangedHandler(panel, "count", [&](IDataProvider*, std::int32_t mask, const Engine::Any&) {
        EXPECT_EQ(mask, 255);
        ++signals;
    }));
    // The world may already hold gold after booting, so the checks compare differences from this
    // value.
    const double before = World().Gold().Value();

    panel->MulGold(10);
    panel->MulGold(10);
    panel->AddGold();

    // Three calls have been made but only two signals are expected: granting gold reports no panel
    // change, while each multiplication does.
    EXPECT_EQ(signals, 2);
    // Two multiplications by 10 end at 100000, which puts the panel's starting amount at 1000
    // (1000 x 10 x 10).
    EXPECT_DOUBLE_EQ(World().Gold().Value() - before, 100000.0);
    EXPECT_DOUBLE_EQ(panel->Gold().Value(), 100000.0) << "the amount stays for the next grant";
    panel->AddGold();
    EXPECT_DOUBLE_EQ(World().Gold().Value() - before, 200000.0);

    const double diamonds = World().Diamond().Value();
    panel->MulDiamond(3);
    panel->AddDiamond();
    // A single multiplication by 3 gives 30, so the diamond amount starts at 10 and is kept apart
    // from the gold amount.
    EXPECT_DOUBLE_EQ(World().Diamond().Value() - diamonds, 30.0);
}

// One row of the shift table: the levels before and after are listed by generator index, and up
// gives the direction of the shift.
struct ShiftCase {
    const char* name;
    std::vector<int> before;
    bool up;
    std::vector<int> after;
    int selected;  // index of the selected generator after the shift, -1 for none
};

// Takes the parameter interface alone because CheatPanelTest already brings the gtest Test base;
// TestWithParam would add a second one.
class VisualShiftTest : public CheatPanelTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(VisualShiftTest, ShiftsOneVisualLevelAndTheSelectionFollows) {
    const ShiftCase& c = GetParam();
    Aspect& health = BootWorld();
    SetLevels(c.before);

    DebugUI::ShiftVisualLevel(health, c.up);

    EXPECT_EQ(Levels(), c.after) << c.name;
    Generator* selected = health.SelectedGenerator().value().Get();
    // The -1 case must be split off before the cast below, which would turn it into a huge index.
    if (c.selected < 0) {
        EXPECT_EQ(selected, nullptr) << c.name;
    } else {
        EXPECT_EQ(selected, generators[static_cast<std::size_t>(c.selected)]) << c.name;
    }
    // Recounts the expected visual level from the generators themselves: owned ones that evolve it
    // count once, whatever their level. Levels {3, 2, 5, 4} give 3, not 4, because generator 2
    // does not count.
    int visual = 0;
    for (Generator* g : generators) visual += g->evolveVisual && g->CurrentLevel() > 0 ? 1 : 0;
    EXPECT_EQ(health.VisualLevel().value(), visual) << c.name;
}

// Generators 0, 1 and 3 evolve the visual level; generator 2 does not.
INSTANTIATE_TEST_SUITE_P(
    Shifts, VisualShiftTest,
    ::testing::Values(ShiftCase{"up from none", {0, 0, 0, 0}, true, {1, 0, 0, 0}, 0},
                      ShiftCase{"up from one", {3, 0, 0, 0}, true, {3, 1, 0, 0}, 1},
                      ShiftCase{"up skips the non-visual generator", {3, 2, 0, 0}, true, {3, 2, 0, 1}, 3},
                      ShiftCase{"up with all owned changes nothing", {3, 2, 5, 4}, true, {3, 2, 5, 4}, 3},
                      ShiftCase{"down with one owned resets every generator", {3, 0, 0, 0}, false, {0, 0, 0, 0}, -1},
                      ShiftCase{"down with two owned keeps the lower one", {3, 2, 0, 0}, false, {3, 0, 0, 0}, 0},
                      ShiftCase{"down with all owned resets the top and what lies above the second",
                                {3, 2, 5, 4}, false, {3, 2, 0, 0}, 1}),
    [](const ::testing::TestParamInfo<ShiftCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(CheatPanelTest, AntiAliasingAlternatesBetweenNoneAndTwoSamples) {
    auto* panel = MakeObjectWith<DebugUI>("DebugUI");
    // Each pair is the setting before and after one toggle. Only 0 leads to 2; a higher setting
    // such as 8 drops straight to 0 instead of stepping down.
    const std::vector<std::pair<int, int>> cases{{0, 2}, {2, 0}, {4, 0}, {8, 0}};
    for (const auto& [from, to] : cases) {
        QualitySettings::SetAntiAliasing(from);
        // Three of the four cases log the same text for 0, so a message left from an earlier case
        // would satisfy the check below.
        Logs().Clear();
        panel->ToggleMssa();
        EXPECT_EQ(QualitySettings::antiAliasing(), to) << "from " << from;
        EXPECT_EQ(panel->Aliasing(), to);
        EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "[DebugUI] Aliasing " + std::to_string(to)));
    }
}

TEST_F(CheatPanelTest, ShadowQualityCyclesBackToTheFirst) {
    auto* panel = MakeObjectWith<DebugUI>("DebugUI");
    // Starting at HardOnly puts the wrap two steps away: the first switch reaches All, the second
    // returns to Disable.
    QualitySettings::SetShadows(QualitySettings::ShadowQuality::HardOnly);
    panel->SwitchShadow();
    EXPECT_EQ(panel->ShadowName(), "All");
    panel->SwitchShadow();
    EXPECT_EQ(QualitySettings::shadows(), QualitySettings::ShadowQuality::Disable);
}

TEST_F(CheatPanelTest, SkinnedMeshesFreezeIntoStaticMeshesAndComeBack) {
    auto* root = MakeObject("Room");
    auto* skinned = MakeObjectWith<Engine::Render::SkinnedMeshRenderer>("Body", root);
    auto mesh = std::make_shared<Engine::Render::Mesh>();
    auto material = std::make_shared<Engine::Render::Material>(std::make_shared<Engine::Render::Shader>("Test", Engine::Render::ShaderValues{}));
    skinned->SetSharedMesh(mesh);
    skinned->SetSharedMaterials({material});
    skinned->sceneObject()->SetActive(false);  // inactive ones are swapped too

    // The first call leaves the skinned renderer in place but disabled, and puts an enabled plain
    // renderer with the same mesh and materials on the same object.
    DebugUI::SwapSkinnedMeshes(*root);

    auto* plain = skinned->sceneObject()->GetComponent<Engine::Render::MeshRenderer>();
    auto* filter = skinned->sceneObject()->GetComponent<Engine::Render::MeshFilter>();
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(filter, nullptr);
    EXPECT_FALSE(skinned->enabled());
    EXPECT_TRUE(plain->enabled());
    EXPECT_EQ(filter->sharedMesh(), mesh);
    // A fatal check, since the next line indexes the first material.
    ASSERT_EQ(plain->sharedMaterials().size(), 1u);
    EXPECT_EQ(plain->sharedMaterials()[0], material);

    DebugUI::SwapSkinnedMeshes(*root);
    EXPECT_TRUE(skinned->enabled());
    EXPECT_FALSE(plain->enabled());
    EXPECT_EQ(skinned->sceneObject()->GetComponents<Engine::Render::MeshRenderer>().size(), 1u)
        << "the plain renderer is reused, not added again";
}

TEST_F(CheatPanelTest, TheClockTimingRunsOnAWorkerAndIsShownOnTheMainThread) {
    auto* panel = MakeObjectWith<DebugUI>("DebugUI");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Written on the worker and read by the test thread, hence atomic.
    std::atomic<int> asked{0};
    // Replaces the real timing with one that blocks until the test releases it, so the running
    // state can be observed for as long as needed. The shared future is captured by value, giving
    // the worker its own copy to wait on.
    panel->stressTiming = [released, &asked](int count) {
        asked = count;
        released.wait();
        return 0.25;
    };
    std::vector<std::int32_t> masks;
    panel->AddOnDataChangedEvent(DataChangedHandler(panel, "masks", [&](IDataProvider*, std::int32_t mask, const Engine::Any&) {
        masks.push_back(mask);
    }));

    panel->Stress();  // returns while the exchanges still run
    panel->Stress();  // ignored: one timing at a time
    // Frames keep running while the worker is blocked, and neither a result nor a signal may
    // appear yet.
    RunFrames(3);
    EXPECT_TRUE(panel->Stressing());
    EXPECT_EQ(panel->StressTs(), 0.0);
    EXPECT_TRUE(masks.empty());

    release.set_value();
    // The result reaches the panel only when a frame is stepped after the worker ends. The loop is
    // bounded at 200 rounds of 2 ms, so a lost result fails the checks instead of hanging.
    for (int i = 0; i < 200 && panel->Stressing(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Step();
    }
    EXPECT_EQ(asked.load(), 5);
    EXPECT_DOUBLE_EQ(panel->StressTs(), 0.25);
    // Exactly one signal, with every mask bit set, also shows that the second Stress call was not
    // queued for later.
    EXPECT_EQ(masks, std::vector<std::int32_t>{-1});
}

TEST_F(CheatPanelTest, TogglingThePanelFindsItAlsoWhenHidden) {
    auto* panel = MakeObjectWith<DebugUI>("DebugUI");
    DebugUtils::ToggleDebugUI();
    EXPECT_FALSE(panel->sceneObject()->activeSelf());
    DebugUtils::ToggleDebugUI();
    EXPECT_TRUE(panel->sceneObject()->activeSelf());
    // The panel is already visible here, so a plain toggle would hide it; passing true sets the
    // state instead of flipping it.
    DebugUtils::ToggleDebugUI(true);
    EXPECT_TRUE(panel->sceneObject()->activeSelf());
}

}  // namespace
