/*
 * Adjusts a camera's vertical size or field of view so that its horizontal extent respects a
 * minimum or maximum taken from a reference aspect. The Keep methods compute from the values
 * stored at first use, not from the camera's present ones, so applying them again does not add up.
 * When both limits are on, the maximum is applied after the minimum.
 */
#include "presentation/camera/CameraExtra.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(CameraExtra) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Apply);
    ENGINE_METHOD(ApplyNewResolution);
}

namespace {
constexpr float kDeg2Rad = 3.14159265358979f / 180.0f;
}

// The aspect scales the tangent of the half angle, not the angle: 90 degrees at aspect 2 gives 2 x
// atan(1 x 2), about 126.87 degrees.
float CameraExtra::VFov2HFov(float fov, float aspect) {
    return 2.0f * std::atan(std::tan(fov * kDeg2Rad / 2.0f) * aspect) / kDeg2Rad;
}

float CameraExtra::HFov2VFov(float fov, float aspect) {
    return 2.0f * std::atan(std::tan(fov * kDeg2Rad / 2.0f) / aspect) / kDeg2Rad;
}

void CameraExtra::Awake() {
    if (!camera) camera = Engine::Ref<Engine::Camera>(sceneObject()->GetComponentInParent<Engine::Camera>(true));
    Apply();
}

// Each value is recorded once, before the first change, and later calls leave it alone.
void CameraExtra::ReadOriginal() {
    Engine::Camera* c = camera.Get();
    if (!c) return;
    if (!_originalOrthorgraphicSize) _originalOrthorgraphicSize = c->orthographicSize;
    if (!_originalFov) _originalFov = c->fieldOfView;
}

void CameraExtra::Apply() {
    if (keepMinHorizontalFov) KeepMinHorizontalFov();
    if (keepMaxHorizontalFov) KeepMaxHorizontalFov();
}

void CameraExtra::ApplyNewResolution() {
    // Needed first, because the Keep methods leave the camera untouched when the aspect is within
    // the limit; the value from the previous resolution would otherwise stay.
    RestoreOriginal();
    Apply();
}

void CameraExtra::KeepMinHorizontalFov() { KeepHorizontalFov(minReferenceAspect.x / minReferenceAspect.y, true); }

void CameraExtra::KeepMaxHorizontalFov() { KeepHorizontalFov(maxReferenceAspect.x / maxReferenceAspect.y, false); }

// With m true, r is the least aspect whose width must stay visible; with m false, it is the
// greatest width allowed.
void CameraExtra::KeepHorizontalFov(float r, bool m) {
    Engine::Camera* c = camera.Get();
    if (!c) return;
    ReadOriginal();
    const float aspect = c->aspect();
    // Written as a negation so that NaN is rejected along with zero and negative values, before
    // the divisions below.
    if (!(aspect > 0.0f)) return;
    if (c->orthographic) {
        const float s0 = *_originalOrthorgraphicSize;
        const float reference = 2.0f * s0 * r;
        const float current = 2.0f * s0 * aspect;
        if ((current < reference && m) || (current > reference && !m)) {
            // With s0 = 5, r = 1.5 and aspect 1.2, the reference width is 15 and the current one
            // 12, so size becomes 6.25 and the scaler 1.25.
            const float size = reference / aspect / 2.0f;
            orthographicSizeScaler = s0 != 0.0f ? size / s0 : 1.0f;
            c->orthographicSize = size;
        }
    } else if ((aspect < r && m) || (aspect > r && !m)) {
        c->fieldOfView = HFov2VFov(VFov2HFov(*_originalFov, r), aspect);
    }
}

void CameraExtra::RestoreOriginal() {
    Engine::Camera* c = camera.Get();
    if (!c) return;
    if (_originalOrthorgraphicSize) c->orthographicSize = *_originalOrthorgraphicSize;
    if (_originalFov) c->fieldOfView = *_originalFov;
    // Reset here because KeepHorizontalFov writes the scaler only when it changes the size.
    orthographicSizeScaler = 1.0f;
}

// Unlike the Keep methods, this starts from the camera's present value and applies the reference
// aspect in both directions, without a limit test.
void CameraExtra::PreserveHorizontalFov() {
    Engine::Camera* c = camera.Get();
    if (!c || !(c->aspect() > 0.0f)) return;
    const float r = minReferenceAspect.x / minReferenceAspect.y;
    if (c->orthographic) {
        c->orthographicSize = c->orthographicSize * r / c->aspect();
    } else {
        c->fieldOfView = HFov2VFov(VFov2HFov(c->fieldOfView, r), c->aspect());
    }
}

float CameraExtra::FrustumHeight(float distance) {
    Engine::Camera* c = camera.Get();
    if (!c) return 0.0f;
    // Orthographic height does not depend on distance. In perspective, 90 degrees at distance 10
    // gives 2 x 10 x tan(45) = 20.
    if (c->orthographic) return 2.0f * c->orthographicSize;
    return 2.0f * distance * std::tan(c->fieldOfView * 0.5f * kDeg2Rad);
}

float CameraExtra::FrustumWidth(float distance) {
    Engine::Camera* c = camera.Get();
    return c ? FrustumHeight(distance) * c->aspect() : 0.0f;
}

void CameraExtra::CalculateFrustumCorners(float distance, Engine::Vector3 (&corners)[4]) {
    Engine::Camera* c = camera.Get();
    if (!c) return;
    // The corners run around the edge of the view, so neighbours in the array share a side.
    // Without a camera the caller's array is left as it was.
    const Engine::Vector3 viewports[4] = {{0, 0, distance}, {0, 1, distance}, {1, 1, distance}, {1, 0, distance}};
    for (int i = 0; i < 4; ++i) corners[i] = c->ViewportToWorldPoint(viewports[i]);
}
