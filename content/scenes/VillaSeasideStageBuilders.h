#pragma once
// Two stages of the man world, side view as the other stages (walks along x, the floor's top at
// -5, z orders the drawing: smaller in front):
// - the villa's stage goes into the living environment "Man/Living/Villa/Environment" (its
//   furniture stays; the bookcase, easel, terrace path and robot vacuum get their shapes here, and
//   its avatar becomes the stage's character);
// - the seaside café is the environment "Man/Social/Env1", replacing the stand-in stage.
#include "platform/core/Transform.h"

namespace VillaSeasideStageBuilders {

void BuildVillaAndSeaside(Engine::Transform* holder);

}  // namespace VillaSeasideStageBuilders
