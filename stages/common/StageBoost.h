#pragma once
// StageBoost: the room boost test of the stages: a room exists and its "CombinedSpeed" parameter
// is greater than 1, read at the call (1 exactly is not boosted). Independent of any stage's
// time scale.
#include "presentation/rooms/AbstractRoom.h"
#include "presentation/rooms/AbstractRoomObject.h"

namespace StageBoost {

inline bool IsRoomBoosted(const AbstractRoom* room) {
    return room && room->SpeedMultParameter() && room->SpeedMultParameter()->Value().Value() > 1.0;
}

template <class R>
bool IsRoomBoosted(AbstractRoomObject<R>& roomObject) {
    return IsRoomBoosted(roomObject.Room());
}

}  // namespace StageBoost
