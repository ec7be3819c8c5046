/*
 * Measures the children of a layout group and places them in a row or a column.
 * CalculateLayoutInputHorizontal has to run first, as it collects the children that the other
 * passes use; for each axis the Calculate pass stores the total sizes that the SetLayout pass then
 * reads to share out the space. Both directions run the same two routines, which differ by whether
 * the axis is the one the children follow or the one across it. Separately, a signature of the
 * inputs lets a caller find out whether a finished layout is out of date.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/UISystem.h"

namespace Engine::UI {

LayoutGroup::LayoutGroup() = default;
// Only the settings are copied; the child list, totals and signature describe the other group's
// children and are built afresh.
LayoutGroup::LayoutGroup(const LayoutGroup& other) : Behaviour(other), ILayoutElement(other), ILayoutGroup(other),
    padding_(other.padding_), childAlignment_(other.childAlignment_) {}
LayoutGroup::~LayoutGroup() = default;

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void LayoutGroup::SetPadding(const RectOffset& padding) { SetProperty(padding_, padding); }
void LayoutGroup::SetChildAlignment(TextAnchor alignment) { SetProperty(childAlignment_, alignment); }

void LayoutGroup::SetDirty() {
    if (isActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutGroup::OnEnable() {
    Detail::EnsureUISteps();
    Detail::WatchLayout(this);
    SetDirty();
}

void LayoutGroup::OnDisable() {
    // With a RectTransform a signature holds at least the group's size, so an empty one counts as
    // changed at the next check after enabling.
    signature_.clear();
    // The parent's layout loses this group's sizes.
    if (auto* parent = dynamic_cast<RectTransform*>(transform()->parent())) LayoutRebuilder::MarkLayoutForRebuild(parent);
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const int count = rt->childCount();
    for (int i = 0; i < count; ++i) {
        auto* child = Engine::Detail::CastComponent<RectTransform>(rt->GetChild(i));
        // Inactive children take no space, and neither do those without a RectTransform.
        if (!child || !child->sceneObject()->activeInHierarchy()) continue;
        bool ignored = false;
        for (ILayoutIgnorer* ignorer : child->sceneObject()->GetComponents<ILayoutIgnorer>()) {
            const auto* b = dynamic_cast<const Behaviour*>(ignorer);
            // One ignorer is enough to leave the child out. A disabled component has no say, while
            // an ignorer that is not a Behaviour cannot be disabled and so counts.
            if ((!b || b->enabled()) && ignorer->ignoreLayout()) ignored = true;
        }
        if (!ignored) rectChildren_.push_back(child);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalAlignment(childAlignment_) : VerticalAlignment(childAlignment_);
}

// Returns where the content starts, measured from the left or top edge. With a width of 300,
// padding 10 left and 20 right and content of 200, the surplus is 70; an alignment of 0.5 gives 10
// + 35 = 45. Content that is too large makes the surplus negative, so it overflows according to
// the alignment.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float padding = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    const float requiredSpace = requiredSpaceWithoutPadding + padding;
    const float available = rectTransform()->rect().size()[axis];
    const float surplus = available - requiredSpace;
    const float start = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
    return start + surplus * GetAlignmentOnAxis(axis);
}

// Moves the child and keeps its current size, for groups that do not control that axis.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) const {
    SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
    if (!child) return;
    // Anchored at the group's left edge (x) or top edge (y).
    Vector2 anchorMin = child->anchorMin();
    Vector2 anchorMax = child->anchorMax();
    const float anchor = axis == 0 ? 0.0f : 1.0f;
    anchorMin[axis] = anchor;
    anchorMax[axis] = anchor;
    // Each property is written only if it differs, so laying out an unchanged group again does not
    // touch its children.
    if (!(anchorMin == child->anchorMin())) child->SetAnchorMin(anchorMin);
    if (!(anchorMax == child->anchorMax())) child->SetAnchorMax(anchorMax);
    size = Detail::RoundLayout(size);
    Vector2 sizeDelta = child->sizeDelta();
    if (sizeDelta[axis] != size) {
        sizeDelta[axis] = size;
        child->SetSizeDelta(sizeDelta);
    }
    const Vector2 pivot = child->pivot();
    Vector2 position = child->anchoredPosition();
    // Layout positions grow downwards from the top but y grows upwards, hence the negation. With
    // pos 10, size 40 and pivot 0.5, x becomes 30 and y becomes -30.
    position[axis] = Detail::RoundLayout(axis == 0 ? pos + size * pivot[axis] : -pos - size * (1.0f - pivot[axis]));
    if (!(position == child->anchoredPosition())) child->SetAnchoredPosition(position);
}

// Flattens what the layout depends on into numbers: the group's size, then for each child its id,
// active state, size and layout sizes. Ids are listed in sibling order, so reordering shows up as
// a change.
void LayoutGroup::Signature(std::vector<float>& s) const {
    s.clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Vector2 size = rt->rect().size();
    s.push_back(size.x);
    s.push_back(size.y);
    const int count = rt->childCount();
    for (int i = 0; i < count; ++i) {
        auto* child = Engine::Detail::CastComponent<RectTransform>(rt->GetChild(i));
        if (!child) continue;
        s.push_back(static_cast<float>(child->GetInstanceID()));
        s.push_back(child->sceneObject()->activeSelf() ? 1.0f : 0.0f);
        // The sizes of an inactive child are left out, so changing them does not make the layout
        // look out of date.
        if (!child->sceneObject()->activeSelf()) continue;
        const Vector2 d = child->sizeDelta();
        s.push_back(d.x);
        s.push_back(d.y);
        for (int axis = 0; axis < 2; ++axis) {
            float min = 0.0f;
            float preferred = 0.0f;
            float flexible = 0.0f;
            LayoutUtility::GetSizes(*child, axis, min, preferred, flexible);
            s.insert(s.end(), {min, preferred, flexible});
        }
    }
}

bool LayoutGroup::LayoutInputsChanged() const {
    // Every layout component is checked once per frame on the main thread: one scratch list.
    static std::vector<float> current;
    Signature(current);
    return current != signature_;
}
// Has to run after the children are placed: the signature contains their sizeDelta, which the
// layout itself writes, so an earlier snapshot would differ at the next check.
void LayoutGroup::RememberLayoutInputs() { Signature(signature_); }

// ---- rows and columns ----

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool childForceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size is not controlled reports its present size as both minimum and preferred,
    // so sharing out space cannot shrink its slot. Force expand may still widen the slot around
    // it.
    if (!controlSize) {
        min = child.sizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        LayoutUtility::GetSizes(child, axis, min, preferred, flexible);
    }
    if (childForceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    const bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    const bool childForceExpandSize = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    // True when the children lie side by side across this axis, as for the width of a column or
    // the height of a row. Sizes then combine by maximum instead of by sum.
    const bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = rectChildren();
    for (RectTransform* child : children) {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
        GetChildSizes(*child, axis, controlSize, childForceExpandSize, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            // Children of 50 and 70 with spacing 10 and padding 20 in total give 20 + 60 + 80 =
            // 160; taking off the spacing after the last child below leaves 150.
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // Keeps preferred at or above minimum, which the interpolation in SetChildrenAlongAxis relies
    // on.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = rectTransform()->rect().size()[axis];
    const bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    const bool childForceExpandSize = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    const float alignmentOnAxis = GetAlignmentOnAxis(axis);
    const float combinedPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    const bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = rectChildren();
    if (alongOtherAxis) {
        const float innerSize = size - combinedPadding;
        for (RectTransform* child : children) {
            float min = 0.0f;
            float preferred = 0.0f;
            float flexible = 0.0f;
            GetChildSizes(*child, axis, controlSize, childForceExpandSize, min, preferred, flexible);
            // The child fills the inner size within its limits: with 180 inside, minimum 20 and
            // preferred 100 it gets 100, or 180 if it is flexible. The inner max keeps the upper
            // limit from falling below the lower one, which std::clamp requires. A minimum above
            // the inner size wins and overflows.
            const float requiredSpace = std::clamp(innerSize, min, std::max(min, flexible > 0.0f ? size : preferred));
            const float startOffset = GetStartOffset(axis, requiredSpace);
            if (controlSize) {
                SetChildAlongAxis(child, axis, startOffset, requiredSpace);
            } else {
                // The child keeps its size and is aligned within the slot worked out for it.
                const float offsetInCell = (requiredSpace - child->sizeDelta()[axis]) * alignmentOnAxis;
                SetChildAlongAxis(child, axis, startOffset + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
    float itemFlexibleMultiplier = 0.0f;
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0.0f) {
        if (GetTotalFlexibleSize(axis) == 0.0f) {
            // The stored total already includes the padding and GetStartOffset adds it again, so
            // it is taken off here.
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - combinedPadding);
        } else if (GetTotalFlexibleSize(axis) > 0.0f) {
            // With 300 available, 200 preferred and flexible weights 1 and 3, the multiplier is 25
            // and the children gain 25 and 75.
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
        }
    }
    float minMaxLerp = 0.0f;
    // Below the preferred total, every slot sits the same fraction of the way from minimum to
    // preferred: 150 available between 100 and 200 gives 0.5. Equal totals skip the division by
    // zero, and below the minimum total the fraction stays 0, so the children overflow.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    }
    for (RectTransform* child : children) {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
        GetChildSizes(*child, axis, controlSize, childForceExpandSize, min, preferred, flexible);
        const float childSize = min + (preferred - min) * minMaxLerp + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignmentOnAxis;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the slot and not by the child's own size, so children that are not
        // controlled stay spread over the shared space.
        pos += childSize + spacing_;
    }
}

HorizontalLayoutGroup::HorizontalLayoutGroup() = default;
HorizontalLayoutGroup::HorizontalLayoutGroup(const HorizontalLayoutGroup& other) = default;
HorizontalLayoutGroup::~HorizontalLayoutGroup() = default;

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base call refills the child list, so it must come before the totals are computed; the
    // vertical pass reuses that list.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

VerticalLayoutGroup::VerticalLayoutGroup() = default;
VerticalLayoutGroup::VerticalLayoutGroup(const VerticalLayoutGroup& other) = default;
VerticalLayoutGroup::~VerticalLayoutGroup() = default;

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    // Passing true makes the width the axis across the children and the height the one they
    // follow.
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::LayoutGroup) {
    reflect.Base<Engine::Behaviour>();
}
// The reflected base is LayoutGroup itself; the shared row and column class does not appear in the
// chain.
ENGINE_REFLECT(Engine::UI::HorizontalLayoutGroup) {
    reflect.Base<Engine::UI::LayoutGroup>();
}
ENGINE_REFLECT(Engine::UI::VerticalLayoutGroup) {
    reflect.Base<Engine::UI::LayoutGroup>();
}
