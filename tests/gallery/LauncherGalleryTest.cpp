// The gallery pages of the first scene: the splash while the game scene loads, and the character
// choice of a new player above it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "content/scenes/GameScene.h"
#include "content/scenes/LauncherSplash.h"
#include "economy/time/NtpTimeServer.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/analytics/Analytics.h"
#include "services/ads/Mediation.h"
#include "tests/gallery/Gallery.h"
#include "ui/popups/CharacterSelectionPopup.h"
#include "ui/popups/PopupController.h"

namespace {

using Gallery::SameColor;

// Loads the real launcher scene and freezes its splash at half progress, so the tests photograph a
// fixed state instead of a moving one.
class LauncherGalleryTest : public Gallery::GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        Vesk::NtpTimeServer::SetServer("");
        // The resource root and the scene registration both have to precede LoadScene, which finds
        // the launcher by name.
        Engine::Resources::SetRoot(std::filesystem::path(IDLE_SOURCE_DIR) / "content" / "resources");
        GameScene::Register();
        Engine::Sdk::PublisherSdk::SetScripted(true);
        Engine::SceneManager::LoadScene(GameScene::LauncherName);
        splash = Engine::Object::FindObjectOfType<LauncherSplash>();
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use splash
        // unchecked; TearDown still runs.
        ASSERT_NE(splash, nullptr);
        // Held still for the picture: the launcher's own progress would move it.
        splash->SetEnabled(false);
        // Called after the component is disabled, so no later update replaces the half-filled bar.
        splash->Show(0.5f);
    }
    void TearDown() override {
        // The server is set through a static call and would outlast this fixture, so the default
        // is put back for tests that run later in the same process.
        Vesk::NtpTimeServer::SetServer(Vesk::NtpTimeServer::NtpServer, Vesk::NtpTimeServer::DefaultPort);
        GalleryFixture::TearDown();
    }
    LauncherSplash* splash = nullptr;
};

TEST_F(LauncherGalleryTest, TheSplashShowsTheTitleHalfAFilledBarAndTheLoadingText) {
    auto& shot = Shoot("launcher-splash");
    // Measures the fill's parent, the full track, because the fill itself covers only part of it.
    const SDL_Rect bar = ShotRect(splash->fill->sceneObject()->transform()->parent()->sceneObject()->GetComponent<Engine::UI::Image>());
    ASSERT_GT(bar.w, 100);
    const int y = bar.y + bar.h / 2;
    // The samples sit at a quarter and three quarters of the track. On a bar 400 pixels wide they
    // fall at 100 and 300, well to either side of the fill's end at 200.
    const SDL_Color filled = shot.PixelAt(bar.x + bar.w / 4, y);
    const SDL_Color empty = shot.PixelAt(bar.x + bar.w * 3 / 4, y);
    EXPECT_TRUE(SameColor(filled, Gallery::Sdl({0.98f, 0.76f, 0.22f, 1.0f}))) << Gallery::Describe(filled);
    EXPECT_TRUE(SameColor(empty, Gallery::Sdl({0.25f, 0.28f, 0.38f, 1.0f}))) << Gallery::Describe(empty);
    EXPECT_EQ(splash->status->text(), "Loading...");
    const SDL_Color backdrop = Gallery::Sdl({0.13f, 0.16f, 0.25f, 1.0f});
    EXPECT_GT(InkPixels(ShotRect(splash->status.Get()), backdrop), 50) << "the status is written";
}

TEST_F(LauncherGalleryTest, TheCharacterPopupOffersTheManAndTheWomanOverTheSplash) {
    // The popup's argument is an empty callback, which must not be invoked, so the test looks at
    // the buttons without pressing them.
    auto* popup = PopupController::Instance()->Show<CharacterSelectionPopup>(false, Engine::Any(std::function<void()>()),
                                                                              false, true);
    ASSERT_NE(popup, nullptr);
    auto& shot = Shoot("character-popup");
    for (const char* name : {"Man", "Woman"}) {
        SCOPED_TRACE(name);
        Engine::Transform* button = popup->sceneObject()->transform()->Find(std::string("Box/") + name);
        ASSERT_NE(button, nullptr);
        auto* background = button->sceneObject()->GetComponent<Engine::UI::Image>();
        const SDL_Rect rect = ShotRect(background);
        // Four pixels in from the corner, clear of the icon and label. The expected colour is read
        // from the button itself, so a new palette needs no change here.
        const SDL_Color corner = shot.PixelAt(rect.x + 4, rect.y + 4);
        EXPECT_TRUE(SameColor(corner, Gallery::Sdl(background->color()))) << Gallery::Describe(corner);
        auto* label = button->Find("Text")->sceneObject()->GetComponent<Engine::UI::Text>();
        // The child object's name doubles as the expected English label.
        EXPECT_EQ(label->text(), name) << "localised";
        EXPECT_GT(InkPixels(ShotRect(button->Find("Icon")->sceneObject()->GetComponent<Engine::UI::Image>()),
                            Gallery::Sdl(background->color())),
                  50)
            << "the glyph is drawn";
    }
}

}  // namespace
