/*
 * Scrolls a content rectangle by rewriting its anchoredPosition. The pointer and wheel handlers
 * place the content at once, while LateUpdate springs it back, lets it glide, samples the drag's
 * velocity and reports changes. CalculateOffset supplies the edge limits for these moves, measured
 * in the view's local units. Bounds are worked out afresh on each call, so a step sees the
 * position the step before it wrote.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "platform/ui/UISystem.h"

namespace Engine::UI {

ScrollRect::ScrollRect() = default;
// Settings are copied but velocity, drag and previous-frame state are not, so a clone starts at
// rest and not dragging.
ScrollRect::ScrollRect(const ScrollRect& other)
    : IEventSystemHandler(other),
      Behaviour(other),
      onValueChanged(other.onValueChanged),
      content_(other.content_),
      viewport_(other.viewport_),
      horizontal_(other.horizontal_),
      vertical_(other.vertical_),
      movementType_(other.movementType_),
      elasticity_(other.elasticity_),
      inertia_(other.inertia_),
      decelerationRate_(other.decelerationRate_),
      scrollSensitivity_(other.scrollSensitivity_) {}
ScrollRect::~ScrollRect() = default;

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

Rect ScrollRect::viewBounds() const {
    RectTransform* view = ViewRect();
    return view ? view->rect() : Rect();
}

// Carries the content's four corners through world space into the view's units and takes the box
// around them. Without a content or a view the result is an empty Rect.
Rect ScrollRect::contentBounds() const {
    RectTransform* c = content_.Get();
    RectTransform* view = ViewRect();
    if (!c || !view) return Rect();
    Vector2 min(INFINITY, INFINITY);
    Vector2 max(-INFINITY, -INFINITY);
    const Matrix4x4 toView = view->worldToLocalMatrix() * c->localToWorldMatrix();
    for (const Vector3& corner : c->GetLocalCorners()) {
        const Vector3 p = toView.MultiplyPoint3x4(corner);
        min = Vector2::Min(min, {p.x, p.y});
        max = Vector2::Max(max, {p.x, p.y});
    }
    return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

// The share of the hidden length that lies below (or left of) the view. With a view of 0..100 and
// content of -50..250, 200 units are hidden and the result is (0 + 50) / 200 = 0.25. It is not
// clamped, so content pulled past an edge reads below 0 or above 1.
float ScrollRect::NormalizedOnAxis(int axis) const {
    const Rect content = contentBounds();
    const Rect view = viewBounds();
    const float contentSize = content.size()[axis];
    const float viewSize = view.size()[axis];
    if (contentSize <= viewSize) {
        // Nothing to scroll: 0, or where an overhanging content sits.
        const float viewMin = view.min()[axis];
        const float contentMin = content.min()[axis];
        return viewMin > contentMin ? 1.0f : 0.0f;
    }
    return (view.min()[axis] - content.min()[axis]) / (contentSize - viewSize);
}

Vector2 ScrollRect::normalizedPosition() const { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedOnAxis(value.x, 0);
    SetNormalizedOnAxis(value.y, 1);
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    RectTransform* c = content_.Get();
    if (!c) return;
    const Rect content = contentBounds();
    const Rect view = viewBounds();
    const float hidden = content.size()[axis] - view.size()[axis];
    const float contentMin = view.min()[axis] - value * hidden;
    const float move = contentMin - content.min()[axis];
    if (std::abs(move) <= 0.0f) return;
    Vector2 position = c->anchoredPosition();
    position[axis] += move;
    c->SetAnchoredPosition(position);
    velocity_[axis] = 0.0f;
}

// `delta` is a move not yet made; the result is what to add to it. With a view of 0..100 and
// content of 0..300, a delta of 20 leaves a gap of 20 at the lower edge and returns -20.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    const Rect content = contentBounds();
    const Rect view = viewBounds();
    Vector2 min = content.min();
    Vector2 max = content.max();
    for (int axis = 0; axis < 2; ++axis) {
        const bool enabled = axis == 0 ? horizontal_ : vertical_;
        if (!enabled) continue;
        min[axis] += delta[axis];
        max[axis] += delta[axis];
        // Content smaller than the view keeps to the view's top (or left) edge.
        const float contentSize = max[axis] - min[axis];
        const float viewSize = view.size()[axis];
        float maxOffset = view.max()[axis] - max[axis];
        float minOffset = view.min()[axis] - min[axis];
        // No sign test here: small content is pulled back whichever side it strayed to.
        if (contentSize < viewSize) {
            if (axis == 1) {
                offset[axis] = maxOffset;
            } else {
                offset[axis] = minOffset;
            }
            continue;
        }
        // Content at least as large as the view can leave a gap at one edge only, so the order of
        // the two tests does not matter.
        if (minOffset < 0.0f) {
            offset[axis] = minOffset;
        } else if (maxOffset > 0.0f) {
            offset[axis] = maxOffset;
        }
    }
    return offset;
}

// Turns an overshoot into the part that stays visible, keeping its sign. An overshoot of 100 in a
// view of 200 gives about 43; larger ones approach the view size without reaching it.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize == 0.0f) return 0.0f;
    return (1.0f - 1.0f / ((std::abs(overStretching) * 0.55f / viewSize) + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

// Restores the current value on a locked axis, so callers may compute both axes freely.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content_.Get();
    if (!c) return;
    const Vector2 current = c->anchoredPosition();
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (!(position == current)) c->SetAnchoredPosition(position);
}

Vector2 ScrollRect::ScreenToViewLocal(Vector2 screen) const {
    RectTransform* view = ViewRect();
    if (!view) return screen;
    // The screen position is taken as a world point at z 0.
    const Vector3 local = view->InverseTransformPoint({screen.x, screen.y, 0.0f});
    return {local.x, local.y};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !content_) return;
    // OnDrag measures from these two starting values, not from the previous event, so rounding and
    // edge corrections do not add up during a drag.
    pointerStartLocal_ = ScreenToViewLocal(eventData.position);
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != PointerButton::Left || !isActiveAndEnabled() || !content_) return;
    const Vector2 pointerDelta = ScreenToViewLocal(eventData.position) - pointerStartLocal_;
    Vector2 position = contentStartPosition_ + pointerDelta;
    // CalculateOffset wants a move from where the content is now, hence the subtraction.
    const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        const Rect view = viewBounds();
        for (int axis = 0; axis < 2; ++axis) {
            // The offset has already brought the position to the edge; this puts the damped
            // overshoot back. An offset of -100 in a view of 200 ends about 43 past the edge.
            if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], view.size()[axis]);
        }
    }
    SetContentAnchoredPosition(position);
}

// The velocity is kept, so LateUpdate can carry on with the glide or spring.
void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !content_) return;
    Vector2 delta = eventData.scrollDelta;
    // The wheel's y scrolls a horizontal-only view sideways.
    delta.y *= -1.0f;
    // A view with one axis takes whichever wheel direction is stronger, so a sideways wheel also
    // scrolls a vertical list.
    if (vertical_ && !horizontal_) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal_ && !vertical_) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
    // Elastic content may be pushed past the edge here; LateUpdate springs it back.
    if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - content_->anchoredPosition());
    SetContentAnchoredPosition(position);
}

// Clearing hasPrev_ makes the first late update only record the state, so changes made while
// disabled raise no event.
void ScrollRect::OnEnable() { Detail::EnsureUISteps(); hasPrev_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2::zero();
}

// The order matters: the content moves first, then the drag velocity is taken against
// prevPosition_, and only then are the previous values replaced.
void ScrollRect::LateUpdate() {
    RectTransform* c = content_.Get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2::zero());
    if (!dragging_ && (!(offset == Vector2::zero()) || !(velocity_ == Vector2::zero())) && dt > 0.0f) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType_ == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                float smooth = elasticity_;
                // SmoothDamp starts from the current velocity, so a glide that crosses an edge
                // runs smoothly into the spring.
                position[axis] = Mathf::SmoothDamp(c->anchoredPosition()[axis], c->anchoredPosition()[axis] + offset[axis],
                                                   speed, smooth, std::numeric_limits<float>::infinity(), dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                velocity_[axis] = speed;
            } else if (inertia_) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: at
                // 0.135, a velocity of 1000 is 135 after one second, however many frames that
                // took.
                velocity_[axis] *= std::pow(decelerationRate_, dt);
                if (std::abs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        // This also brings content back at once when a resize left it outside, even with no
        // velocity.
        if (movementType_ == MovementType::Clamped) {
            position += CalculateOffset(position - c->anchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0.0f) {
        const Vector2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
        // Blends in a part of each frame's speed, about a sixth at 60 frames per second, so one
        // uneven frame does not decide the glide.
        velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10.0f);
    }
    const Rect content = contentBounds();
    const Rect view = viewBounds();
    const Vector2 position = c->anchoredPosition();
    // A resize of the content or the view counts as a change too. `position` was read before the
    // call, so a move made by a listener is reported in the next late update.
    if (hasPrev_ && (!(content == prevContentBounds_) || !(view == prevViewBounds_) || !(position == prevPosition_))) {
        onValueChanged.Invoke(normalizedPosition());
    }
    prevContentBounds_ = content;
    prevViewBounds_ = view;
    prevPosition_ = position;
    hasPrev_ = true;
}

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::ScrollRect) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_PROPERTY(verticalNormalizedPosition, SetVerticalNormalizedPosition);
    ENGINE_PROPERTY(horizontalNormalizedPosition, SetHorizontalNormalizedPosition);
}
