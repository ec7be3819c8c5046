/*
 * Keeps a number within two bounds and shows it by moving the anchors of a fill and a handle.
 * Presses and drags become a fraction of the slider's length in UpdateDrag, which
 * SetNormalizedValue turns into a value. That value, like writes from code and changes of the
 * bounds, ends in Set, which clamps, stores, redraws and then notifies.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Reflection.h"

namespace Engine::UI {

Slider::Slider() = default;
Slider::Slider(const Slider& other)
    : IEventSystemHandler(other),
      Selectable(other),
      onValueChanged(other.onValueChanged),
      minValue_(other.minValue_),
      maxValue_(other.maxValue_),
      wholeNumbers_(other.wholeNumbers_),
      value_(other.value_),
      direction_(other.direction_),
      fillRect_(other.fillRect_),
      handleRect_(other.handleRect_) {}
Slider::~Slider() = default;

float Slider::ClampValue(float value) const {
    // std::clamp is undefined when its lower bound exceeds the upper, so the bounds are sorted
    // first: a minimum of 10 and a maximum of 0 allow 0 to 10.
    const float lo = std::min(minValue_, maxValue_);
    const float hi = std::max(minValue_, maxValue_);
    float v = std::clamp(value, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float value, bool notify) {
    const float v = ClampValue(value);
    if (v == value_) {
        // The value can stay while its place moves: 5 in 0 to 10 sits at 0.5, but once the maximum
        // becomes 20 it sits at 0.25.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    // Listeners run last and see the new value and anchors. One that writes the same value back
    // stops at the equality test above.
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float value) {
    minValue_ = value;
    Set(value_, true);
}
void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    Set(value_, true);
}
void Slider::SetWholeNumbers(bool value) {
    wholeNumbers_ = value;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // Equal bounds leave no span to divide by, so the slider counts as empty.
    if (minValue_ == maxValue_) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

// With whole numbers the result snaps: 0.26 over 0 to 10 gives 2.6, stored as 3.
void Slider::SetNormalizedValue(float value) { SetValue(Mathf::Lerp(minValue_, maxValue_, value)); }

void Slider::SetDirection(Direction direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect_.Get()) {
        Vector2 min = fill->anchorMin();
        Vector2 max = fill->anchorMax();
        if (reversed) {
            min[axis] = 1.0f - n;
            max[axis] = 1.0f;
        } else {
            min[axis] = 0.0f;
            max[axis] = n;
        }
        fill->SetAnchorMin(min);
        fill->SetAnchorMax(max);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vector2 min = handle->anchorMin();
        Vector2 max = handle->anchorMax();
        min[axis] = max[axis] = reversed ? 1.0f - n : n;
        handle->SetAnchorMin(min);
        handle->SetAnchorMax(max);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    // Screen-space canvases: world positions are screen pixels.
    const Vector3 local = rt->InverseTransformPoint({eventData.position.x, eventData.position.y, 0.0f});
    const Rect r = rt->rect();
    const int axis = (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
    const float size = r.size()[axis];
    if (size <= 0.0f) return;
    // The local position is measured from the rectangle's lower edge: with a rectangle from -50 to
    // 50, a pointer at 25 gives 75 / 100 = 0.75, which a reversed direction turns into 0.25.
    float n = Mathf::Clamp01(((axis == 0 ? local.x : local.y) - r.min()[axis]) / size);
    if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    // The base returns silently when it refuses a press, so its conditions are tested again before
    // the value jumps to the pointer.
    if (eventData.button == PointerButton::Left && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    // A drag can outlast the slider being disabled, hence the extra active check.
    if (eventData.button == PointerButton::Left && isActiveAndEnabled() && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::Slider) {
    reflect.Base<Engine::UI::Selectable>();
    ENGINE_PROPERTY(value, SetValue);
}
