#pragma once
// The man world's living and outdoor stages, added to the templates the room builders made:
// the living room's stage goes into the living environment "Man/Living/LivingRoom/Environment"
// (its furniture stays; its avatar becomes the stage's character). Side view as the work stages:
// walks along x, the floor's top at -5, z orders the drawing (smaller in front).
#include "platform/core/Transform.h"

namespace LeisureStageBuilders {

void BuildLeisureStages(Engine::Transform* holder);

}  // namespace LeisureStageBuilders
