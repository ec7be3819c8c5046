#pragma once
// TypeTable<Info>: the process-wide table behind a reflection registry (classes, enumerations):
// at most one Info per C++ type, owned by the table. Lookups take the shared lock, so any thread
// may read while another registers; a registry's own registration rule (refuse a second entry,
// or keep the first) takes the unique lock on `mutex` and edits `byType` itself.
// FindByName compares the full type names (TypeNameOf) and gives the first match.
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/runtime/TypeName.h"

namespace Engine {

template <class Info>
struct TypeTable {
    std::shared_mutex mutex;
    std::unordered_map<std::type_index, std::unique_ptr<Info>> byType;

    const Info* Find(std::type_index type) {
        std::shared_lock lock(mutex);
        auto found = byType.find(type);
        return found == byType.end() ? nullptr : found->second.get();
    }

    const Info* FindByName(std::string_view fullName) {
        std::shared_lock lock(mutex);
        for (const auto& [type, info] : byType) {
            if (TypeNameOf(type) == fullName) return info.get();
        }
        return nullptr;
    }
};

}  // namespace Engine
