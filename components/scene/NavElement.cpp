/*
 * Defines the marker's destructor and registers its area field for reflection.
 */
#include "components/scene/NavElement.h"

#include "platform/runtime/Reflection.h"

Tolvane::NavElement::~NavElement() = default;

ENGINE_REFLECT(Tolvane::NavElement) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(area);
    reflect.Factory();
}
