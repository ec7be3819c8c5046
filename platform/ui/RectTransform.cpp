/*
 * Turns anchors, pivot, anchored position and size delta into a local position and a size,
 * measured against the parent's rectangle. The local position can also be changed through
 * Transform, so Sync compares it with the one last written here and takes over a difference. Value
 * and rect call Sync before they answer; setters call it before they change a field and then call
 * Place, which writes the position and carries a changed rectangle down to the children.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"

namespace Engine::UI {

namespace {

RectTransform* RectParent(const RectTransform& rt) { return dynamic_cast<RectTransform*>(rt.parent()); }

// 0 stands for no parent, so Sync also notices an element being attached or detached.
std::int64_t ParentId(const RectTransform& rt) {
    Transform* p = rt.parent();
    return p ? p->GetInstanceID() : 0;
}

}  // namespace

RectTransform::RectTransform() = default;

RectTransform::RectTransform(const RectTransform& other)
    : Transform(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      anchoredPosition_(other.anchoredPosition_),
      sizeDelta_(other.sizeDelta_),
      writtenLocal_(other.writtenLocal_),
      writtenParent_(other.writtenParent_),
      size_(other.size_),
      hasChanged_(true) {
    // Sync may update these four fields in the source after the initialisers have copied them, so
    // they are read again.
    other.Sync();
    anchoredPosition_ = other.anchoredPosition_;
    writtenLocal_ = other.writtenLocal_;
    writtenParent_ = other.writtenParent_;
    size_ = other.size_;
}

// Asking the parent for its rect syncs it first, and so on up the chain of RectTransforms.
Rect RectTransform::parentRect() const {
    if (RectTransform* p = RectParent(*this)) return p->rect();
    return Rect();
}

Vector2 RectTransform::SizeFor(const Rect& parent) const {
    return Vector2::Scale(parent.size(), anchorMax_ - anchorMin_) + sizeDelta_;
}

// The point anchoredPosition is measured from, in the parent's space: the pivot's fraction of the
// way between the anchors. For a parent from -100 to 100, anchors 0 and 0.5 and pivot 0.5, that is
// -100 + 200 * 0.25 = -50.
Vector2 RectTransform::ReferencePoint(const Rect& parent) const {
    const Vector2 anchor = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return parent.min() + Vector2::Scale(parent.size(), anchor);
}

// If only the parent changed, the anchored position is kept and the local position is worked out
// anew under the new parent. If the local position changed too, it wins and the anchored position
// follows from it.
void RectTransform::Sync() const {
    const Vector3 local = localPosition();
    const Vector2 localXY(local.x, local.y);
    const std::int64_t parentId = ParentId(*this);
    const bool moved = !(localXY.x == writtenLocal_.x && localXY.y == writtenLocal_.y);
    if (!moved && parentId == writtenParent_) return;
    if (moved) {
        // Moved through Transform: the new local position is the truth.
        anchoredPosition_ = localXY - ReferencePoint(parentRect());
    }
    writtenParent_ = parentId;
    Place(true);
}

// With rectChanged false only the position is written: the size stays, and the children, being
// placed relative to this element, need no update. The local z is kept in both cases.
void RectTransform::Place(bool rectChanged) const {
    auto* self = const_cast<RectTransform*>(this);
    const Rect parent = parentRect();
    if (rectChanged) size_ = SizeFor(parent);
    const Vector2 xy = ReferencePoint(parent) + anchoredPosition_;
    const Vector3 local = localPosition();
    if (local.x != xy.x || local.y != xy.y) self->SetLocalPosition({xy.x, xy.y, local.z});
    // Must be recorded before the children are visited. Their Sync and Place ask for this
    // element's rect, which calls Sync here; if that still saw a difference, parent and child
    // would call each other without end.
    writtenLocal_ = xy;
    writtenParent_ = ParentId(*this);
    hasChanged_ = true;
    if (!rectChanged) return;
    const int count = childCount();
    for (int i = 0; i < count; ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(GetChild(i))) {
            // The child's own outside moves are taken before its anchors move with us.
            child->Sync();
            child->Place(true);
        }
    }
}

Vector2 RectTransform::Value(RectField field) const {
    Sync();
    switch (field) {
        case RectField::AnchorMin: return anchorMin_;
        case RectField::AnchorMax: return anchorMax_;
        case RectField::Pivot: return pivot_;
        case RectField::AnchoredPosition: return anchoredPosition_;
        case RectField::SizeDelta: return sizeDelta_;
        // With anchored position 10, size delta 100 and pivot 0.25 the offsets are 10 - 25 = -15
        // and 10 + 75 = 85; their difference is the size delta.
        case RectField::OffsetMin: return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
        case RectField::OffsetMax: return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
    }
    return {};
}

void RectTransform::SetValue(RectField field, const Vector2& value) {
    // Takes in a move made through Transform first; otherwise Place would overwrite it.
    Sync();
    switch (field) {
        case RectField::AnchorMin: anchorMin_ = value; break;
        case RectField::AnchorMax: anchorMax_ = value; break;
        case RectField::Pivot: {
            // Keep the rectangle in place: the corner the old pivot measured from stays.
            const Vector2 lowerLeft = anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
            // With size delta 100 and anchored position 0, going from pivot 0.5 to 0 gives a
            // corner of -50 and a new anchored position of -50. This holds for stretched anchors
            // too, as the parent's share of the size cancels out.
            pivot_ = value;
            anchoredPosition_ = lowerLeft + Vector2::Scale(sizeDelta_, pivot_);
            break;
        }
        case RectField::AnchoredPosition:
            anchoredPosition_ = value;
            Place(false);
            return;
        case RectField::SizeDelta: sizeDelta_ = value; break;
        case RectField::OffsetMin: {
            // Moves the lower left corner and leaves the upper right one. From offsets -15 and 85
            // with pivot 0.25, setting 5 gives a shift of 20, size delta 80 and anchored position
            // 10 + 15 = 25, so the upper offset is still 25 + 60 = 85.
            const Vector2 shift = value - Value(RectField::OffsetMin);
            sizeDelta_ -= shift;
            anchoredPosition_ += Vector2::Scale(shift, Vector2::one() - pivot_);
            break;
        }
        case RectField::OffsetMax: {
            // The mirror case: the lower left corner stays, so the size grows by the shift and the
            // position moves by the pivot's part of it.
            const Vector2 shift = value - Value(RectField::OffsetMax);
            sizeDelta_ += shift;
            anchoredPosition_ += Vector2::Scale(shift, pivot_);
            break;
        }
    }
    Place(true);
}

void RectTransform::SetAnchorMin(const Vector2& value) { SetValue(RectField::AnchorMin, value); }
void RectTransform::SetAnchorMax(const Vector2& value) { SetValue(RectField::AnchorMax, value); }
void RectTransform::SetPivot(const Vector2& value) { SetValue(RectField::Pivot, value); }
void RectTransform::SetAnchoredPosition(const Vector2& value) { SetValue(RectField::AnchoredPosition, value); }
void RectTransform::SetSizeDelta(const Vector2& value) { SetValue(RectField::SizeDelta, value); }
void RectTransform::SetOffsetMin(const Vector2& value) { SetValue(RectField::OffsetMin, value); }
void RectTransform::SetOffsetMax(const Vector2& value) { SetValue(RectField::OffsetMax, value); }

Vector3 RectTransform::anchoredPosition3D() const {
    const Vector2 a = Value(RectField::AnchoredPosition);
    return {a.x, a.y, localPosition().z};
}

// z has no anchored form and is written straight to the local position; the Place that follows
// keeps it.
void RectTransform::SetAnchoredPosition3D(const Vector3& value) {
    const Vector3 local = localPosition();
    SetLocalPosition({local.x, local.y, value.z});
    SetAnchoredPosition({value.x, value.y});
}

// In the element's own space with the pivot at the origin: a width of 100 with pivot 0.5 runs from
// -50 to 50.
Rect RectTransform::rect() const {
    Sync();
    return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    Sync();
    const int i = static_cast<int>(axis);
    const Vector2 parentSize = parentRect().size();
    Vector2 delta = sizeDelta_;
    // SizeFor solved for the size delta: to be 120 wide in a parent of 200 with anchors 0.25 and
    // 0.75 takes 120 - 100 = 20. The anchored position is kept, so the element grows around its
    // pivot.
    delta[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

// Puts both anchors of one axis on the given edge and leaves the other axis alone. For Right,
// inset 10, size 100 and pivot 0.25 the position is -10 - 75 = -85, which puts the right side at
// -85 + 75 = -10. The fields are set directly so that a single Place covers them all.
void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    Sync();
    const int axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == RectEdge::Top || edge == RectEdge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    anchoredPosition_[axis] = fromEnd ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    Place(true);
}

// Order: lower left, upper left, upper right, lower right.
std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMax(), 0.0f),
            Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    // Read after the corners, because getting them runs Sync, which may write the local position
    // this matrix depends on.
    const Matrix4x4 toWorld = localToWorldMatrix();
    for (Vector3& c : corners) c = toWorld.MultiplyPoint3x4(c);
    return corners;
}

void RectTransform::GetLocalCorners(Vector3 (&corners)[4]) const {
    const auto c = GetLocalCorners();
    for (int i = 0; i < 4; ++i) corners[i] = c[static_cast<std::size_t>(i)];
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    const auto c = GetWorldCorners();
    for (int i = 0; i < 4; ++i) corners[i] = c[static_cast<std::size_t>(i)];
}

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::RectTransform) {
    using R = Engine::UI::RectTransform;
    reflect.Base<Engine::Transform>();
    // Both setters go through SetValue, so a value written by reflection is placed at once.
    reflect.Property("anchoredPosition", &R::GetAnchoredPosition, &R::SetAnchoredPosition);
    reflect.Property("sizeDelta", &R::GetSizeDelta, &R::SetSizeDelta);
}
