#pragma once
// Engine::UI::UIDrawList: what the canvases draw this frame, in order, as plain data.
//
// Built after the layout rebuild of every frame (and by the event system before it raycasts):
// canvases in Canvas::DrawOrder(), within each the active and enabled graphics in hierarchy order,
// children after their parent. For each graphic it keeps what a back end needs to draw it and
// the event system needs to hit it:
// - corners: the world corners of its rectangle (bottom-left, top-left, top-right, bottom-right);
//   screenRect: their bounds in screen pixels (origin bottom-left; world-space canvases go
//   through their camera);
// - clip: the intersection of the Mask and RectMask2D rectangles above it, in screen pixels;
// - alpha: the product of the canvas groups above it; color: its colour times its tint;
// - blocksRaycasts: raycastTarget and every canvas group above lets rays through.
#include <optional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Engine::UI {

class Canvas;
class Graphic;

struct DrawItem {
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    Vector3 corners[4];
    Rect screenRect;
    std::optional<Rect> clip;
    float alpha = 1.0f;
    Color color = Color::white();
    bool blocksRaycasts = true;
    int depth = 0;
};

class UIDrawList {
public:
    UIDrawList() = delete;

    static void Build();
    static const std::vector<DrawItem>& items();
    static void Clear();

    // The screen position of a world point of a canvas (identity for screen-space canvases).
    static Vector2 WorldToScreen(const Canvas& canvas, const Vector3& world);
};

}  // namespace Engine::UI
