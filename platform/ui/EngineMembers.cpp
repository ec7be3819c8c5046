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
    ENGINE_PROPERTY(enabled, SetEnabled);
}

ENGINE_REFLECT(Engine::SceneObject) {
    ENGINE_METHOD(SetActive);
    ENGINE_PROPERTY(activeSelf);
}

ENGINE_REFLECT(Engine::Transform) {
    ENGINE_PROPERTY(localScale, SetLocalScale);
    ENGINE_PROPERTY(localPosition, SetLocalPosition);
}
