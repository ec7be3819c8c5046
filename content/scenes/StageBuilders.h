#pragma once
// The environment templates of the work stages, seen from the side (walks along x; z only orders
// the drawing, smaller in front), registered under the names the worlds' RoomResources give them,
// in place of the placeholders: Man/Career/Env1..4 (home office, shoe factory, office, CEO
// office), Man/Health/Env1 (kitchen and sushi bar) and Woman/Career/Env1 (study).
//
// Each template has a floor, its props (boxes), its actors (a body and a head), the player's
// avatar (as the stage's player character where the stage has one, else standing in the room),
// paths, locators, bubble anchors, the room's speed-up listener bound to every stage time scale,
// and animators playing the controllers of content/resources/Stages. Pool templates (customers,
// dishes, products, shoes, visitors, plates, bubble holders) sit under the inactive `holder`.
#include "platform/core/Transform.h"

namespace StageBuilders {

void BuildWorkStages(Engine::Transform* holder);

}  // namespace StageBuilders
