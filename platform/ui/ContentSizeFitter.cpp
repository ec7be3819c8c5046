/*
 * Resizes its own RectTransform to the minimum or preferred size that LayoutUtility reports, one
 * axis at a time. A change of mode or enabling marks the rectangle for rebuild, and the SetLayout
 * calls then do the resizing through Fit. Between rebuilds, LayoutInputsChanged compares the
 * current sizes with those last stored by RememberLayoutInputs.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/UISystem.h"

namespace Engine::UI {

ContentSizeFitter::ContentSizeFitter() = default;
ContentSizeFitter::ContentSizeFitter(const ContentSizeFitter& other) = default;
ContentSizeFitter::~ContentSizeFitter() = default;

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    if (horizontalFit_ == mode) return;
    horizontalFit_ = mode;
    LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform()));
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (verticalFit_ == mode) return;
    verticalFit_ = mode;
    LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform()));
}

void ContentSizeFitter::OnEnable() {
    Detail::EnsureUISteps();
    Detail::WatchLayout(this);
    LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform()));
}

// With no stored inputs, the next comparison on an object with a RectTransform reports a change,
// so sizes from before the disabling are not relied on.
void ContentSizeFitter::OnDisable() { signature_.clear(); }

void ContentSizeFitter::Fit(int axis) {
    auto* rt = Engine::Detail::CastComponent<RectTransform>(transform());
    const FitMode mode = axis == 0 ? horizontalFit_ : verticalFit_;
    if (!rt || mode == FitMode::Unconstrained) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
    const float rounded = Detail::RoundLayout(size);
    // The rounded size is what gets written, so it is also what is compared; a rectangle already
    // at that size is not set again.
    if (rt->rect().size()[axis] != rounded) {
        rt->SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, rounded);
    }
}

// Writes four numbers: minimum and preferred width, then minimum and preferred height. Without a
// RectTransform the list stays empty.
void ContentSizeFitter::Signature(std::vector<float>& s) const {
    s.clear();
    auto* rt = Engine::Detail::CastComponent<RectTransform>(transform());
    if (!rt) return;
    for (int axis = 0; axis < 2; ++axis) {
        s.push_back(LayoutUtility::GetMinSize(*rt, axis));
        s.push_back(LayoutUtility::GetPreferredSize(*rt, axis));
    }
}

bool ContentSizeFitter::LayoutInputsChanged() const {
    // Every layout component is checked once per frame on the main thread: one scratch list.
    static std::vector<float> current;
    // Signature clears the list first, so nothing remains from the fitter checked before this one.
    Signature(current);
    return current != signature_;
}
void ContentSizeFitter::RememberLayoutInputs() { Signature(signature_); }

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::ContentSizeFitter) {
    reflect.Base<Engine::Behaviour>();
}
