#pragma once
// The environment templates of the woman world's office stages, in the side view of the other
// work stages (walks along x, z only orders the drawing), registered under the names the woman
// world's RoomResources give its Career visual levels: Woman/Career/Env6 (the fashion manager's
// office) and Env9 (the woman CEO's office).
// Each has its furniture, the player's avatar as the stage's player character, the team or the
// visitors, paths, bubble anchors and loops, the room's speed-up listener bound to every time
// scale, and animators playing the controllers of content/resources/Stages/Woman. The visitors'
// pool templates sit under `holder`.
#include "platform/core/Transform.h"

namespace WomanOfficeStageBuilders {

void BuildOfficeStages(Engine::Transform* holder);

}  // namespace WomanOfficeStageBuilders
