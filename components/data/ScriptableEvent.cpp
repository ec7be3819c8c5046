#include "components/data/ScriptableEvent.h"

#include "platform/assets/AssetValues.h"

using namespace Tolvane::DataArchitecture;

ENGINE_REFLECT(Tolvane::DataArchitecture::ScriptableEvent) {
    reflect.Base<Engine::Asset>();
    reflect.Implements<IEvent>();
    reflect.Method("InvokeMainEvent", &ScriptableEvent::InvokeMainEvent);
    reflect.Factory();
}

ENGINE_REFLECT(Tolvane::DataArchitecture::RuntimeSet<>) {
    reflect.Base<Engine::Asset>();
    reflect.Implements<IEvent>();
    reflect.Method("InvokeMainEvent", &RuntimeSet<>::InvokeMainEvent);
}

ENGINE_REFLECT(Tolvane::DataArchitecture::GameObjectRuntimeSet) {
    reflect.Base<RuntimeSet<>>();
    reflect.Field("list", &GameObjectRuntimeSet::list);
    reflect.Factory();
}
