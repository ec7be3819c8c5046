/*
 * Tests how the back key, the quit question and the camera blur work together in the running game
 * scene. The set-up closes the popups of the start, then finds the popup controller and the hidden
 * quit popup. Each test then injects key presses or presses buttons and lets time run so that
 * opening and closing can finish. Quitting is followed through to the save file and the recorded
 * call to the platform, so the save writer must be waited for before either is checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "economy/settings/Settings.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/UniverseController.h"
#include "platform/core/Camera.h"
#include "platform/input/Input.h"
#include "platform/native/NativePlugin.h"
#include "platform/time/Application.h"
#include "platform/ui/Button.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/MainGameTabs.h"
#include "ui/popups/CameraBlur.h"
#include "ui/popups/QuitGamePopup.h"
#include "ui/popups/TopPopupController.h"
#include "ui/widgets/SoundManager.h"

namespace {

// Holds the popup controller and the quit question, both found in SetUp and valid for one test.
class GameScenePopupsTest : public TestSupport::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        Step();
        TestSupport::CloseStartPopups();
        // Leaves the closing popups time to disappear, so the popup counts in the tests start from
        // none.
        RunSeconds(0.3);
        popups = PopupController::Instance();
        ASSERT_NE(popups, nullptr);
        // The true includes inactive objects, which is needed because the question is hidden until
        // it is asked for.
        quit = popups->sceneObject()->GetComponentInChildren<QuitGamePopup>(true);
        ASSERT_NE(quit, nullptr);
    }
    void TearDown() override {
        // Injected keys are static state shared between tests. Clearing them keeps a key that is
        // still held from reaching the next test.
        Engine::Input::ResetKeysForTests();
        GameSceneFixture::TearDown();
    }

    // Press and release each get a frame of their own, so two calls in a row count as two separate
    // presses.
    void PressBack() {
        Engine::Input::InjectKey(Engine::Input::BackKey, true);
        Step();
        Engine::Input::InjectKey(Engine::Input::BackKey, false);
        Step();
    }

    // The blur of the camera that draws the shown room.
    static CameraBlur* ShownBlur() {
        // Returns the blur of the first camera that has one, or null if none does, so callers
        // assert the result.
        for (Engine::Camera* camera : Engine::Camera::allCameras()) {
            if (auto* blur = camera->sceneObject()->GetComponent<CameraBlur>()) return blur;
        }
        return nullptr;
    }

    PopupController* popups = nullptr;
    QuitGamePopup* quit = nullptr;
};

TEST_F(GameScenePopupsTest, TheBackKeyAsksToQuitOverTheBlurredRoomsAndNoClosesTheQuestion) {
    ASSERT_NE(SoundManager::Instance(), nullptr);
    ASSERT_NE(SoundManager::Instance()->popup, nullptr) << "the generated tones are loaded";
    CameraBlur* blur = ShownBlur();
    ASSERT_NE(blur, nullptr);
    EXPECT_FALSE(blur->enabled());
    PressBack();
    EXPECT_TRUE(quit->IsShown());
    // The popup counts as shown right after the key press, while the blur is checked only after it
    // has had time to come up.
    RunSeconds(0.3);
    EXPECT_TRUE(blur->enabled());
    EXPECT_FLOAT_EQ(blur->Width(), 8.0f);
    EXPECT_NE(Engine::Camera::allCameras().front()->onRenderImage, nullptr) << "frames go through the blur";

    quit->No();
    RunSeconds(0.4);
    EXPECT_FALSE(quit->IsShown());
    EXPECT_FALSE(blur->enabled());
    EXPECT_EQ(popups->Container()->PopupCount(), 0);

    PressBack();
    ASSERT_TRUE(quit->IsShown());
    PressBack();
    RunSeconds(0.4);
    EXPECT_FALSE(quit->IsShown()) << "the back key closes the question itself";
}

TEST_F(GameScenePopupsTest, YesSavesAndAsksThePlatformToFinish) {
    PressBack();
    ASSERT_TRUE(quit->IsShown());
    quit->Quit();
    // The save is written in the background; waiting here lets it finish before the test looks at
    // the platform call.
    SaveWriter::Instance().Wait();
    EXPECT_EQ(Engine::NativePlugin::CallsTo("com.tarnwick.vesk.utils.Utils", "finishActivity").size(), 1u);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "finishActivity"));
}

// The question's buttons reach the popup by method name, as a press in the window does.
TEST_F(GameScenePopupsTest, TheQuestionsNoButtonClosesItAndItsYesButtonSavesAndQuits) {
    const auto button = [&](const std::string& name) -> Engine::UI::Button* {
        // Searches inactive children too, because the buttons are fetched while the question is
        // still hidden.
        for (Engine::UI::Button* candidate : quit->sceneObject()->GetComponentsInChildren<Engine::UI::Button>(true)) {
            if (candidate->sceneObject()->name() == name) return candidate;
        }
        return nullptr;
    };
    Engine::UI::Button* no = button("No");
    Engine::UI::Button* yes = button("Yes");
    ASSERT_NE(no, nullptr);
    ASSERT_NE(yes, nullptr);

    PressBack();
    ASSERT_TRUE(quit->IsShown());
    no->Press();
    RunSeconds(0.4);
    EXPECT_FALSE(quit->IsShown());
    EXPECT_EQ(popups->Container()->PopupCount(), 0);

    PressBack();
    ASSERT_TRUE(quit->IsShown());
    const std::filesystem::path save = FileUtils::GetDocumentPath("universe.dat");
    // Any earlier save is deleted so that the file's existence later proves this press wrote it.
    // Removing a file that is not there is no error.
    std::filesystem::remove(save);
    yes->Press();
    SaveWriter::Instance().Wait();
    EXPECT_TRUE(std::filesystem::exists(save)) << "the press saved the game";
    EXPECT_EQ(Engine::NativePlugin::CallsTo("com.tarnwick.vesk.utils.Utils", "finishActivity").size(), 1u);
    EXPECT_TRUE(Engine::Application::isQuitRequested());
    EXPECT_FALSE(Logs().Contains(Engine::LogLevel::Error, "SceneEvent")) << "both buttons found their methods";
}

// The popup on the top layer takes the key press yet stays open itself, so neither popup changes.
TEST_F(GameScenePopupsTest, APopupOnTheTopLayerKeepsTheBackKeyFromTheQuitQuestion) {
    TopPopupController* top = TopPopupController::Instance();
    ASSERT_NE(top, nullptr);
    Engine::SceneObject* object = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>("Vip", top->transform());
    object->SetActive(false);
    auto* vip = object->AddComponent<VipPopup>();
    top->Register(*vip);
    ASSERT_EQ(top->ShowVipPopUp(), vip);
    PressBack();
    EXPECT_FALSE(quit->IsShown());
    EXPECT_TRUE(vip->IsShown()) << "its dismissByBackey is off";
}

}  // namespace
