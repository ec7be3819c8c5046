#include "platform/input/Touch.h"

#include <map>
#include <stdexcept>
#include <vector>

#include "platform/core/Camera.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Screen.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"

namespace Engine::Input {

namespace {

struct Pointer {
    Vector2 position;
    bool down = false;
};

// Every state a pointer was given since the last frame, in order: a press and release injected
// between two frames (a mouse click) is a finger that went down and came up in one frame, not
// nothing.
using PointerStates = std::vector<Pointer>;

struct TouchState {
    std::map<int, PointerStates> pointers;
    std::map<int, Finger> fingers;
    Event<const Finger&> down, update, up, tap;
    Touch::OverUiQuery overUi;
    float pinchScale = 1.0f;
    float pinchDelta = 0.0f;
    float lastSpread = 0.0f;
    int lastCount = 0;
    bool hooked = false;
};

TouchState& State() {
    static TouchState state;
    return state;
}

void Raise(const Event<const Finger&>& event, const Finger& finger, const char* name) {
    // A snapshot finger: handlers may inject or reset meanwhile.
    const Finger copy = finger;
    const Event<const Finger&> handlers = event;
    Engine::Detail::Guarded(nullptr, name, [&] { handlers.Invoke(copy); });
}

float Spread(const std::map<int, Finger>& fingers, Vector2& centre) {
    centre = Vector2(0, 0);
    for (const auto& [i, f] : fingers) centre = centre + f.screenPosition;
    centre = centre / static_cast<float>(fingers.size());
    float total = 0.0f;
    for (const auto& [i, f] : fingers) total += Vector2::Distance(f.screenPosition, centre);
    return total / static_cast<float>(fingers.size());
}

}  // namespace

Ray Finger::GetRay(const Camera* camera) const {
    if (!camera) camera = Camera::main();
    if (!camera) throw std::logic_error("Finger::GetRay: there is no camera");
    return camera->ScreenPointToRay(Vector3(screenPosition.x, screenPosition.y, 0.0f));
}

Event<const Finger&>& Touch::OnFingerDown() { return State().down; }
Event<const Finger&>& Touch::OnFingerUpdate() { return State().update; }
Event<const Finger&>& Touch::OnFingerUp() { return State().up; }
Event<const Finger&>& Touch::OnFingerTap() { return State().tap; }

void Touch::InjectFinger(int index, const Vector2& screenPosition, bool down) {
    TouchState& s = State();
    if (!s.hooked) {
        s.hooked = true;
        FrameLoop::SetPhaseHook(FramePhase::Input, "Touch", &Touch::Process);
    }
    PointerStates& states = s.pointers[index];
    // Moves while the state stays the same only replace the last position.
    if (!states.empty() && states.back().down == down) {
        states.back().position = screenPosition;
    } else {
        states.push_back(Pointer{screenPosition, down});
    }
}

void Touch::SetOverUiQuery(OverUiQuery query) { State().overUi = std::move(query); }

bool Touch::IsOverUi(const Vector2& screenPosition) {
    const OverUiQuery query = State().overUi;
    if (query) return query(screenPosition);
    // Without a query of its own the UI toolkit answers: a finger over any raycast target of a
    // canvas is over the interface.
    return UI::EventSystem::Raycast(screenPosition).isValid();
}

float Touch::SwipeThreshold() { return 50.0f * Screen::dpi() / 200.0f; }

std::vector<Finger> Touch::fingers() {
    std::vector<Finger> list;
    for (const auto& [i, f] : State().fingers) list.push_back(f);
    return list;
}

float Touch::pinchScale() { return State().pinchScale; }
float Touch::pinchDelta() { return State().pinchDelta; }

void Touch::Process() {
    TouchState& s = State();
    const float dt = Time::unscaledDeltaTime();
    std::vector<Finger> downs, updates, ups;
    for (auto& [index, states] : s.pointers) {
        bool downThisFrame = false;
        for (const Pointer& pointer : states) {
            auto it = s.fingers.find(index);
            if (pointer.down && it == s.fingers.end()) {
                Finger f;
                f.index = index;
                f.screenPosition = f.lastScreenPosition = f.startScreenPosition = pointer.position;
                f.set = true;
                f.startedOverGui = IsOverUi(pointer.position);
                s.fingers[index] = f;
                downThisFrame = true;
                downs.push_back(f);
                updates.push_back(f);
            } else if (pointer.down) {
                Finger& f = it->second;
                f.lastScreenPosition = f.screenPosition;
                f.screenPosition = pointer.position;
                f.screenDelta = f.screenPosition - f.lastScreenPosition;
                f.age += dt;
                updates.push_back(f);
            } else if (it != s.fingers.end()) {
                Finger f = it->second;
                f.lastScreenPosition = f.screenPosition;
                f.screenPosition = pointer.position;
                f.screenDelta = f.screenPosition - f.lastScreenPosition;
                // A finger that went down in this very frame has been down for no time at all.
                if (!downThisFrame) f.age += dt;
                f.set = false;
                f.tap = f.age <= TapThreshold && Vector2::Distance(f.startScreenPosition, f.screenPosition) <= SwipeThreshold();
                s.fingers.erase(it);
                ups.push_back(f);
            }
        }
    }
    // What stays is the last state of the pointers still down.
    for (auto it = s.pointers.begin(); it != s.pointers.end();) {
        if (!it->second.empty() && it->second.back().down) {
            it->second.erase(it->second.begin(), std::prev(it->second.end()));
            ++it;
        } else {
            it = s.pointers.erase(it);
        }
    }
    // Pinch over the fingers that are down now.
    const int count = static_cast<int>(s.fingers.size());
    s.pinchScale = 1.0f;
    s.pinchDelta = 0.0f;
    if (count >= 2) {
        Vector2 centre;
        const float spread = Spread(s.fingers, centre);
        if (s.lastCount == count && s.lastSpread > 0.0f) {
            s.pinchScale = spread / s.lastSpread;
            s.pinchDelta = spread - s.lastSpread;
        }
        s.lastSpread = spread;
    } else {
        s.lastSpread = 0.0f;
    }
    s.lastCount = count;

    for (const Finger& f : downs) Raise(s.down, f, "OnFingerDown");
    for (const Finger& f : updates) Raise(s.update, f, "OnFingerUpdate");
    for (const Finger& f : ups) {
        Raise(s.up, f, "OnFingerUp");
        if (f.tap) Raise(s.tap, f, "OnFingerTap");
    }
}

const Engine::StaticState Touch::staticState{"Touch", [] {
    const bool hooked = State().hooked;
    State() = TouchState{};
    State().hooked = hooked;
}, Engine::StaticState::Owner::Engine};

}  // namespace Engine::Input
