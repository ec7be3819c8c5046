#pragma once
// The woman world's Social stages of leisure: the beach walk (level 2), the bar (level 3) and the
// red carpet (level 5), each registered in place of its placeholder environment. Seen from the
// side like the other stages: walks along x, z only orders the drawing (smaller in front).
#include "platform/core/Transform.h"

namespace WomanLeisureStageBuilders {

void BuildLeisureStages(Engine::Transform* holder);

}  // namespace WomanLeisureStageBuilders
