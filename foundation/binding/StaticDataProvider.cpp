/*
 * Holds what providers of static members share: copying and the single filter name.
 */
#include "foundation/binding/StaticDataProvider.h"

#include "platform/runtime/Reflection.h"

StaticDataProvider::StaticDataProvider() = default;
StaticDataProvider::StaticDataProvider(const StaticDataProvider& other) = default;
StaticDataProvider::~StaticDataProvider() = default;

const std::vector<std::string>& StaticDataProvider::BindingFilters() const {
    // Built once for all instances, so the returned reference stays valid after the call.
    static const std::vector<std::string> filters{"default"};
    return filters;
}

ENGINE_REFLECT(StaticDataProvider) { reflect.Implements<IDataProvider>(); }
