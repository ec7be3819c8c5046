#pragma once
// Tolvane::CanvasGroupFader: a fade of a canvas group's alpha to `toAlpha`.
//
// TargetCanvasGroup(): `targetCanvasGroup` when set, else the component of that kind on the same object (stored in
// the field). Begin, with a target: the current alpha is kept (cachedAlpha) and one tween of `time`
// seconds after `delay` fades it, played `loops` times restarting each time (0 and 1 once, a
// negative count forever), eased by easeCurve. Without a target Begin does nothing. Revert kills
// the fade and, with a target, puts cachedAlpha back, leaving red, green and blue alone.
#include "components/quick/QuickAnimBase.h"
#include "platform/ui/CanvasGroup.h"

namespace Tolvane {

class CanvasGroupFader : public QuickAnimBase {
public:
    Engine::Ref<Engine::UI::CanvasGroup> targetCanvasGroup;
    float toAlpha = 0.0f;
    float delay = 0.0f;
    float time = 1.0f;
    int loops = 0;
    Engine::SceneEvent<> onStart;
    Engine::SceneEvent<> onComplete;
    float cachedAlpha = 0.0f;

    Engine::UI::CanvasGroup* TargetCanvasGroup();

    void Begin() override;
    void Revert() override;

protected:
    void DoAnim() override {}
};

}  // namespace Tolvane
