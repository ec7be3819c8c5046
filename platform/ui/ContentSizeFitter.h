#pragma once
// Engine::UI::ContentSizeFitter: sizes its own rectangle to its layout's minimum or preferred size
// (per axis; Unconstrained leaves that axis alone), keeping its anchors: the content of a scroll
// view grows with its rows.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/RectTransform.h"

namespace Engine::UI {

class ContentSizeFitter : public Behaviour, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    ContentSizeFitter();
    ContentSizeFitter(const ContentSizeFitter& other);
    ~ContentSizeFitter() override;

    FitMode horizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode mode);
    FitMode verticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

    bool LayoutInputsChanged() const;
    void RememberLayoutInputs();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);
    // What the layout depends on, written into `s` (which keeps its room from call to call).
    void Signature(std::vector<float>& s) const;

    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
    std::vector<float> signature_;
};

}  // namespace Engine::UI
