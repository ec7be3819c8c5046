#include "platform/ui/Graphic.h"

#include "platform/runtime/Reflection.h"

namespace Engine::UI {

Graphic::Graphic() = default;
Graphic::Graphic(const Graphic& other) = default;
Graphic::~Graphic() = default;

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::Graphic) {
    using G = Engine::UI::Graphic;
    reflect.Property("color", &G::color, &G::SetColor);
    reflect.Property("enabled", &Engine::Behaviour::enabled, &Engine::Behaviour::SetEnabled);
}
