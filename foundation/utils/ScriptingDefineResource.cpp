#include "foundation/utils/ScriptingDefineResource.h"

#include "platform/assets/Resources.h"

ENGINE_REFLECT(Tolvane::ScriptingDefineResource) {
    using R = Tolvane::ScriptingDefineResource;
    reflect.Base<Engine::Asset>();
    Engine::SerializeField(reflect, "adverts", &R::adverts);
    Engine::SerializeField(reflect, "publisher", &R::publisher);
    Engine::SerializeField(reflect, "socialAnalytics", &R::socialAnalytics);
    Engine::SerializeField(reflect, "appAnalytics", &R::appAnalytics);
    Engine::SerializeField(reflect, "gameAnalytics", &R::gameAnalytics);
    Engine::SerializeField(reflect, "attribution", &R::attribution);
    reflect.Factory();
}

namespace Tolvane {

ScriptingDefineResource* ScriptingDefineResource::Instance() {
    if (!_instance) _instance = Engine::Resources::Load<ScriptingDefineResource>("ScriptingDefineResource");
    return _instance.Get();
}

}  // namespace Tolvane
