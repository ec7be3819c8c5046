/*
 * Keeps a process-wide registry of canvases, fits root canvases to the screen and works out the
 * order in which canvases draw. Constructors and the destructor maintain the registry whether or
 * not a canvas is enabled, and DrawOrder filters and sorts it on demand. Hierarchy places are
 * cached there and looked up again when the registry or the hierarchy epoch has changed. The
 * sizing setters end in UpdateRootRect, which turns the effective scale factor into the root's
 * size, scale and position.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Lifecycle.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/UISystem.h"

namespace Engine::UI {

namespace {

// Every canvas alive, with its place in the hierarchy as of `epoch`.
struct CanvasEntry {
    Canvas* canvas = nullptr;
    // Position in the hierarchy as a list of numbers, compared lexicographically; empty when the
    // canvas has no scene object.
    std::vector<int> key;
    int rank = 0;  // place in hierarchy order among the entries
};

struct CanvasRegistry {
    std::vector<CanvasEntry> entries;
    std::vector<int> byHierarchy;  // entry indices in hierarchy order
    // Set when entries are added or removed, because that leaves byHierarchy and the ranks out of
    // date; changes in the hierarchy itself show up as a different epoch.
    bool stale = true;
    std::uint64_t epoch = 0;
    // Scratch lists of DrawOrder, kept here so their storage is reused; drawing points into
    // entries and is rebuilt on each call.
    std::vector<const CanvasEntry*> drawing;
    std::vector<Canvas*> order;
};

// Never destroyed: canvases of objects released at exit still leave it.
CanvasRegistry& Registry() {
    static auto* registry = new CanvasRegistry;
    return *registry;
}

void Enrol(Canvas* canvas) {
    CanvasRegistry& r = Registry();
    r.entries.push_back(CanvasEntry{canvas, {}, 0});
    r.stale = true;
}

void Leave(Canvas* canvas) {
    CanvasRegistry& r = Registry();
    for (std::size_t i = 0; i < r.entries.size(); ++i) {
        if (r.entries[i].canvas != canvas) continue;
        // The last entry takes the place; its key vector moves along with it.
        if (i + 1 != r.entries.size()) std::swap(r.entries[i], r.entries.back());
        r.entries.pop_back();
        break;
    }
    r.stale = true;
}

// Refreshes every key, sorts indices rather than the entries themselves, then writes each entry's
// position back as its rank. With keys {1}, {0, 2} and {0} in entries 0 to 2, byHierarchy becomes
// 2, 1, 0 and the ranks are 2, 1, 0.
void RankByHierarchy(CanvasRegistry& r) {
    for (CanvasEntry& e : r.entries) {
        if (SceneObject* object = e.canvas->sceneObject()) {
            Engine::Detail::HierarchyKey(*object, e.key);
        } else {
            e.key.clear();
        }
    }
    r.byHierarchy.resize(r.entries.size());
    for (std::size_t i = 0; i < r.entries.size(); ++i) r.byHierarchy[i] = static_cast<int>(i);
    std::sort(r.byHierarchy.begin(), r.byHierarchy.end(),
              [&](int a, int b) { return r.entries[static_cast<std::size_t>(a)].key < r.entries[static_cast<std::size_t>(b)].key; });
    for (std::size_t i = 0; i < r.byHierarchy.size(); ++i) {
        r.entries[static_cast<std::size_t>(r.byHierarchy[i])].rank = static_cast<int>(i);
    }
    // Records the epoch these ranks belong to; DrawOrder compares it with the current one to
    // decide whether to rank again.
    r.epoch = Engine::Detail::HierarchyEpoch();
    r.stale = false;
}

}  // namespace

Canvas::Canvas() { Enrol(this); }
Canvas::Canvas(const Canvas& other)
    : Behaviour(other),
      renderMode_(other.renderMode_),
      sortingOrder_(other.sortingOrder_),
      overrideSorting_(other.overrideSorting_),
      worldCamera_(other.worldCamera_),
      planeDistance_(other.planeDistance_),
      referenceResolution_(other.referenceResolution_),
      matchWidthOrHeight_(other.matchWidthOrHeight_),
      scaleFactor_(other.scaleFactor_) {
    // A copy does not run the default constructor, so it must enrol itself or DrawOrder would miss
    // it.
    Enrol(this);
}
Canvas::~Canvas() { Leave(this); }

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    UpdateRootRect();
}

void Canvas::SetReferenceResolution(Vector2 resolution) {
    if (resolution.x < 0.0f || resolution.y < 0.0f) {
        throw std::invalid_argument("Canvas::SetReferenceResolution: the resolution must not be negative");
    }
    referenceResolution_ = resolution;
    UpdateRootRect();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    matchWidthOrHeight_ = std::clamp(match, 0.0f, 1.0f);
    UpdateRootRect();
}

void Canvas::SetScaleFactor(float factor) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // factors; UpdateRootRect divides by this value.
    if (!(factor > 0.0f)) throw std::invalid_argument("Canvas::SetScaleFactor: the factor must be positive");
    scaleFactor_ = factor;
    UpdateRootRect();
}

float Canvas::scaleFactor() const {
    if (renderMode_ == RenderMode::WorldSpace) return 1.0f;
    // A nested canvas takes its root's factor, so its own reference resolution and explicit factor
    // have no effect while it is nested.
    if (!isRootCanvas()) return rootCanvas()->scaleFactor();
    if (referenceResolution_.x > 0.0f && referenceResolution_.y > 0.0f) {
        // Blending the logarithms makes doubling and halving cancel out. For a 2160 x 1920 screen
        // and a 1080 x 1920 reference, w is 1 and h is 0; a match of 0 gives 2, 1 gives 1, and 0.5
        // gives 2^0.5, about 1.41.
        const float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution_.x);
        const float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution_.y);
        return std::exp2(w + (h - w) * matchWidthOrHeight_);
    }
    return scaleFactor_;
}

// Null when the object has a plain Transform; UpdateRootRect then leaves the canvas alone.
RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool Canvas::isRootCanvas() const {
    // The search starts at the parent so that the canvas does not find itself. A canvas without a
    // transform or parent counts as a root.
    Transform* p = transform() ? transform()->parent() : nullptr;
    return !p || !p->sceneObject()->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* current = this;
    while (!current->isRootCanvas()) current = current->transform()->parent()->sceneObject()->GetComponentInParent<Canvas>(true);
    return const_cast<Canvas*>(current);
}

// Climbs one parent canvas at a time and stops at the first that is a root or overrides sorting.
// With root A, overriding B inside it and plain C inside B, C sorts with B.
Canvas* Canvas::sortingCanvas() const {
    if (isRootCanvas() || overrideSorting_) return const_cast<Canvas*>(this);
    return transform()->parent()->sceneObject()->GetComponentInParent<Canvas>(true)->sortingCanvas();
}

// Const because it changes the transform and none of the canvas's own fields. Each value is
// compared before it is written, so a call with nothing to change leaves the transform untouched.
void Canvas::UpdateRootRect() const {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
    const float scale = scaleFactor();
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // Size in canvas units; the local scale below brings it back to pixels. A 1080 x 1920 screen
    // at scale 2 gives 540 x 960 units, centred at pixel (540, 960).
    const Vector2 size = screen / scale;
    if (!(rt->anchorMin() == Vector2::zero()) || !(rt->anchorMax() == Vector2::zero())) {
        rt->SetAnchorMin(Vector2::zero());
        rt->SetAnchorMax(Vector2::zero());
    }
    if (!(rt->pivot() == Vector2(0.5f, 0.5f))) rt->SetPivot({0.5f, 0.5f});
    if (!(rt->sizeDelta() == size)) rt->SetSizeDelta(size);
    const Vector3 wantedScale(scale, scale, scale);
    if (!(rt->localScale() == wantedScale)) rt->SetLocalScale(wantedScale);
    // The root's pivot sits at the screen's centre, in pixels.
    const Vector3 centre(screen.x / 2.0f, screen.y / 2.0f, 0.0f);
    if (!(rt->position() == centre)) {
        rt->SetPosition(centre);
        rt->Sync();
    }
}

void Canvas::OnEnable() {
    Detail::EnsureUISteps();
    UpdateRootRect();
}

const std::vector<Canvas*>& Canvas::DrawOrder() {
    CanvasRegistry& r = Registry();
    if (r.stale || r.epoch != Engine::Detail::HierarchyEpoch()) RankByHierarchy(r);
    r.drawing.clear();
    // The pointers collected here lead into r.entries, so no canvas may be created or destroyed
    // until the order has been copied out below.
    for (const CanvasEntry& e : r.entries) {
        const Canvas* c = e.canvas;
        const SceneObject* object = c->sceneObject();
        // As a search of the loaded scenes finds them: active in the hierarchy, not being destroyed.
        if (!object || e.key.empty() || !object->activeInHierarchy() || object->IsBeingDestroyed() ||
            c->IsBeingDestroyed() || !c->enabled()) {
            continue;
        }
        // Nested canvases without overrideSorting are left out, since they draw as part of their
        // sorting canvas.
        if (c->sortingCanvas() == c) r.drawing.push_back(&e);
    }
    // Screen-space overlays last, then by sorting order; equal orders in hierarchy order.
    std::sort(r.drawing.begin(), r.drawing.end(), [](const CanvasEntry* a, const CanvasEntry* b) {
        const bool overlayA = a->canvas->renderMode() == RenderMode::ScreenSpaceOverlay;
        const bool overlayB = b->canvas->renderMode() == RenderMode::ScreenSpaceOverlay;
        // When just one of the two is an overlay, a goes first exactly if b is that overlay.
        if (overlayA != overlayB) return overlayB;
        if (a->canvas->sortingOrder() != b->canvas->sortingOrder()) return a->canvas->sortingOrder() < b->canvas->sortingOrder();
        // Ranks are distinct, so the order is fully determined and does not vary between calls,
        // although std::sort is not stable.
        return a->rank < b->rank;
    });
    r.order.clear();
    for (const CanvasEntry* e : r.drawing) r.order.push_back(e->canvas);
    return r.order;
}

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::Canvas) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_PROPERTY(sortingOrder, SetSortingOrder);
}
