// The engine members that bindings and scene events write by name, registered with the UI
// toolkit, whose widgets are their writers' targets. The toolkit's frame-step registration calls
// this file's anchor, so that the registrations are linked wherever the toolkit is used.
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/UISystem.h"

namespace Engine::UI::Detail {
void LinkEngineMembers() {}
}  // namespace Engine::UI::Detail

ENGINE_REFLECT(Engine::Behaviour) {
    reflect.Property("enabled", &Engine::Behaviour::enabled, &Engine::Behaviour::SetEnabled);
}

ENGINE_REFLECT(Engine::SceneObject) {
    reflect.Method("SetActive", &Engine::SceneObject::SetActive);
    reflect.Property("activeSelf", &Engine::SceneObject::activeSelf);
}

ENGINE_REFLECT(Engine::Transform) {
    using T = Engine::Transform;
    reflect.Property("localScale", &T::localScale, &T::SetLocalScale);
    reflect.Property("localPosition", &T::localPosition, &T::SetLocalPosition);
}
