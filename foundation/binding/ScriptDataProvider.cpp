/*
 * Resolves a class name into the type whose static members bindings read; a changed name counts
 * from the next GetDataType call.
 */
#include "foundation/binding/ScriptDataProvider.h"

#include "platform/runtime/Reflection.h"

ScriptDataProvider::ScriptDataProvider() = default;
// The class name is copied, while the event's copy starts without handlers.
ScriptDataProvider::ScriptDataProvider(const ScriptDataProvider& other) = default;
ScriptDataProvider::~ScriptDataProvider() = default;

std::optional<std::type_index> ScriptDataProvider::GetDataType() {
    const Engine::ClassInfo* info = Engine::Reflection::FindByName(type);
    if (!info) return std::nullopt;
    return info->Type();
}

const std::vector<std::string>& ScriptDataProvider::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

ENGINE_REFLECT(ScriptDataProvider) {
    reflect.Implements<IDataProvider>();
    ENGINE_FIELD(type);
}
