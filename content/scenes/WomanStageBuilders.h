#pragma once
// The environment templates of the woman world's work stages, in the side view of the man world's
// work stages (walks along x, z only orders the drawing), registered under the names the woman
// world's RoomResources give its Career visual levels: Woman/Career/Env2 (supermarket), Env3
// (jewellery), Env4 (fashion store), Env5 (designer studio).
// Each template has its props, actors, the player's avatar as the stage's player character, paths,
// locators, bubble anchors, the room's speed-up listener bound to every time scale, and animators
// playing the controllers of content/resources/Stages/Woman. Pool templates sit under `holder`.
#include "platform/core/Transform.h"

namespace WomanStageBuilders {

void BuildWorkStages(Engine::Transform* holder);

}  // namespace WomanStageBuilders
