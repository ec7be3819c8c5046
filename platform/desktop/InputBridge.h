#pragma once
// InputBridge: SDL events as the engine's input and lifecycle.
//
// - Mouse (and a touch screen, through SDL's mouse emulation): the left button and motion are pointer events of the UI event system and finger 0 of
//   the touch facade (down, drag, up; a click is down and up on the same element); right and
//   middle buttons are pointer events of their buttons. Every button is also a key (Mouse0..2).
// - The wheel scrolls the scroll view under the pointer, kWheelStep units per notch.
// - Keys: every key the engine names reaches Input (presses and releases, no auto-repeat); Escape
//   and the Android back key are the back key (Input's Escape and the event system's back key);
//   F12 also asks for a screenshot.
// - Window: closing it delivers pause(true) (which saves and flushes) and asks to quit; losing and
//   regaining focus deliver focus(false/true); minimising delivers pause(true) and
//   restoring pause(false); a new size becomes the Screen's resolution.
// Positions: SDL's window pixels (origin top-left) become screen pixels (origin bottom-left).
#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/runtime/GlobalState.h"

namespace Engine::Desktop {

class InputBridge {
public:
    enum class Action { None, Quit, Screenshot, Resized };

    static constexpr float kWheelStep = 40.0f;

    InputBridge() = delete;

    // Handles one event; `screenHeight` flips y.
    static Action Handle(const SDL_Event& event, int screenHeight);
    // The engine's key for an SDL key, KeyCode::None for keys the engine does not name.
    static Input::KeyCode KeyOf(SDL_Keycode key);
    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;
};

}  // namespace Engine::Desktop
