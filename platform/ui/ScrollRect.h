#pragma once
// Engine::UI::ScrollRect: a scroll view: `content` moves inside `viewport` (the scroll view's
// own rectangle when none), dragged by the pointer, scrolled by the wheel or moved by code.
//
// - horizontal / vertical: the axes that move.
// - movementType: Unrestricted; Elastic (content dragged past an edge follows with growing
//   resistance and springs back over about `elasticity` seconds once released); Clamped (content
//   never leaves the viewport's edges). A content smaller than the viewport keeps to its top
//   (vertically) or left (horizontally) edge.
// - inertia: after a drag the content keeps the drag's velocity, slowed by decelerationRate per
//   second (the velocity kept after one second), until it drops below 1 unit per second.
//   StopMovement() ends it.
// - normalizedPosition: (0, 0) bottom-left to (1, 1) top-right, so vertical 1 is the top; read
//   and written (writing moves the content at once). Content not larger than the viewport reads
//   0 on that axis.
// - onValueChanged(normalizedPosition) once per late update in which the content moved (dragged,
//   springing, gliding, or moved by code).
// Moves run in late update on unscaled time. The content is assumed to be a direct child of the
// viewport (the usual set-up), without rotation.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/RectTransform.h"

namespace Engine::UI {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect();
    ScrollRect(const ScrollRect& other);
    ~ScrollRect() override;

    SceneEvent<Vector2> onValueChanged;

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    RectTransform* viewport() const { return viewport_.Get(); }
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType type) { movementType_ = type; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float value) { elasticity_ = value; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool value) { inertia_ = value; }
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float value) { decelerationRate_ = value; }
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float value) { scrollSensitivity_ = value; }

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = Vector2::zero(); }
    bool isDragging() const { return dragging_; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 0); }
    float verticalNormalizedPosition() const { return NormalizedOnAxis(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 1); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    // The content's rectangle and the viewport's, both in the viewport's local units.
    Rect contentBounds() const;
    Rect viewBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    RectTransform* ViewRect() const;
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(float value, int axis);
    // How far the content must move (viewport units) to be back inside the edges, given a move.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    Vector2 ScreenToViewLocal(Vector2 screen) const;
    static float RubberDelta(float overStretching, float viewSize);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 1.0f;

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 prevPosition_;
    Rect prevContentBounds_;
    Rect prevViewBounds_;
    bool hasPrev_ = false;
};

}  // namespace Engine::UI
