#pragma once
// CameraExtra: keeps a camera's horizontal view within two reference aspects, an alternative to
// the room rigs' CameraMaintainer.
// - At creation: camera = the camera on its object or a parent; then, when keepMinHorizontalFov,
//   a screen narrower than minReferenceAspect widens the view to show that aspect's width; then,
//   when keepMaxHorizontalFov, a screen wider than maxReferenceAspect narrows it to that width.
//   The first size (orthographic) or field of view (perspective) seen is kept as the original.
// - Orthographic: reference width = 2 s0 r, current width = 2 s0 aspect; when the rule applies the
//   size becomes reference width / aspect / 2 and orthographicSizeScaler the ratio to s0.
//   Perspective: the horizontal field of f0 at r, turned back into a vertical field at the aspect.
// - ApplyNewResolution() restores the original and applies both rules; Apply() applies both;
//   PreserveHorizontalFov() rescales by minReferenceAspect and the camera's aspect.
// Nothing in the game calls it beyond its start-up.
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Camera.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "presentation/camera/IResolutionChangedHandler.h"

class CameraExtra : public Engine::Behaviour, public IResolutionChangedHandler {
public:
    bool showGizmos = true;
    bool keepMinHorizontalFov = true;
    Engine::Vector2 minReferenceAspect{9.0f, 16.0f};
    bool keepMaxHorizontalFov = true;
    Engine::Vector2 maxReferenceAspect{3.0f, 4.0f};
    Engine::Ref<Engine::Camera> camera;
    std::optional<float> _originalFov;
    std::optional<float> _originalOrthorgraphicSize;
    float orthographicSizeScaler = 1.0f;

    void Apply();
    void ApplyNewResolution() override;
    void KeepMinHorizontalFov();
    void KeepMaxHorizontalFov();
    void KeepHorizontalFov(float r, bool m);
    void RestoreOriginal();
    void PreserveHorizontalFov();
    float OrthographicSizeScaler() const { return orthographicSizeScaler; }

    static float VFov2HFov(float fov, float aspect);
    static float HFov2VFov(float fov, float aspect);
    // The frustum's size at `distance` in front of the camera.
    float FrustumWidth(float distance);
    float FrustumHeight(float distance);
    // The four corners of the frustum at `distance` (bottom-left, top-left, top-right,
    // bottom-right), in world space.
    void CalculateFrustumCorners(float distance, Engine::Vector3 (&corners)[4]);

protected:
    void Awake() override;

private:
    void ReadOriginal();
};
