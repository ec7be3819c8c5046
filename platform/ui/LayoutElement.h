/*
 * Answers the layout system's size queries from plain stored fields. The float setters share
 * Change, while ignoreLayout and the priority have setters of their own; each one requests a
 * rebuild only if the value differs. Enabling and disabling the component request one too.
 */
#pragma once
// Engine::UI::LayoutElement: sizes that override what an element's graphics report (priority 1),
// or ignoreLayout to keep the element out of its parent's layout group. -1 leaves a size unset.
#include "platform/core/Behaviour.h"
#include "platform/ui/LayoutInterfaces.h"

namespace Engine::UI {

class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    LayoutElement();
    LayoutElement(const LayoutElement& other);
    ~LayoutElement() override;

    bool ignoreLayout() const override { return ignoreLayout_; }
    void SetIgnoreLayout(bool value);
    float minWidth() const override { return minWidth_; }
    void SetMinWidth(float value) { Change(minWidth_, value); }
    float minHeight() const override { return minHeight_; }
    void SetMinHeight(float value) { Change(minHeight_, value); }
    float preferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float value) { Change(preferredWidth_, value); }
    float preferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float value) { Change(preferredHeight_, value); }
    float flexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float value) { Change(flexibleWidth_, value); }
    float flexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float value) { Change(flexibleHeight_, value); }
    int layoutPriority() const override { return layoutPriority_; }
    void SetLayoutPriority(int value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Takes the field by reference so that six setters share one comparison; it must be given a
    // member of this object, because MarkDirty then marks this element.
    void Change(float& field, float value);
    void MarkDirty();

    bool ignoreLayout_ = false;
    // An unset size is -1 because 0 is a size in its own right: a minimum of 0 is an override.
    float minWidth_ = -1.0f;
    float minHeight_ = -1.0f;
    float preferredWidth_ = -1.0f;
    float preferredHeight_ = -1.0f;
    float flexibleWidth_ = -1.0f;
    float flexibleHeight_ = -1.0f;
    int layoutPriority_ = 1;
};

}  // namespace Engine::UI
