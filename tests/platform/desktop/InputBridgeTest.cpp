// SDL events as the engine's input and lifecycle: clicks on drawn buttons, the wheel over a list,
// keys and the back key, and the window's close, focus and minimise.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Screen.h"
#include "platform/desktop/InputBridge.h"
#include "platform/input/Input.h"
#include "platform/input/Touch.h"
#include "platform/storage/DocumentFolder.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Application.h"
#include "tests/support/UIFixture.h"

namespace {

using Engine::Desktop::InputBridge;
using Engine::Input::KeyCode;

// SetUp's resolution, the flip in WindowPoint and the height handed to InputBridge::Handle must
// agree, so all three use this value.
constexpr int kHeight = 960;

// Notes pause and focus callbacks as words in arrival order, so that a test can compare the whole
// sequence and catch a missing, doubled or misplaced call.
class LifecycleRecorder : public Engine::Behaviour {
public:
    std::vector<std::string> calls;

protected:
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { calls.push_back(focused ? "focus" : "blur"); }
};

// The helpers build zeroed SDL events and hand them straight to InputBridge::Handle, with no SDL
// queue between. Key and pointer input is read after the next Frame(), so the tests run one
// between an event and its checks; pause, focus, resize and quit are checked right after the
// event, with no frame.
class InputBridgeTest : public TestSupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        Engine::Screen::SetResolution(540, kHeight);
    }

    // SDL window pixels (top-left origin) of a screen point.
    static SDL_Point WindowPoint(Engine::Vector2 screen) {
        // SDL counts y down from the top, the engine up from the bottom: screen point (270, 380)
        // becomes window point (270, 580). The casts drop fractions, so a result can be off by
        // less than a pixel.
        return {static_cast<int>(screen.x), kHeight - static_cast<int>(screen.y)};
    }

    static InputBridge::Action Send(SDL_Event event) { return InputBridge::Handle(event, kHeight); }

    // SDL_Event is a union, so the type decides which member is filled in. The button's state
    // field stays zero for a press as well as a release, which leaves the type to tell them apart.
    static void Mouse(Uint32 type, SDL_Point at, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        if (type == SDL_MOUSEMOTION) {
            e.motion.type = type;
            e.motion.x = at.x;
            e.motion.y = at.y;
        } else {
            e.button.type = type;
            e.button.button = button;
            e.button.x = at.x;
            e.button.y = at.y;
        }
        Send(e);
    }

    static InputBridge::Action Key(SDL_Keycode key, bool down, bool repeat = false) {
        SDL_Event e{};
        e.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        return Send(e);
    }

    // The two data fields carry the new width and height for a size change; the focus, minimise
    // and restore events leave them at zero.
    static void Window(Uint8 event, int w = 0, int h = 0) {
        SDL_Event e{};
        e.window.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = w;
        e.window.data2 = h;
        Send(e);
    }
};

TEST_F(InputBridgeTest, AMouseClickOnADrawnButtonCallsItsOnClickAndIsFingerZero) {
    auto* canvas = MakeCanvas("Main");
    auto* button = MakeButton("Ok", canvas, {200, 80}, {0, -100});
    int clicks = 0;
    button->onClick.AddListener(this, "count", [&clicks] { ++clicks; });
    Frame();
    const SDL_Point at = WindowPoint(CenterOf(button));

    Mouse(SDL_MOUSEBUTTONDOWN, at);
    Frame();
    ASSERT_EQ(Engine::Input::Touch::fingers().size(), 1u);
    EXPECT_EQ(Engine::Input::Touch::fingers()[0].index, 0);
    EXPECT_TRUE(Engine::Input::GetKeyDown(KeyCode::Mouse0));
    Mouse(SDL_MOUSEBUTTONUP, at);
    Frame();
    EXPECT_EQ(clicks, 1) << DumpUI();
    EXPECT_TRUE(Engine::Input::Touch::fingers().empty());

    // A press on the button released outside it is no click; a click beside it neither.
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    Frame();
    // Window y grows downwards, so subtracting 300 releases above the button, well past half its
    // height of 80.
    Mouse(SDL_MOUSEBUTTONUP, {at.x, at.y - 300});
    Frame();
    Mouse(SDL_MOUSEBUTTONDOWN, {at.x + 150, at.y});
    Frame();
    Mouse(SDL_MOUSEBUTTONUP, {at.x + 150, at.y});
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputBridgeTest, TheWheelScrollsTheListUnderThePointerOnly) {
    auto* canvas = MakeCanvas("Main");
    Engine::UI::ScrollRect* list = MakeScrollView("List", canvas, {300, 400}, 2000.0f);
    // Clamped movement keeps the content within its range. With 2000 of content in a view 400 high
    // there are 1600 units to travel, so the three steps expected below must arrive uncut.
    list->SetMovementType(Engine::UI::ScrollRect::MovementType::Clamped);
    Frame();
    const float start = list->content()->anchoredPosition().y;
    SDL_Event wheel{};
    wheel.wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -3;  // towards the user: further down the list

    // The wheel event is given no position, so the motion sent before it decides what lies under
    // the pointer.
    Mouse(SDL_MOUSEMOTION, WindowPoint(CenterOf(list)));
    Send(wheel);
    Frame();
    const float moved = list->content()->anchoredPosition().y - start;
    EXPECT_FLOAT_EQ(moved, 3 * InputBridge::kWheelStep);

    Mouse(SDL_MOUSEMOTION, {10, 10});
    Send(wheel);
    Frame();
    EXPECT_FLOAT_EQ(list->content()->anchoredPosition().y - start, moved);
}

TEST_F(InputBridgeTest, KeysReachInputAndEscapeAndTheAndroidBackKeyAreTheBackKey) {
    for (SDL_Keycode back : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        // None shows that the back key asks nothing of the caller, such as quitting; the game
        // hears of it through the input state.
        EXPECT_EQ(Key(back, true), InputBridge::Action::None);
        Frame();
        EXPECT_TRUE(Engine::UI::EventSystem::BackKeyDown());
        EXPECT_TRUE(Engine::Input::GetKeyDown(Engine::Input::BackKey));
        Key(back, false);
        Frame();
        EXPECT_FALSE(Engine::UI::EventSystem::BackKeyDown());
        EXPECT_FALSE(Engine::Input::GetKey(Engine::Input::BackKey));
    }
    const std::pair<SDL_Keycode, KeyCode> keys[] = {
        {SDLK_a, KeyCode::A}, {SDLK_z, KeyCode::Z}, {SDLK_5, KeyCode::Alpha5}, {SDLK_SPACE, KeyCode::Space},
        {SDLK_F1, KeyCode::F1}, {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_LSHIFT, KeyCode::LeftShift}};
    for (const auto& [sdl, engine] : keys) {
        Key(sdl, true);
        Frame();
        EXPECT_TRUE(Engine::Input::GetKeyDown(engine)) << static_cast<int>(engine);
        // Auto-repeat is not a new press.
        Key(sdl, true, true);
        Frame();
        EXPECT_FALSE(Engine::Input::GetKeyDown(engine));
        EXPECT_TRUE(Engine::Input::GetKey(engine));
        Key(sdl, false);
        Frame();
        EXPECT_TRUE(Engine::Input::GetKeyUp(engine));
    }
    // F12 is a key of the game and the screenshot key.
    EXPECT_EQ(Key(SDLK_F12, true), InputBridge::Action::Screenshot);
    Frame();
    EXPECT_TRUE(Engine::Input::GetKeyDown(KeyCode::F12));
    EXPECT_EQ(InputBridge::KeyOf(SDLK_CAPSLOCK), KeyCode::None);
}

TEST_F(InputBridgeTest, ClosingTheWindowPausesSavesAndAsksToQuit) {
    auto* recorder = MakeObjectWith<LifecycleRecorder>("Recorder");
    Frame();
    Engine::PlayerPrefs::SetInt("coins", 7);
    SDL_Event quit{};
    quit.type = SDL_QUIT;

    // No Frame() follows this event: the pause, the quit request and the written preferences are
    // checked straight away, so Handle must have done them before it returned.
    EXPECT_EQ(Send(quit), InputBridge::Action::Quit);

    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"pause"}));
    EXPECT_TRUE(Engine::Application::isQuitRequested());
    const auto file = Engine::DocumentFolder::FilePath(Engine::PlayerPrefs::FileName);
    ASSERT_TRUE(file && std::filesystem::exists(*file));
    std::ifstream in(*file);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searches for the quoted key alone, so the test depends neither on the layout of the rest of
    // the file nor on the value 7.
    EXPECT_NE(saved.find("\"coins\""), std::string::npos) << saved;
}

TEST_F(InputBridgeTest, FocusMinimiseAndRestoreFollowTheLifecycle) {
    auto* recorder = MakeObjectWith<LifecycleRecorder>("Recorder");
    Frame();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(Engine::Application::isPaused());
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    // One word for each of the four events, in order: losing focus does not pause by itself, and
    // minimising does not report a second blur.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_FALSE(Engine::Application::isPaused());

    // A restore without a minimise first (a window un-maximised) resumes nothing.
    Window(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(recorder->calls.size(), 4u);
    // A new size is the screen's resolution.
    Window(SDL_WINDOWEVENT_SIZE_CHANGED, 600, 1000);
    EXPECT_EQ(Engine::Screen::width(), 600);
    EXPECT_EQ(Engine::Screen::height(), 1000);
}

}  // namespace
