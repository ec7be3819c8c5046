#include "components/scene/NavElement.h"

#include "platform/runtime/Reflection.h"

Tolvane::NavElement::~NavElement() = default;

ENGINE_REFLECT(Tolvane::NavElement) {
    reflect.Base<Engine::Behaviour>();
    reflect.Field("area", &Tolvane::NavElement::area);
    reflect.Factory();
}
