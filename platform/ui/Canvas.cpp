#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/UISystem.h"

namespace Engine::UI {

Canvas::Canvas() = default;
Canvas::Canvas(const Canvas& other) = default;
Canvas::~Canvas() = default;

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
    if (!(factor > 0.0f)) throw std::invalid_argument("Canvas::SetScaleFactor: the factor must be positive");
    scaleFactor_ = factor;
    UpdateRootRect();
}

float Canvas::scaleFactor() const {
    if (renderMode_ == RenderMode::WorldSpace) return 1.0f;
    if (!isRootCanvas()) return rootCanvas()->scaleFactor();
    if (referenceResolution_.x > 0.0f && referenceResolution_.y > 0.0f) {
        const float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution_.x);
        const float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution_.y);
        return std::exp2(w + (h - w) * matchWidthOrHeight_);
    }
    return scaleFactor_;
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool Canvas::isRootCanvas() const {
    Transform* p = transform() ? transform()->parent() : nullptr;
    return !p || !p->sceneObject()->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* current = this;
    while (!current->isRootCanvas()) current = current->transform()->parent()->sceneObject()->GetComponentInParent<Canvas>(true);
    return const_cast<Canvas*>(current);
}

Canvas* Canvas::sortingCanvas() const {
    if (isRootCanvas() || overrideSorting_) return const_cast<Canvas*>(this);
    return transform()->parent()->sceneObject()->GetComponentInParent<Canvas>(true)->sortingCanvas();
}

void Canvas::UpdateRootRect() const {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
    const float scale = scaleFactor();
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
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

std::vector<Canvas*> Canvas::DrawOrder() {
    std::vector<Canvas*> result;
    for (Canvas* c : Object::FindObjectsOfType<Canvas>()) {
        if (c->enabled() && c->sortingCanvas() == c) result.push_back(c);
    }
    std::stable_sort(result.begin(), result.end(), [](const Canvas* a, const Canvas* b) {
        const bool overlayA = a->renderMode() == RenderMode::ScreenSpaceOverlay;
        const bool overlayB = b->renderMode() == RenderMode::ScreenSpaceOverlay;
        if (overlayA != overlayB) return overlayB;
        return a->sortingOrder() < b->sortingOrder();
    });
    return result;
}

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::Canvas) {
    using C = Engine::UI::Canvas;
    reflect.Base<Engine::Behaviour>();
    reflect.Property("sortingOrder", &C::sortingOrder, &C::SetSortingOrder);
}
