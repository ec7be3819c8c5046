// The gallery pages of the developer build: the cheat panel opened by five quick taps in the
// game's top-left corner, and the developer canvas's quality panel.
#ifdef IDLE_DEVTOOLS
#include <gtest/gtest.h>

#include <filesystem>

#include "content/scenes/devtools/DeveloperObjects.h"
#include "devtools/BackdoorButton.h"
#include "devtools/DebugCanvas.h"
#include "devtools/DebugUI.h"
#include "devtools/QualityControl.h"
#include "economy/world/World.h"
#include "platform/assets/Resources.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Text.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/GameSceneStart.h"
#include "ui/popups/SkinColorPopup.h"

namespace {

// Finds controls by object name anywhere below a root, hidden ones included. The names are those
// the built panels carry, so renaming an object there breaks the lookups here.
class DeveloperPanelGalleryTest : public Gallery::GalleryFixture {
protected:

    // Matches the name of the object carrying the text, not the words it shows. The first match
    // wins, so a name repeated in each row, such as "Caption", has to be searched from its own
    // row. A miss gives null.
    Engine::UI::Text* TextNamed(Engine::SceneObject* root, const std::string& name) {
        for (auto* text : root->GetComponentsInChildren<Engine::UI::Text>(true)) {
            if (text->sceneObject()->name() == name) return text;
        }
        return nullptr;
    }
    // Goes through transforms, so it also finds rows and buttons that carry no text themselves. A
    // miss gives null.
    Engine::SceneObject* Named(Engine::SceneObject* root, const std::string& name) {
        for (auto* t : root->GetComponentsInChildren<Engine::Transform>(true)) {
            if (t->sceneObject()->name() == name) return t->sceneObject();
        }
        return nullptr;
    }
};

TEST_F(DeveloperPanelGalleryTest, FiveQuickTapsInTheCornerOpenTheCheatPanelWhichGrantsGold) {
    TestSupport::StartGameSceneWithoutLauncher();
    RunFrames(10);
    // The panel starts inactive, so the search has to ask for inactive objects too.
    DebugUI* panel = Engine::Object::FindObjectOfType<DebugUI>(true);
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->sceneObject()->activeSelf());

    BackdoorButton* backdoor = Engine::Object::FindObjectOfType<BackdoorButton>();
    ASSERT_NE(backdoor, nullptr);
    EXPECT_EQ(backdoor->sceneObject()->transform()->parent()->sceneObject()->name(), "Header");
    // A new player is first asked for a skin colour; that popup covers the screen until answered.
    for (auto* popup : Engine::Object::FindObjectsOfType<SkinColorPopup>()) popup->Dismiss();
    RunFrames(30);
    // Input coordinates count y from the bottom, so this point is 30 pixels in from the left and
    // 30 down from the top.
    ClickAt({30.0f, static_cast<float>(Gallery::kHeight) - 30.0f});
    // Checked after one tap, so a tap caught by something else on the screen fails here with a
    // dump of the UI instead of later as a panel that never opened.
    EXPECT_EQ(backdoor->ClickCounter(), 1) << DumpUI();
    for (int i = 0; i < 4; ++i) ClickAt({30.0f, static_cast<float>(Gallery::kHeight) - 30.0f});
    ASSERT_TRUE(panel->sceneObject()->activeSelf()) << "five quick taps open the panel";

    Engine::SceneObject* root = panel->sceneObject();
    Vesk::World* world = Vesk::World::Current();
    ASSERT_NE(world, nullptr);
    // The grant is measured as a difference, so the gold a new player already holds does not
    // matter.
    const double gold = world->Gold().Value();
    // The two presses raise the amount to be granted and "Add gold" pays it out once: 1000, then
    // 10000, then 100000.
    Click(Named(root, "Gold x10")->GetComponent<Engine::UI::Image>());
    Click(Named(root, "Gold x10")->GetComponent<Engine::UI::Image>());
    Click(Named(root, "Add gold")->GetComponent<Engine::UI::Image>());
    EXPECT_DOUBLE_EQ(world->Gold().Value() - gold, 100000.0);
    Click(Named(root, "Diamonds x10")->GetComponent<Engine::UI::Image>());
    // No diamonds are granted here; the check reads the amount held by the panel.
    EXPECT_DOUBLE_EQ(panel->Diamond().Value(), 100.0);

    auto& shot = Shoot("developer-cheat-panel");
    Engine::UI::Text* amount = TextNamed(root, "Gold");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->text(), "100k") << "the game's short number form";
    EXPECT_EQ(TextNamed(root, "Title")->text(), "Developer panel") << "the English label";
    // The pixel just inside the label's corner serves as the background colour, so what counts is
    // glyph pixels that stand out from the panel.
    EXPECT_GT(InkPixels(ShotRect(amount), shot.PixelAt(ShotRect(amount).x + 1, ShotRect(amount).y + 1)), 20);

    Click(Named(root, "Close")->GetComponent<Engine::UI::Image>());
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(DeveloperPanelGalleryTest, TheQualityPanelShowsARowPerSetting) {
    // This test builds the developer canvas by itself without starting the game scene, so it
    // supplies the resource folder and the event system on its own.
    Engine::Resources::SetRoot(std::filesystem::path(IDLE_SOURCE_DIR) / "content" / "resources");
    MakeObject("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    Engine::SceneObject* root = DeveloperObjects::BuildDeveloperCanvas();
    DebugCanvas* developer = root->GetComponent<DebugCanvas>();
    ASSERT_EQ(DebugCanvas::Instance(), developer);
    developer->ToggleQuality();
    // Only a search that includes inactive objects tells a panel left closed from one that is
    // missing.
    auto* quality = root->GetComponentInChildren<QualityControl>(true);
    ASSERT_TRUE(quality->sceneObject()->activeInHierarchy());
    EXPECT_EQ(quality->currentLevel->text(), "High");

    auto& shot = Shoot("developer-quality-panel");
    for (const char* row : {"shadows", "shadowResolution", "shadowDistance", "antiAliasing", "softParticles"}) {
        Engine::SceneObject* object = Named(root, row);
        ASSERT_NE(object, nullptr) << row;
        EXPECT_TRUE(object->activeSelf()) << row;
        Engine::UI::Text* label = TextNamed(object, "Label");
        const SDL_Rect rect = ShotRect(label);
        EXPECT_GT(InkPixels(rect, shot.PixelAt(rect.x + 1, rect.y + 1)), 20) << row << " has a readable label";
    }
    EXPECT_EQ(TextNamed(Named(root, "antiAliasing"), "Caption")->text(), "2");
    EXPECT_EQ(TextNamed(Named(root, "shadows"), "Caption")->text(), "All");
    EXPECT_EQ(TextNamed(Named(root, "shadowDistance"), "Text")->text(), "40");

    // The anti-aliasing dropdown walks its options on a click.
    Click(Named(root, "antiAliasing")->transform()->GetChild(1)->sceneObject()->GetComponent<Engine::UI::Image>());
    // Reads the setting itself, not the caption: one click moves it from the 2 shown above to the
    // next option, 4.
    EXPECT_EQ(Engine::Render::QualitySettings::antiAliasing(), 4);
}

}  // namespace
#endif
