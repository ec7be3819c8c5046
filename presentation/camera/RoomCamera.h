#pragma once
// RoomCamera: a room's camera rig. A chain of scene objects, outermost first: the rig (moved to
// poses), dynamicOffset (follows the target pivot's moving point), pivotTilter (orbits the point
// of interest by the player's tilt), viewportOffset (pushed down to lift the picture above the
// bottom tab panel), and the engine camera with its CameraMaintainer inside.
//
// - Enabled (its room is shown): a template disables itself and stops; otherwise a render target
//   of the wrong size is resized to the screen, the maintainer frames for the screen (lift forced
//   to 0), the picture is lifted for the panel, the rig follows the panel's changes and the
//   finger drags (each subscribed once), the orbit and the dynamic offset are placed, and
//   ActiveRoomCamera is this rig. Disabled: both unsubscribed; ActiveRoomCamera cleared when it
//   is this rig. Each drawn frame the dynamic offset follows; when the room is shown the orbit is
//   placed again.
// - UpdateCameraViewport(forceBottomY): b = the forced value or the panel's share of the screen;
//   maintainer scale = (b + 1)^cameraSizePower; a = the orthographic size (perspective:
//   cameraPerspOffsetMult * fov^cameraPerspOffsetPowFOV * d^cameraPerspOffsetPowDist, d the
//   distance to the target pivot, 10 without one); viewportOffset's local position = (0, -a b, 0).
// - OnFingerDrag(finger): ignored during a camera move or for a finger that started over the
//   interface; the movement times cameraTiltSensitivity (times the pivot's tiltSpeedMult), its
//   vertical part negated, is added to the tilt.
// - SetPivotTiltValues(x, y): clamped into the pivot's ranges (0 .. 0 without a pivot), stored,
//   then the orbit placed.
// - UpdateTiltTransform(): without a pivot pivotTilter is reset; otherwise the camera orbits the
//   projection P of the point of interest on dynamicOffset's line of sight by the tilt, and comes
//   closer by the dolly of the turn's side (never past P: the orbit's length stays at least 0).
// - MoveToAnother(other, instant, onStart, onComplete): kills this rig's moves (a killed move
//   releases the lock and never completes); instant: onStart, the pose, clip plane, field of view
//   and projection copied, tilt (0, 0), the framing copied, onComplete, all at once and without
//   the lock; animated: one 0.35 s sequence (id: the rig's transform) that holds
//   CameraTransitioning from its start to its end, moving, turning, the far clip plane, the tilt
//   back to (0, 0) and the framing together.
#include <functional>
#include <optional>

#include "components/scene/CameraMaintainer.h"
#include "foundation/events/CombinedCondition.h"
#include "platform/core/Camera.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "presentation/rooms/AbstractRoomObject.h"

class RoomCameraPivot;
class RoomCameraTemplate;

class RoomCamera : public AbstractRoomObject<>, public IStaticRoomObject {
public:
    RoomCamera();
    RoomCamera(const RoomCamera& other);
    ~RoomCamera() override;

    static RoomCamera* ActiveRoomCamera() { return activeRoomCamera.Get(); }

    Engine::Ref<Engine::Transform> dynamicOffset;
    Engine::Ref<Engine::Transform> pivotTilter;
    Engine::Ref<Engine::Transform> viewportOffset;
    Engine::Ref<Engine::SceneObject> animationGroup;
    Tolvane::CombinedCondition CameraTransitioning;

    static constexpr float MoveSeconds = 0.35f;

    Engine::Camera* cam();
    Tolvane::CameraMaintainer* maintainer();
    RoomCameraTemplate* Template();
    bool IsTemplate();
    Engine::Vector2 PivotTiltValue() const { return _pivotTiltValue; }
    void SetPivotTiltValue(const Engine::Vector2& value) { SetPivotTiltValues(value.x, value.y); }
    RoomCameraPivot* TargetPivot();
    bool ManualPivotLocked() const { return CameraTransitioning.GetValue(); }

    void MoveToAnother(RoomCamera* roomCam, bool instant, std::function<void()> onStart,
                       std::function<void()> onComplete);
    void UpdateCameraViewport() { UpdateCameraViewport(std::nullopt); }
    void UpdateCameraViewport(std::optional<float> forceBottomY);
    void SetPivotTiltValues(float x, float y);
    void UpdateTiltTransform();
    void UpdateDynamicOffset();
    void OnFingerDrag(const Engine::Input::Finger& finger);

    // IRoomObject / IStaticRoomObject.
    void OnRoomActivated() override;
    void OnRoomDeactivated() override {}
    void PreWorldChanged(Vesk::World*) override {}
    void PostWorldChanged(Vesk::World*) override {}
    bool IsInvalidStaticObj() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void CheckRenderTexture();
    void Unsubscribe();
    void OnPanelChanged() { UpdateCameraViewport(); }

    static inline Engine::Ref<RoomCamera> activeRoomCamera;

    Engine::Ref<Engine::Camera> _cam;
    Engine::Ref<Tolvane::CameraMaintainer> _maintainer;
    Engine::Ref<RoomCameraTemplate> _template;
    Engine::Vector2 _pivotTiltValue{0.0f, 0.0f};
};
