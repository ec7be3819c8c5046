#include "platform/ui/Text.h"

#include "platform/runtime/Reflection.h"

namespace Engine::UI {

Text::Text() = default;
Text::Text(const Text& other) = default;
Text::~Text() = default;

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::Text) {
    using T = Engine::UI::Text;
    reflect.Base<Engine::UI::Graphic>();
    reflect.Property("text", &T::text, &T::SetText);
}
