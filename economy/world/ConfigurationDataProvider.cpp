/*
 * Names Configuration as the type to bind; the properties reachable by name are those registered
 * in Configuration's own reflection block.
 */
#include "economy/world/ConfigurationDataProvider.h"

#include "economy/world/Configuration.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(ConfigurationDataProvider) { reflect.Base<StaticDataProvider>(); }

std::optional<std::type_index> ConfigurationDataProvider::GetDataType() { return typeid(Configuration); }
