#pragma once
// RoomCameraPivot: the point a room, an environment or a generator visual wants the camera to
// look at, with how far the player may turn (horzTiltRange, degrees of tilt x) and tilt
// (vertTiltRange, tilt y) the view by dragging, how much closer the camera comes at either end of
// the turn (leftDollyIn at the positive end, rightDollyIn at the negative end), a per-axis factor
// on drag speed, and an optional moving point that replaces the pivot's own position.
#include "foundation/math/RangeFloat.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector2.h"
#include "presentation/rooms/AbstractRoomObject.h"

class RoomCameraPivot : public AbstractRoomObject<> {
public:
    RoomCameraPivot() = default;
    RoomCameraPivot(const RoomCameraPivot& other) = default;

    Tolvane::RangeFloat horzTiltRange{-10.0f, 10.0f};
    Tolvane::RangeFloat vertTiltRange{-5.0f, 5.0f};
    float leftDollyIn = 0.0f;
    float rightDollyIn = 0.0f;
    Engine::Vector2 tiltSpeedMult{1.0f, 1.0f};
    Engine::Ref<Engine::Transform> dynamicPivot;
};
