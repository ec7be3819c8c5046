/*
 * Registers the shared event and run-time set assets with reflection, so that InvokeMainEvent can
 * be reached by name.
 */
#include "components/data/ScriptableEvent.h"

#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"

using namespace Tolvane::DataArchitecture;

ENGINE_REFLECT(Tolvane::DataArchitecture::ScriptableEvent) {
    reflect.Base<Engine::Asset>();
    reflect.Implements<IEvent>();
    ENGINE_METHOD(InvokeMainEvent);
    reflect.Factory();
}

// Registered as the common base without a factory; the concrete set below adds its list and a
// factory.
ENGINE_REFLECT(Tolvane::DataArchitecture::RuntimeSet<>) {
    reflect.Base<Engine::Asset>();
    reflect.Implements<IEvent>();
    ENGINE_METHOD(InvokeMainEvent);
}

ENGINE_REFLECT(Tolvane::DataArchitecture::GameObjectRuntimeSet) {
    reflect.Base<RuntimeSet<>>();
    ENGINE_FIELD(list);
    reflect.Factory();
}
