#pragma once
// Keys, per frame. The desktop back end injects the keyboard (tests inject keys); the input phase
// of each frame applies the presses and releases injected since the last frame, in order:
// GetKeyDown is true in the frame in which a key went down, GetKeyUp in the frame it came up
// (both in one frame for a press and release between two frames), GetKey while it is held.
// Escape is the device's back key.
#include <cstdint>

namespace Engine::Input {

enum class KeyCode : std::uint16_t {
    None = 0,
    Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 273, DownArrow, RightArrow, LeftArrow, Insert, Home, End, PageUp, PageDown,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt,
    Mouse0 = 323, Mouse1, Mouse2,
};

constexpr KeyCode BackKey = KeyCode::Escape;

bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
bool anyKey();
bool anyKeyDown();

void InjectKey(KeyCode key, bool down);
// Whether more than one finger is tracked at a time (the device's multi-touch switch; default
// on). The desktop's pointer is a single finger either way, so there it is only recorded.
bool multiTouchEnabled();
void SetMultiTouchEnabled(bool enabled);
// The input phase of the frame (the frame loop calls it).
void ProcessKeys();
void ResetKeysForTests();

}  // namespace Engine::Input
