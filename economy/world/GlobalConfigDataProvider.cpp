/*
 * Hands binders the configuration object along with its type, unlike a provider that offers static
 * members only.
 */
#include "economy/world/GlobalConfigDataProvider.h"

#include "economy/world/GlobalConfig.h"
#include "foundation/binding/BindableObjects.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(GlobalConfigDataProvider) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
}

std::optional<std::type_index> GlobalConfigDataProvider::GetDataType() { return typeid(GlobalConfig); }

// Instance falls back to built-in values, so a missing asset still gives binders an object.
Engine::Any GlobalConfigDataProvider::GetData() { return BindableObjects::Box(GlobalConfig::Instance()); }

const std::vector<std::string>& GlobalConfigDataProvider::BindingFilters() const {
    // Static because a reference to it is returned and must outlive the call.
    static const std::vector<std::string> filters{"default"};
    return filters;
}
