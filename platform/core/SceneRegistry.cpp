/*
 * Keeps the scene builders in one process-wide list that is searched by name from the front;
 * registering a known name swaps its builder in place, so its position in Names stays the same.
 */
#include "platform/core/SceneRegistry.h"

#include <algorithm>
#include <utility>

namespace Engine {

namespace {
std::vector<std::pair<std::string, SceneRegistry::Builder>>& Builders() {
    // Built on first use, so a Register call during static initialisation already finds the list.
    static std::vector<std::pair<std::string, SceneRegistry::Builder>> builders;
    return builders;
}
}  // namespace

void SceneRegistry::Register(std::string name, Builder builder) {
    auto& builders = Builders();
    for (auto& entry : builders) {
        if (entry.first == name) {
            entry.second = std::move(builder);
            return;
        }
    }
    builders.emplace_back(std::move(name), std::move(builder));
}

bool SceneRegistry::Contains(std::string_view name) { return Find(name) != nullptr; }

// An entry with an empty builder counts as absent. The result points into the list: an appending
// Register or Clear can invalidate it.
const SceneRegistry::Builder* SceneRegistry::Find(std::string_view name) {
    for (const auto& entry : Builders()) {
        if (entry.first == name && entry.second) return &entry.second;
    }
    return nullptr;
}

std::vector<std::string> SceneRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& entry : Builders()) names.push_back(entry.first);
    return names;
}

void SceneRegistry::Clear() { Builders().clear(); }

}  // namespace Engine
