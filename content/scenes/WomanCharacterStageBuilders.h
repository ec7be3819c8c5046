#pragma once
// The woman world's character stages, each registered under the name of the placeholder it
// replaces: the high-tech presentation and the fashion CEO (Career 7 and 8), cooking, yoga and
// the spa (Health 1 to 3), make-up (Social 1). Seen from the side like the work stages: walks
// along x, z only orders the drawing (smaller in front). The player's avatar is the stage's
// character in each.
#include "platform/core/Transform.h"

namespace WomanCharacterStageBuilders {

void BuildCharacterStages(Engine::Transform* holder);

}  // namespace WomanCharacterStageBuilders
