#pragma once
// Tolvane::CameraMaintainer: keeps a camera's framing stable across screen aspect ratios.
//
// MaintainCamera (at creation, at each enable, when Scale is set, during CopyAnother): nothing
// without a camera or with an aspect of 0 or NaN; orthographic: size = Scale * the larger (isMax:
// the smaller) of orthoSize.y and orthoSize.x / aspect; perspective: fov = Scale * the larger
// (isMax: the smaller) of perspFOV.y and the vertical angle that shows perspFOV.x across at this
// aspect. The default keeps the whole reference rectangle visible; isMax fills the screen with it.
// cam: the first enabled camera on the object or its active children, cached; looked up again
// while the cached one is absent or destroyed, so a camera switched on later is still found.
// CopyAnother(cm, time, apply, pre, post): kills this maintainer's tweens; with time > 0 returns
// a sequence (id: this maintainer) that copies cm.isMax at once and tweens orthoSize and perspFOV
// to cm's over `time`, re-framing (pre, MaintainCamera, post) on every update when `apply`;
// otherwise copies the three values at once (re-framing when `apply`) and returns nothing. Scale
// is never copied. Its creation and enable steps run before ordinary components' (order -9999).
#include <functional>
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Camera.h"
#include "platform/math/Vector2.h"
#include "platform/tween/Tween.h"

namespace Tolvane {

class CameraMaintainer : public Engine::Behaviour {
public:
    Engine::Vector2 orthoSize{9.0f, 16.0f};
    Engine::Vector2 perspFOV{40.0f, 60.0f};
    bool isMax = false;
    float _scale = 1.0f;
    Engine::Ref<Engine::Camera> _cam;

    float Scale() const { return _scale; }
    void SetScale(float scale);
    Engine::Camera* cam();

    void MaintainCamera();
    std::optional<Engine::Tween::Sequence> CopyAnother(CameraMaintainer& cm, float time, bool apply,
                                                       std::function<void()> preMaintain = {},
                                                       std::function<void()> postMaintain = {});

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace Tolvane
