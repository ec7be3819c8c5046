#pragma once
// Engine::UI::LayoutRebuilder and LayoutUtility: when and how layouts are computed.
//
// MarkLayoutForRebuild(rt) queues the layout root of rt (rt, or its outermost ancestor reached
// through a chain of parents that are enabled layout groups); every queued root is rebuilt once
// per frame, after late updates and before drawing. Layout groups and size fitters also queue
// themselves when their children change (added, removed, activated, resized) or their own
// rectangle changes size, so nobody has to remember to mark them. ForceRebuildLayoutImmediate(rt)
// rebuilds rt's layout inside the call.
//
// A rebuild runs four passes over the root's tree of layout components: horizontal inputs
// (children first), horizontal layout (parents first: self controllers, then groups), then the
// same two vertically, so that heights can depend on widths (wrapped texts, flexible grids).
// Sizes and positions written by the layout are rounded to 1e-4 canvas units, so the same tree
// gives the same rectangles on every run and platform.
#include "platform/runtime/GlobalState.h"
#include "platform/ui/RectTransform.h"

namespace Engine::UI {

class LayoutRebuilder {
public:
    LayoutRebuilder() = delete;

    static void MarkLayoutForRebuild(RectTransform* rt);
    static void ForceRebuildLayoutImmediate(RectTransform* rt);
    // Rebuilds every queued root now (the frame step calls it).
    static void RebuildPending();
    static int pendingCount();
    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;
};

class LayoutUtility {
public:
    LayoutUtility() = delete;

    // axis 0 horizontal, 1 vertical.
    static float GetMinSize(const RectTransform& rt, int axis);
    static float GetPreferredSize(const RectTransform& rt, int axis);
    static float GetFlexibleSize(const RectTransform& rt, int axis);
    // All three at once (what layout groups read for each child).
    static void GetSizes(const RectTransform& rt, int axis, float& min, float& preferred, float& flexible);
    static float GetMinWidth(const RectTransform& rt) { return GetMinSize(rt, 0); }
    static float GetPreferredWidth(const RectTransform& rt) { return GetPreferredSize(rt, 0); }
    static float GetMinHeight(const RectTransform& rt) { return GetMinSize(rt, 1); }
    static float GetPreferredHeight(const RectTransform& rt) { return GetPreferredSize(rt, 1); }
};

namespace Detail {
// Layout values are kept at 1e-4 canvas units.
float RoundLayout(float value);
}  // namespace Detail

}  // namespace Engine::UI
