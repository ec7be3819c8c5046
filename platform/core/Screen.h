#pragma once
// Engine::Screen: the size of the screen (the window's drawing area) in pixels.
//
// The headless runner has no window; it reports the portrait phone size 1080 x 1920 until the app
// or a test sets another with SetResolution (both must be positive, else std::invalid_argument).
namespace Engine {

class Screen {
public:
    Screen() = delete;

    static int width();
    static int height();
    static void SetResolution(int width, int height);
    static void ResetForTests();
};

}  // namespace Engine
