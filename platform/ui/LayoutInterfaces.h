#pragma once
// The parts of the layout system (LayoutRebuilder.h):
// - ILayoutElement: an element that reports minimum, preferred and flexible sizes (-1: has no
//   say), computed in CalculateLayoutInput* during a rebuild; the highest layoutPriority among the
//   enabled elements on an object that have a say wins, ties take the largest value.
// - ILayoutController: an element that sets sizes and positions in SetLayout*; an
//   ILayoutSelfController sets its own rectangle (ContentSizeFitter), an ILayoutGroup its
//   children's.
// - ILayoutIgnorer: a child that asks its group to leave it out.
namespace Engine::UI {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1.0f; }
    virtual float preferredWidth() const { return -1.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return -1.0f; }
    virtual float preferredHeight() const { return -1.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

class ILayoutGroup : public ILayoutController {};
class ILayoutSelfController : public ILayoutController {};

class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

}  // namespace Engine::UI
