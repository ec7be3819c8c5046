/*
 * Finds the rig that a template stands for and turns its active parts off, a step that takes
 * effect once.
 */
#include "presentation/camera/RoomCameraTemplate.h"

#include "components/scene/CameraMaintainer.h"
#include "platform/core/Camera.h"
#include "platform/runtime/Reflection.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/rooms/RoomSearch.h"

ENGINE_REFLECT(RoomCameraTemplate) { reflect.Base<Engine::Behaviour>(); }

RoomCamera* RoomCameraTemplate::roomCam() {
    if (!_roomCam) {
        const auto rigs = RoomSearch::All<RoomCamera>(transform());
        // When the search returns several rigs, the first one is used and kept.
        if (!rigs.empty()) _roomCam = Engine::Ref<RoomCamera>(rigs.front());
    }
    return _roomCam.Get();
}

void RoomCameraTemplate::DisableCam() {
    if (disabled) return;
    RoomCamera* rig = roomCam();
    if (!rig) return;
    rig->SetEnabled(false);
    // cam() and maintainer() cache what they find, so a later move that reads this rig finds them
    // ready.
    if (Engine::Camera* camera = rig->cam()) camera->SetEnabled(false);
    if (Tolvane::CameraMaintainer* framing = rig->maintainer()) framing->SetEnabled(false);
    if (Engine::SceneObject* group = rig->animationGroup.Get()) group->SetActive(false);
    disabled = true;
}
