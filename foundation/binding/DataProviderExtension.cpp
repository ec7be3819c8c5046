/*
 * Turns filter names into a change mask by looking each one up in the provider's own list. Both
 * overloads OR the bits together, so the order of the names and repeated names make no difference.
 */
#include "foundation/binding/DataProviderExtension.h"

#include <algorithm>

namespace {

std::uint32_t BitOf(const IDataProvider& provider, std::string_view name) {
    const auto& names = provider.BindingFilters();
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) return 0;
    const auto index = static_cast<std::uint32_t>(found - names.begin());
    // Index 33 wraps to bit 1 and so shares it with index 1. The unsigned 1u keeps the shift well
    // defined up to bit 31.
    return 1u << (index % 32u);
}

}  // namespace

std::int32_t DataProviderExtension::GetFilters(const IDataProvider& provider,
                                               std::initializer_list<std::string_view> filters) {
    std::uint32_t mask = 0;
    for (std::string_view name : filters) mask |= BitOf(provider, name);
    return static_cast<std::int32_t>(mask);
}

std::int32_t DataProviderExtension::GetFilters(const IDataProvider& provider, std::span<const std::string> filters) {
    std::uint32_t mask = 0;
    for (const std::string& name : filters) mask |= BitOf(provider, name);
    return static_cast<std::int32_t>(mask);
}
