/*
 * Derives a camera's orthographic size or field of view from reference extents and the current
 * aspect. Awake, OnEnable and SetScale end in MaintainCamera, which gets the camera from cam and
 * writes the result to it. CopyAnother changes the reference values, at once or through a sequence
 * whose updates can call MaintainCamera again. Nothing here watches the aspect, so a change of it
 * shows only at the next of these calls.
 */
#include "components/scene/CameraMaintainer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ExecutionOrder.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Reflection.h"
#include "platform/tween/Tweens.h"

namespace Tolvane {

void CameraMaintainer::SetScale(float scale) {
    _scale = scale;
    MaintainCamera();
}

Engine::Camera* CameraMaintainer::cam() {
    if (!_cam) {
        for (Engine::Camera* camera : GetComponentsInChildren<Engine::Camera>(false)) {
            if (camera->enabled()) {
                _cam = camera;
                break;
            }
        }
    }
    return _cam.Get();
}

void CameraMaintainer::MaintainCamera() {
    Engine::Camera* camera = cam();
    if (!camera) return;
    const float aspect = camera->aspect();
    // Both branches divide by the aspect, so an unusable one leaves the camera's settings as they
    // are.
    if (aspect == 0.0f || std::isnan(aspect)) return;
    if (camera->orthographic) {
        // With the default extents of 9 and 16 and an aspect of 0.5, w is 18 and h is 16, so the
        // size before scaling is 18, or 16 with isMax.
        const float w = orthoSize.x / aspect;
        const float h = orthoSize.y;
        camera->orthographicSize = _scale * (isMax ? std::min(h, w) : std::max(h, w));
    } else {
        // Goes through the tangent because widths, not angles, scale with the aspect: 40 degrees
        // across at an aspect of 0.5 need about 72 degrees vertically.
        const float v = 2.0f * std::atan(std::tan(perspFOV.x * Engine::Mathf::Deg2Rad / 2.0f) / aspect) *
                        Engine::Mathf::Rad2Deg;
        camera->fieldOfView = _scale * (isMax ? std::min(perspFOV.y, v) : std::max(perspFOV.y, v));
    }
}

std::optional<Engine::Tween::Sequence> CameraMaintainer::CopyAnother(CameraMaintainer& cm, float time, bool apply,
                                                                     std::function<void()> preMaintain,
                                                                     std::function<void()> postMaintain) {
    using namespace Engine::Tween;
    // Stops an earlier copy on both paths, so that it cannot go on overwriting the values set
    // below.
    Tweens::Kill(TweenId(this));
    if (time > 0.0f) {
        // The callbacks run after this call has returned, when either object may be gone, so they
        // hold references and test them at each use.
        const Engine::Ref<CameraMaintainer> self(this);
        const Engine::Ref<CameraMaintainer> other(&cm);
        // The end values are fixed now, whereas isMax is read from the other maintainer when the
        // callback runs.
        const Engine::Vector2 ortho = cm.orthoSize;
        const Engine::Vector2 fov = cm.perspFOV;
        Sequence sequence = Tweens::NewSequence();
        sequence.AppendCallback([self, other] {
            if (self && other) self->isMax = other->isMax;
        });
        sequence.Append(Tweens::To<Engine::Vector2>([self] { return self ? self->orthoSize : Engine::Vector2(); },
                                                    [self](const Engine::Vector2& v) {
                                                        if (self) self->orthoSize = v;
                                                    },
                                                    ortho, time));
        // Joined rather than appended, so that both extents change over the same `time`.
        sequence.Join(Tweens::To<Engine::Vector2>([self] { return self ? self->perspFOV : Engine::Vector2(); },
                                                  [self](const Engine::Vector2& v) {
                                                      if (self) self->perspFOV = v;
                                                  },
                                                  fov, time));
        // The same id that the Kill above uses, which is how a later CopyAnother finds this
        // sequence.
        sequence.SetId(TweenId(this)).SetTarget(this);
        sequence.OnUpdate([self, apply, preMaintain = std::move(preMaintain), postMaintain = std::move(postMaintain)] {
            if (!apply || !self) return;
            if (preMaintain) preMaintain();
            self->MaintainCamera();
            if (postMaintain) postMaintain();
        });
        return sequence;
    }
    orthoSize = cm.orthoSize;
    perspFOV = cm.perspFOV;
    isMax = cm.isMax;
    // The new values are already in place here, so preMaintain sees them before the camera does.
    if (apply) {
        if (preMaintain) preMaintain();
        MaintainCamera();
        if (postMaintain) postMaintain();
    }
    return std::nullopt;
}

void CameraMaintainer::Awake() { MaintainCamera(); }
void CameraMaintainer::OnEnable() { MaintainCamera(); }

namespace {
// The constant exists for its initializer, which registers the order while the program's statics
// are being set up.
const bool orderSet = [] {
    Engine::ExecutionOrder::Set<CameraMaintainer>(-9999);
    return true;
}();
}  // namespace

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::CameraMaintainer) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(orthoSize);
    ENGINE_FIELD(perspFOV);
    ENGINE_FIELD(isMax);
    ENGINE_FIELD(_scale).Private();
    ENGINE_FIELD(_cam).Private();
    ENGINE_PROPERTY(Scale, SetScale);
    ENGINE_METHOD(MaintainCamera);
    reflect.Factory();
}
