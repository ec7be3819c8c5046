#pragma once
// The touch-gesture facade: fingers from injected pointers, recognised once per frame in the input
// phase (before the behaviours' Update).
//
// Pointers: InjectFinger(index, screenPosition, down) sets a pointer's state (the desktop back end
// injects the mouse as finger 0; tests inject fingers). Each frame every finger that is down gets:
// - OnFingerDown in the frame it went down; startedOverGui is asked of the over-UI query (installed
//   by the UI event system; nothing is over UI without one) at the start position;
// - OnFingerUpdate every frame while down (the first one included), with screenDelta the movement
//   since the previous frame;
// - OnFingerUp in the frame it comes up, then OnFingerTap when it was a tap: down for at most
//   TapThreshold seconds of real time (0.2) and never further than SwipeThreshold pixels from
//   where it went down (50 pixels at 200 dpi, scaled by the screen's dpi).
// Each notification is isolated: an exception from a handler is logged and ends that notification
// only; the frame and the other notifications go on.
// Pinch: pinchScale() is the ratio of the current to the previous average distance of the fingers
// from their centre (1 with fewer than two fingers); pinchDelta() the change of that distance.
#include <functional>
#include <vector>

#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/GlobalState.h"

namespace Engine {
class Camera;
}

namespace Engine::Input {

struct Finger {
    int index = 0;
    Vector2 screenPosition;
    Vector2 lastScreenPosition;
    Vector2 startScreenPosition;
    Vector2 screenDelta;
    bool startedOverGui = false;
    bool set = false;  // down this frame
    float age = 0.0f;  // real seconds since it went down
    bool tap = false;  // it came up as a tap

    // The ray through the finger's screen position of camera (the main camera when null).
    // std::logic_error when there is no camera.
    Ray GetRay(const Camera* camera = nullptr) const;
};

class Touch {
public:
    Touch() = delete;

    using OverUiQuery = std::function<bool(const Vector2& screenPosition)>;

    static Event<const Finger&>& OnFingerDown();
    static Event<const Finger&>& OnFingerUpdate();
    static Event<const Finger&>& OnFingerUp();
    static Event<const Finger&>& OnFingerTap();

    static void InjectFinger(int index, const Vector2& screenPosition, bool down);
    static void SetOverUiQuery(OverUiQuery query);
    static bool IsOverUi(const Vector2& screenPosition);

    // The fingers down this frame, by index.
    static std::vector<Finger> fingers();
    static float pinchScale();
    static float pinchDelta();

    static constexpr float TapThreshold = 0.2f;
    static float SwipeThreshold();

    static void Process();  // the input phase (the frame loop calls it)
    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;
};

}  // namespace Engine::Input
