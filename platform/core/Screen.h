#pragma once
// Engine::Screen: the device screen (the window's drawing area): size in pixels, density, safe
// area, orientation and sleep timeout.
//
// sleepTimeout: seconds without input after which the device dims and sleeps; NeverSleep (-1)
// keeps it awake, SystemSetting (-2, the default) leaves it to the device. The desktop back end
// keeps the screen saver off while it is NeverSleep; headless it is only recorded.
//
// The headless runner has no window; it reports the portrait phone size 1080 x 1920 at 480 dpi,
// the whole screen as safe area, until the app or a test sets others. SetResolution needs positive
// sizes (else std::invalid_argument); a change of size resets the safe area to the whole screen,
// sets the orientation from the shape (portrait when taller than wide) and then raises
// resolutionChanged(width, height) (an exception from a handler is logged, not thrown). Setting
// the same size again raises nothing.
#include "platform/math/Rect.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/GlobalState.h"

namespace Engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class Screen {
public:
    Screen() = delete;

    static int width();
    static int height();
    static void SetResolution(int width, int height);
    static float dpi();
    static void SetDpi(float dpi);  // must be positive
    // The part of the screen not covered by notches and rounded corners, in pixels.
    static Rect safeArea();
    static void SetSafeArea(const Rect& area);
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static Event<int, int>& resolutionChanged();
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    static int sleepTimeout();
    static void SetSleepTimeout(int seconds);
    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;
};

}  // namespace Engine
