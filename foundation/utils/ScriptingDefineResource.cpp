/*
 * Registers the asset's switches with the engine's reflection under their member names, and hands
 * out one shared instance fetched by name.
 */
#include "foundation/utils/ScriptingDefineResource.h"

#include "platform/assets/Resources.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(Tolvane::ScriptingDefineResource) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(adverts);
    ENGINE_SERIALIZE_FIELD(publisher);
    ENGINE_SERIALIZE_FIELD(socialAnalytics);
    ENGINE_SERIALIZE_FIELD(appAnalytics);
    ENGINE_SERIALIZE_FIELD(gameAnalytics);
    ENGINE_SERIALIZE_FIELD(attribution);
    reflect.Factory();
}

namespace Tolvane {

ScriptingDefineResource* ScriptingDefineResource::Instance() {
    // An unsuccessful load leaves the reference empty, so the next call tries again.
    if (!_instance) _instance = Engine::Resources::Load<ScriptingDefineResource>("ScriptingDefineResource");
    return _instance.Get();
}

}  // namespace Tolvane
