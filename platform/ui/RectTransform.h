#pragma once
// Engine::UI::RectTransform: the transform of a UI element, a rectangle placed relative to its
// parent's rectangle. Objects get one with SceneObject::CreateWithTransform<RectTransform>.
//
// The placement, all in the parent's units:
// - anchorMin, anchorMax: fractions of the parent's rectangle the corners hang on ((0.5, 0.5)
//   both by default: centred); equal anchors are a point, different ones stretch.
// - pivot: the fraction of the own rectangle that the position names (centre by default).
// - anchoredPosition: the pivot's distance from the anchor reference point (the anchors'
//   rectangle at the pivot's fractions).
// - sizeDelta: the size minus the anchors' span of the parent.
// - offsetMin, offsetMax: the lower-left and upper-right corners' distances from their anchors.
// All seven read and write as values (rt->sizeDelta = {100, 40}; rt->sizeDelta() or a
// Vector2 conversion to read; SetSizeDelta(v) as a method), and each stays consistent with the
// others. Writing anchors keeps anchoredPosition and sizeDelta (the rectangle follows the new
// anchors); writing the pivot keeps the rectangle where it is; writing an offset moves that corner
// only.
//
// Resolution is synchronous: every write moves the local position at once and re-places the
// child rectangles, so a caller that sets a container's height reads a child's world position in
// the same call. The local position stays the Transform's: code that moves it through Transform
// (tweens, SetPosition, a world-position-keeping SetParent) is adopted as the new
// anchoredPosition at the next read; a move under another parent without keeping the world pose
// (Instantiate, SetParent(p, false)) keeps anchoredPosition and sizeDelta, as authored templates
// expect. Such a move is noticed at the element's next read, when one of its graphics is enabled
// (a clone landing active), and in the frame's UI steps for everything under a canvas. Templates
// (inactive objects) resolve the same way. A rectangle under a parent that has no rectangle hangs
// on a zero-sized rectangle at the parent's origin.
//
// hasChanged turns true whenever the rectangle or its placement changes (nobody clears it but the
// reader).
#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/core/Transform.h"

namespace Engine {
class Behaviour;
}
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Engine::UI {

class RectTransform;

enum class RectField : std::uint8_t { AnchorMin, AnchorMax, Pivot, AnchoredPosition, SizeDelta, OffsetMin, OffsetMax };

// One placement value of a RectTransform read and written as a Vector2.
template <RectField F>
class RectValue {
public:
    explicit RectValue(RectTransform* owner) : owner_(owner) {}
    RectValue(const RectValue&) = delete;
    RectValue& operator=(const RectValue& other) {
        Set(other.Get());
        return *this;
    }
    RectValue& operator=(const Vector2& value) {
        Set(value);
        return *this;
    }
    Vector2 operator()() const { return Get(); }
    operator Vector2() const { return Get(); }  // NOLINT: reads as the value it names
    Vector2 Get() const;
    void Set(const Vector2& value);

    friend bool operator==(const RectValue& a, const Vector2& b) { return a.Get() == b; }
    friend std::ostream& operator<<(std::ostream& os, const RectValue& v) {
        const Vector2 value = v.Get();
        return os << "(" << value.x << ", " << value.y << ")";
    }

private:
    RectTransform* owner_;
};

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class ILayoutElement;
class ILayoutSelfController;
class ILayoutGroup;
class ILayoutIgnorer;

namespace Detail {
// The layout components of an element as one rebuild found them (LayoutRebuilder.cpp).
struct LayoutComponents {
    // What each component is, by instance id, kept while the component list stays the same.
    struct Entry {
        std::int64_t id = 0;
        Component* component = nullptr;
        Behaviour* behaviour = nullptr;
        ILayoutElement* element = nullptr;
        ILayoutSelfController* selfController = nullptr;
        ILayoutGroup* group = nullptr;
        ILayoutIgnorer* ignorer = nullptr;
    };
    std::vector<Entry> entries;
    std::uint64_t rebuild = 0;
    std::vector<ILayoutElement*> elements;
    std::vector<ILayoutSelfController*> selfControllers;
    std::vector<ILayoutGroup*> groups;
    bool ignored = false;
};
}  // namespace Detail
enum class RectEdge { Left, Right, Top, Bottom };

class RectTransform : public Transform {
public:
    RectTransform();
    RectTransform(const RectTransform& other);
    RectTransform& operator=(const RectTransform&) = delete;

    RectValue<RectField::AnchorMin> anchorMin{this};
    RectValue<RectField::AnchorMax> anchorMax{this};
    RectValue<RectField::Pivot> pivot{this};
    RectValue<RectField::AnchoredPosition> anchoredPosition{this};
    RectValue<RectField::SizeDelta> sizeDelta{this};
    RectValue<RectField::OffsetMin> offsetMin{this};
    RectValue<RectField::OffsetMax> offsetMax{this};

    void SetAnchorMin(const Vector2& value);
    void SetAnchorMax(const Vector2& value);
    void SetPivot(const Vector2& value);
    void SetAnchoredPosition(const Vector2& value);
    void SetSizeDelta(const Vector2& value);
    void SetOffsetMin(const Vector2& value);
    void SetOffsetMax(const Vector2& value);
    // The 3D form: anchoredPosition plus the local z.
    // Plain readers of the two values tweens and bindings animate (the same as anchoredPosition()
    // and sizeDelta()).
    Vector2 GetAnchoredPosition() const { return Value(RectField::AnchoredPosition); }
    Vector2 GetSizeDelta() const { return Value(RectField::SizeDelta); }
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& value);

    // The rectangle in local units, relative to the pivot (x = -pivot.x * width).
    Rect rect() const;
    // Size along one axis keeping the anchors (changes sizeDelta, keeps the pivot in place).
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Anchors the rectangle to one edge of the parent at `inset` from it, with `size`.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // Corners in local units and in world units, in the order bottom-left, top-left, top-right,
    // bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    void GetLocalCorners(Vector3 (&corners)[4]) const;
    void GetWorldCorners(Vector3 (&corners)[4]) const;

    bool hasChanged() const { return hasChanged_; }
    void SetHasChanged(bool value) { hasChanged_ = value; }

    // The parent's rectangle as a child hangs on it (zero-sized at its origin without a
    // RectTransform parent).
    Rect parentRect() const;
    // Brings the local position up to date with the placement (see the header comment); every
    // read does it, the toolkit calls it for elements that code only reads through Transform.
    void Sync() const;

    // Scratch space of the layout rebuild; not part of the element's state.
    Detail::LayoutComponents& layoutComponents() const { return layoutComponents_; }

private:
    template <RectField F>
    friend class RectValue;

    Vector2 Value(RectField field) const;
    void SetValue(RectField field, const Vector2& value);

    Vector2 ReferencePoint(const Rect& parent) const;
    // Writes the local position from anchoredPosition; `rectChanged` re-places the children too.
    void Place(bool rectChanged) const;
    Vector2 SizeFor(const Rect& parent) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_{0.0f, 0.0f};
    Vector2 sizeDelta_{0.0f, 0.0f};
    // What the last placement wrote, to tell an outside move or a new parent from our own write.
    mutable Vector2 writtenLocal_{0.0f, 0.0f};
    mutable std::int64_t writtenParent_ = -1;
    // The resolved size, refreshed by every placement that may change it (own writes, a new
    // parent, the parent's resize), so that reading a rectangle does not walk up the hierarchy.
    mutable Vector2 size_{0.0f, 0.0f};
    mutable Detail::LayoutComponents layoutComponents_;
    mutable bool hasChanged_ = true;
};

template <RectField F>
Vector2 RectValue<F>::Get() const {
    return owner_->Value(F);
}
template <RectField F>
void RectValue<F>::Set(const Vector2& value) {
    owner_->SetValue(F, value);
}

}  // namespace Engine::UI
