#pragma once
// Tolvane::Zoomer: a zoom of the local scale into place.
//
// Begin: the current local scale is kept (cachedScale), the scale jumps to (from, from, from) and
// grows to (to, to, to) with `specifyTo`, else back to cachedScale; `time` seconds after `delay`,
// eased by easeCurve. Revert kills the zoom and restores cachedScale.
#include <optional>

#include "components/quick/QuickAnimBase.h"

namespace Tolvane {

class Zoomer : public QuickAnimBase {
public:
    float time = 0.35f;
    float delay = 0.0f;
    float from = 0.0f;
    bool specifyTo = false;
    float to = 1.0f;
    Engine::SceneEvent<> onStart;
    Engine::SceneEvent<> onComplete;
    std::optional<Engine::Vector3> cachedScale;

    void Begin() override;
    void Revert() override;

protected:
    void DoAnim() override {}
};

}  // namespace Tolvane
