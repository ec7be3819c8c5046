#pragma once
// The environment templates of the woman world's pool (Woman/Health/Env4) and shopping street
// (Woman/Social/Env4), in the side view of the other stages (walks along x, the floor's top at -5,
// z orders the drawing, smaller in front). Each has its props, actors, the player's avatar as the
// stage's main character, paths or walkable floor, the room's speed-up listener bound to the time
// scales, and animators playing the controllers of content/resources/Stages/Woman. The shopping
// street's walkable floor is a set of NavSource boxes joining its shops; its companion bodies are
// pool templates under `holder`.
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace WomanOutingStageBuilders {

void BuildOutingStages(Engine::Transform* holder);

// The templates alone (benchmarks and tests build them without the game scene).
Engine::SceneObject* BuildPool(Engine::Transform* holder);
Engine::SceneObject* BuildShopping(Engine::Transform* holder, Engine::Transform* pool);

}  // namespace WomanOutingStageBuilders
