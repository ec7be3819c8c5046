#pragma once
// DataProviderExtension::GetFilters: the change mask of the named filters of a provider.
//
// Each name sets bit (index mod 32) of its first occurrence in the provider's BindingFilters(),
// compared exactly; a name that is not in the list adds nothing, so a provider raising only unknown
// names raises 0, which no binder answers. A provider with the one filter "default" raises 1, which
// meets a binder's default flag.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "foundation/binding/IDataProvider.h"

class DataProviderExtension {
public:
    DataProviderExtension() = delete;

    static std::int32_t GetFilters(const IDataProvider& provider, std::initializer_list<std::string_view> filters);
    static std::int32_t GetFilters(const IDataProvider& provider, std::span<const std::string> filters);
};
