#pragma once
// The registration of the asset module: the data asset base: reflected types, state behaviours, converters
// and factories, and the other registries they fill (platform/runtime/Registration.h).

namespace Engine {

void RegisterAssetsModule();

}  // namespace Engine
