/*
 * Turns SDL events into pointer, touch, key, text and window lifecycle calls on the engine. Handle
 * switches on the event type, passes mouse buttons and window events to the helpers above it, and
 * tells the caller through its Action when to quit, take a screenshot or react to a new size. A
 * small shared state remembers the last pointer position, whether the left button is down and
 * whether a pause came from the window, because later events depend on those.
 */
#include "platform/desktop/InputBridge.h"

#include "platform/core/Screen.h"
#include "platform/input/Touch.h"
#include "platform/time/Application.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"

namespace Engine::Desktop {

namespace {

using Input::KeyCode;

// What must survive from one event to the next. The pointer is kept because a wheel event is
// delivered at the last known mouse position, and leftDown decides whether motion counts as a
// finger drag.
struct BridgeState {
    bool leftDown = false;
    bool pausedByWindow = false;
    Vector2 pointer;
};

BridgeState& State() {
    static BridgeState state;
    return state;
}

// Gives the centre of the pixel with y counted from the bottom: at a height of 960, SDL's row 0
// becomes 959.5 and row 959 becomes 0.5.
Vector2 ScreenPoint(int x, int y, int screenHeight) {
    return {static_cast<float>(x) + 0.5f, static_cast<float>(screenHeight - y) - 0.5f};
}

// Reports one press or release as a pointer event and a key, and for the left button also as
// finger 0. The pointer position is updated first, so even a button that is not mapped moves the
// spot where the wheel scrolls.
void Button(const SDL_MouseButtonEvent& e, bool down, int screenHeight) {
    const Vector2 at = ScreenPoint(e.x, e.y, screenHeight);
    State().pointer = at;
    UI::PointerButton button = UI::PointerButton::Left;
    KeyCode key = KeyCode::Mouse0;
    if (e.button == SDL_BUTTON_RIGHT) {
        button = UI::PointerButton::Right;
        key = KeyCode::Mouse1;
    } else if (e.button == SDL_BUTTON_MIDDLE) {
        button = UI::PointerButton::Middle;
        key = KeyCode::Mouse2;
    } else if (e.button != SDL_BUTTON_LEFT) {
        return;
    }
    if (down) {
        UI::EventSystem::InjectPointerDown(at, button);
    } else {
        UI::EventSystem::InjectPointerUp(at, button);
    }
    Input::InjectKey(key, down);
    if (button == UI::PointerButton::Left) {
        State().leftDown = down;
        Input::Touch::InjectFinger(0, at, down);
    }
}

void Window(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: Application::Focus(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Application::Focus(true); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // A game already paused by something else is left alone and not marked, so restoring
            // the window will not resume it.
            if (!Application::isPaused()) {
                State().pausedByWindow = true;
                Application::Pause(true);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // Only a pause the window caused ends with it; resuming delivers the offline time.
            if (State().pausedByWindow) {
                State().pausedByWindow = false;
                Application::Pause(false);
            }
            break;
        default: break;
    }
}

}  // namespace

// The three range mappings rely on letters, digits and function keys lying in sequence in both
// enumerations: SDLK_c is SDLK_a + 2 and becomes KeyCode::A + 2. Keypad Enter shares Return, and
// the back key shares Escape.
KeyCode InputBridge::KeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LALT: return KeyCode::LeftAlt;
        default: return KeyCode::None;
    }
}

InputBridge::Action InputBridge::Handle(const SDL_Event& event, int screenHeight) {
    switch (event.type) {
        case SDL_QUIT:
            // The pause goes first so that its handlers run while the application has not yet been
            // asked to quit.
            Application::Pause(true);
            Application::Quit();
            return Action::Quit;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            Button(event.button, event.type == SDL_MOUSEBUTTONDOWN, screenHeight);
            return Action::None;
        case SDL_MOUSEMOTION: {
            const Vector2 at = ScreenPoint(event.motion.x, event.motion.y, screenHeight);
            State().pointer = at;
            UI::EventSystem::InjectPointerMove(at);
            // Without the button held, motion is a hover for the UI and no finger exists to move.
            if (State().leftDown) Input::Touch::InjectFinger(0, at, true);
            return Action::None;
        }
        case SDL_MOUSEWHEEL: {
            float x = static_cast<float>(event.wheel.x);
            float y = static_cast<float>(event.wheel.y);
            // A flipped wheel reports both axes with the opposite sign, so they are turned back
            // before scaling; one notch then scrolls 40 units the same way on either setting.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                x = -x;
                y = -y;
            }
            UI::EventSystem::InjectScroll(State().pointer, Vector2(x, y) * kWheelStep);
            return Action::None;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A focused input field takes its editing keys, repeats included.
            if (event.type == SDL_KEYDOWN) {
                // Backspace and Return end here while a field has the focus, so the press reaches
                // neither Input nor the back key. This sits before the repeat check so that
                // holding Backspace keeps deleting.
                if (UI::InputField* field = UI::InputField::Focused()) {
                    if (event.key.keysym.sym == SDLK_BACKSPACE) {
                        field->DeleteLast();
                        return Action::None;
                    }
                    if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
                        field->EndEdit();
                        return Action::None;
                    }
                }
            }
            // Input sees one press and one release for a held key, not the system's repeats.
            if (event.key.repeat) return Action::None;
            const bool down = event.type == SDL_KEYDOWN;
            const KeyCode key = KeyOf(event.key.keysym.sym);
            if (key != KeyCode::None) Input::InjectKey(key, down);
            if (down && key == Input::BackKey) UI::EventSystem::InjectBackKey();
            if (down && key == KeyCode::F12) return Action::Screenshot;
            return Action::None;
        }
        case SDL_TEXTINPUT:
            if (UI::InputField* field = UI::InputField::Focused()) field->AppendText(event.text.text);
            return Action::None;
        case SDL_WINDOWEVENT:
            // A size with a zero side fails this test and goes on to Window, which ignores it, so
            // the Screen keeps its last usable resolution.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && event.window.data1 > 0 && event.window.data2 > 0) {
                Screen::SetResolution(event.window.data1, event.window.data2);
                return Action::Resized;
            }
            Window(event.window);
            return Action::None;
        default: return Action::None;
    }
}

// A clear of the registry puts the state back to no button held, no window pause and the pointer's
// default position.
const Engine::StaticState InputBridge::staticState{"InputBridge", [] {
    State() = BridgeState{};
}, Engine::StaticState::Owner::Engine};

}  // namespace Engine::Desktop
