#pragma once
// The registration of the animation module: animator controllers, clips, masks and state behaviours: reflected types, state behaviours, converters
// and factories, and the other registries they fill (platform/runtime/Registration.h).

namespace Engine::Animation {

void RegisterAnimationModule();

}  // namespace Engine::Animation
