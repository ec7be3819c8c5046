#pragma once
// Engine::UI::EventSystem: pointer input for the UI, one per scene.
//
// Input is injected (the desktop back end and tests): pointer down, up, move and scroll at a
// screen position (pixels, origin bottom-left) and the back key (Escape on the desktop). What is
// injected during a frame is delivered at the start of the next one, before updates, in the
// order injected. Each event raycasts the draw list (UIDrawList.h) in reverse draw order: the
// first graphic with raycastTarget whose rectangle holds the point, inside every mask above it and
// not behind a canvas group that blocks rays, is the hit. So a full-screen blocker on a top
// canvas takes every press.
//
// Delivery (EventInterfaces.h for the handler kinds):
// - enter and exit as the hit changes, to the hit object and its parents;
// - down goes to the nearest down handler above the hit (or the nearest click handler); up to
//   whatever got the down; click only when the release hits the same handler that got the down;
// - once the pointer moves more than dragThresholdPixels() from where it went down, the nearest
//   drag handler above the pressed element (a scroll view) gets begin drag, drag and end drag, and
//   the press is cancelled (up sent, no click);
// - scroll to the nearest scroll handler above the hit.
// Events reach only an enabled event system (without one, the queries below still work). A
// handler that throws is logged and ends only that handler; handlers whose objects were
// destroyed (a popup that closes itself in its click) are skipped from then on.
//
// Queries for game code and the other input readers: IsPointerOverUI() (the pointer's last
// position hits the UI), PointerWentDownThisFrame(), PointerWentUpThisFrame(),
// PrimaryPointerHeld(), PointerStartedOverUI() (held, and went down over the UI), and
// BackKeyDown() (the back key was injected for this frame).
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/runtime/GlobalState.h"
#include "platform/ui/EventInterfaces.h"

namespace Engine::UI {

class EventSystem : public Behaviour {
public:
    EventSystem();
    EventSystem(const EventSystem& other);
    ~EventSystem() override;

    // The most recently enabled event system, or null.
    static EventSystem* current();

    int pixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels; }
    // Screen density relative to a 160 dpi screen; the back end sets it. Scales the threshold.
    static float screenDensityScale();
    static void SetScreenDensityScale(float scale);
    static float dragThresholdPixels();

    static void InjectPointerDown(Vector2 position, PointerButton button = PointerButton::Left);
    static void InjectPointerUp(Vector2 position, PointerButton button = PointerButton::Left);
    static void InjectPointerMove(Vector2 position);
    static void InjectScroll(Vector2 position, Vector2 scrollDelta);
    static void InjectBackKey();

    static bool IsPointerOverUI();
    static bool PointerWentDownThisFrame();
    static bool PointerWentUpThisFrame();
    static bool PrimaryPointerHeld();
    static bool PointerStartedOverUI();
    static bool BackKeyDown();
    static Vector2 pointerPosition();

    // Hits at a screen point, topmost first; the draw list is the last one built.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    static RaycastResult Raycast(Vector2 screenPosition);

    // The pointer's current event data (what the last delivered event carried).
    static const PointerEventData& pointerData();

    // The frame step: delivers the injected input (FrameLoop's phase before updates).
    static void ProcessFrame();
    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int pixelDragThreshold_ = 10;
};

}  // namespace Engine::UI
