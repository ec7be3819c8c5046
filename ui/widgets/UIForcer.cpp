/*
 * Surrounds a target rectangle with four blockers, each as large as the root, by sliding each one
 * along a single axis. Reset builds the hierarchy and sets the pivots on which the placement
 * relies; Show stores the target and places the blockers, and Update repeats the placement for
 * targets that move. The target is held only as a reference, so it may disappear while the overlay
 * is shown.
 */
#include "ui/widgets/UIForcer.h"

#include <algorithm>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(UIForcer) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(autoUpdate);
    ENGINE_METHOD(Hide);
    ENGINE_METHOD(UpdateForcerArea);
}

namespace {

// Reuses a child of that name if it has a RectTransform, else creates one. Anchors, pivot and
// offsets are set in both cases, so running Reset again returns moved blockers to the full
// stretch.
Engine::UI::RectTransform* StretchedChild(Engine::Transform* parent, const std::string& name, Engine::Vector2 pivot) {
    Engine::Transform* found = parent->Find(name);
    auto* rect = found ? dynamic_cast<Engine::UI::RectTransform*>(found) : nullptr;
    if (!rect) rect = static_cast<Engine::UI::RectTransform*>(Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>(name, parent)->transform());
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetPivot(pivot);
    // The offsets come last, so that the rectangle ends flush with its parent whatever the new
    // anchors and pivot did to it.
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
    return rect;
}

}  // namespace

bool UIForcer::IsActive() const { return blockerRoot && blockerRoot->sceneObject()->activeSelf(); }

void UIForcer::Reset() {
    Engine::UI::RectTransform* root = StretchedChild(transform(), "blockerRoot", {0.5f, 0.5f});
    blockerRoot = root;
    blockerTop = StretchedChild(root, "top", {0.5f, 0.0f});
    blockerLeft = StretchedChild(root, "left", {1.0f, 0.5f});
    blockerRight = StretchedChild(root, "right", {0.0f, 0.5f});
    blockerBottom = StretchedChild(root, "bottom", {0.5f, 1.0f});
}

void UIForcer::Show(Engine::UI::RectTransform* target) {
    // Stored first because UpdateForcerArea reads it. With a null target the root is still
    // activated and the blockers stay where they were.
    currentTarget = target;
    if (blockerRoot) blockerRoot->sceneObject()->SetActive(true);
    UpdateForcerArea();
}

void UIForcer::Hide() {
    currentTarget = nullptr;
    if (blockerRoot) blockerRoot->sceneObject()->SetActive(false);
}

void UIForcer::UpdateForcerArea() {
    Engine::UI::RectTransform* target = currentTarget.Get();
    Engine::UI::RectTransform* root = blockerRoot.Get();
    if (!target || !root) return;
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
    // The first corner seeds all four bounds. Starting from zero would be wrong for a target away
    // from the origin: one from x = 200 to 300 would get a left edge of 0.
    bool first = true;
    // Minimum and maximum over all corners give the box that encloses the target along the root's
    // axes, even when the target is rotated.
    for (const Engine::Vector3& world : target->GetWorldCorners()) {
        const Engine::Vector3 local = root->InverseTransformPoint(world);
        left = first ? local.x : std::min(left, local.x);
        right = first ? local.x : std::max(right, local.x);
        bottom = first ? local.y : std::min(bottom, local.y);
        top = first ? local.y : std::max(top, local.y);
        first = false;
    }
    const auto moveY = [](Engine::UI::RectTransform* blocker, float y) {
        if (!blocker) return;
        Engine::Vector3 at = blocker->localPosition();
        at.y = y;
        blocker->SetLocalPosition(at);
    };
    const auto moveX = [](Engine::UI::RectTransform* blocker, float x) {
        if (!blocker) return;
        Engine::Vector3 at = blocker->localPosition();
        at.x = x;
        blocker->SetLocalPosition(at);
    };
    // The pivots make these positions the inner edges. In a centred root 1000 high, a target top
    // at y = 100 puts the top blocker, whose pivot is at its bottom, from 100 to 1100, past the
    // root's upper edge at 500.
    moveY(blockerTop.Get(), top);
    moveY(blockerBottom.Get(), bottom);
    moveX(blockerLeft.Get(), left);
    moveX(blockerRight.Get(), right);
}

void UIForcer::Update() {
    // If the target has been destroyed, the blockers keep their last places until Hide or another
    // Show.
    if (autoUpdate && IsActive() && currentTarget) UpdateForcerArea();
}
