#pragma once
// RoomCameraTemplate: marks a copy of a camera rig as a pose holder that never renders.
// - roomCam(): the rig on the template's object or below it (objects switched off themselves are
//   skipped; the template's own object counts even while a parent is off), cached.
// - DisableCam(): once (disabled guards repeats): disables the rig's RoomCamera, its engine camera
//   and its CameraMaintainer when present and switches its animationGroup off; a template without
//   a rig stays ready to try again. Runs at creation and when enabled. The rig keeps its transform
//   and camera settings for moves to copy.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class RoomCamera;

class RoomCameraTemplate : public Engine::Behaviour {
public:
    RoomCameraTemplate() = default;
    RoomCameraTemplate(const RoomCameraTemplate& other) : Behaviour(other), disabled(other.disabled) {}

    bool disabled = false;

    RoomCamera* roomCam();
    void DisableCam();

protected:
    void Awake() override { DisableCam(); }
    void OnEnable() override { DisableCam(); }

private:
    Engine::Ref<RoomCamera> _roomCam;
};
