#pragma once
// Engine::UI::LayoutGroup and the row and column groups.
//
// LayoutGroup: the base of the groups that place their children (the active children that are
// RectTransforms and do not ignore layout): padding, childAlignment (where the children sit when
// they take less room than the group has), and the group's own min/preferred/flexible sizes as a
// layout element, computed from the children.
//
// HorizontalLayoutGroup / VerticalLayoutGroup: children side by side (left to right) or stacked
// (top to bottom) with `spacing` between them.
// - childControlWidth/Height: the group sets the children's sizes on that axis from their layout
//   sizes (min, preferred, flexible); otherwise a child keeps its size and is only positioned.
// - childForceExpandWidth/Height: children count as flexible (at least 1) on that axis, so the
//   free space is shared out (when sizes are controlled) or the cells spread out (when not).
// Along the stacking axis sizes go from the sum of minimums to the sum of preferred sizes as room
// allows, then free space goes to flexible children in proportion, or else the row is placed by
// the alignment. Across it every child takes the inner size, clamped to [min, preferred] unless it
// is flexible, and is placed by the alignment.
// Children are anchored to the group's top-left corner on the axes the group drives.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITypes.h"

namespace Engine::UI {

class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup {
public:
    ~LayoutGroup() override;

    const RectOffset& padding() const { return padding_; }
    void SetPadding(const RectOffset& padding);
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment);

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

    RectTransform* rectTransform() const;
    // The children the group places, in order (valid after a horizontal input pass).
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
    void SetDirty();

    // True when the children or the own size changed since the last layout (the frame step asks).
    bool LayoutInputsChanged() const;
    void RememberLayoutInputs();

protected:
    LayoutGroup();
    LayoutGroup(const LayoutGroup& other);

    void OnEnable() override;
    void OnDisable() override;

    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    // Anchors the child to the group's top-left on `axis` and places (and sizes) it there.
    void SetChildAlongAxis(RectTransform* child, int axis, float pos) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const;
    template <class T>
    void SetProperty(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }

private:
    // What the layout depends on, written into `s` (which keeps its room from call to call).
    void Signature(std::vector<float>& s) const;

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    std::vector<RectTransform*> rectChildren_;
    float totalMin_[2] = {0.0f, 0.0f};
    float totalPreferred_[2] = {0.0f, 0.0f};
    float totalFlexible_[2] = {0.0f, 0.0f};
    std::vector<float> signature_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float value) { SetProperty(spacing_, value); }
    bool childForceExpandWidth() const { return childForceExpandWidth_; }
    void SetChildForceExpandWidth(bool value) { SetProperty(childForceExpandWidth_, value); }
    bool childForceExpandHeight() const { return childForceExpandHeight_; }
    void SetChildForceExpandHeight(bool value) { SetProperty(childForceExpandHeight_, value); }
    bool childControlWidth() const { return childControlWidth_; }
    void SetChildControlWidth(bool value) { SetProperty(childControlWidth_, value); }
    bool childControlHeight() const { return childControlHeight_; }
    void SetChildControlHeight(bool value) { SetProperty(childControlHeight_, value); }

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup& other) = default;

    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool childForceExpand, float& min,
                       float& preferred, float& flexible) const;

    float spacing_ = 0.0f;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
    bool childControlWidth_ = true;
    bool childControlHeight_ = true;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup();
    HorizontalLayoutGroup(const HorizontalLayoutGroup& other);
    ~HorizontalLayoutGroup() override;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup();
    VerticalLayoutGroup(const VerticalLayoutGroup& other);
    ~VerticalLayoutGroup() override;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace Engine::UI
