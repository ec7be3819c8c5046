#pragma once
// The living and character stages of the woman world, built into the environment templates the
// room builders registered (the living rooms keep their furniture and avatar; the stage takes the
// avatar as its character) or registered in place of a placeholder. Seen from the side like the
// work stages: walks along x, z only orders the drawing (smaller in front).
#include "platform/core/Transform.h"

namespace WomanLivingStageBuilders {

void BuildWomanStages(Engine::Transform* holder);

}  // namespace WomanLivingStageBuilders
