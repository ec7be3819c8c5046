#pragma once
// The registration of the UI toolkit's widgets, and the engine members that bindings use: reflected types, state behaviours, converters
// and factories, and the other registries they fill (platform/runtime/Registration.h).

namespace Engine::UI {

void RegisterUiModule();

}  // namespace Engine::UI
