#pragma once
// The rooms of the game scene's visual world, shared by both worlds and seen from the side: a
// back wall and a floor in the room's colour (the living room's warm grey), with colliders; the
// camera rig (rig, dynamicOffset, pivotTilter, viewportOffset, orthographic camera with its
// maintainer) in front; the room's camera pivot; the anchor of the flying cash; props that follow
// the room's speed (a spinning fan, a pulsing lamp, a sign that swings now and then, a smoking
// chimney); a bell that pops when tapped and stops the tap there. An aspect room has one pad per
// stage, lit with a pop once the aspect's visual level reaches it (the room's progress strip); the
// living room's furniture and each aspect room's stage come with their environments
// (EnvironmentBuilders).
#include "economy/items/AspectType.h"
#include "platform/core/Transform.h"

class AspectRoom;
class LivingRoom;

namespace RoomBuilders {

// Pads per aspect room: the larger stage count of the two worlds.
int StageCount(AspectType type);

AspectRoom* BuildAspectRoom(Engine::Transform* parent, AspectType type);
LivingRoom* BuildLivingRoom(Engine::Transform* parent);

}  // namespace RoomBuilders
