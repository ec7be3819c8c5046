/*
 * Holds all screen values in one state object that the getters and setters share. Most setters
 * only store their value, while SetResolution also derives the safe area and orientation and then
 * tells the subscribers. A custom safe area or orientation therefore has to be set after the
 * resolution, since a change of size overwrites both.
 */
#include "platform/core/Screen.h"

#include <stdexcept>

#include "platform/core/Lifecycle.h"

namespace Engine {

namespace {

struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 480.0f;
    Rect safeArea{0.0f, 0.0f, 1080.0f, 1920.0f};
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    int sleepTimeout = Screen::SystemSetting;
    Event<int, int> resolutionChanged;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::sleepTimeout() { return State().sleepTimeout; }
void Screen::SetSleepTimeout(int seconds) { State().sleepTimeout = seconds; }

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }

void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("Screen::SetResolution: sizes must be positive");
    ScreenState& s = State();
    if (s.width == width && s.height == height) return;
    s.width = width;
    s.height = height;
    s.safeArea = Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    // A square screen, such as 500 x 500, counts as portrait.
    s.orientation = height >= width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
    // The new values are all stored by now, so a handler that reads Screen sees the new size, safe
    // area and orientation.
    const Event<int, int> handlers = s.resolutionChanged;
    Detail::Guarded(nullptr, "Screen.resolutionChanged", [&] { handlers.Invoke(width, height); });
}

float Screen::dpi() { return State().dpi; }

void Screen::SetDpi(float dpi) {
    // Written as a negated comparison so that NaN is refused too; dpi <= 0 would let it through.
    if (!(dpi > 0.0f)) throw std::invalid_argument("Screen::SetDpi: the density must be positive");
    State().dpi = dpi;
}

Rect Screen::safeArea() { return State().safeArea; }
void Screen::SetSafeArea(const Rect& area) { State().safeArea = area; }
ScreenOrientation Screen::orientation() { return State().orientation; }
void Screen::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }
Event<int, int>& Screen::resolutionChanged() { return State().resolutionChanged; }

const Engine::StaticState Screen::staticState{"Screen", [] {
    // Replacing the whole state also drops the subscribers of resolutionChanged.
    State() = ScreenState{};
}, Engine::StaticState::Owner::Engine};

}  // namespace Engine
