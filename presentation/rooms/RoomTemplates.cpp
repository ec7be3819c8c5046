/*
 * Keeps the name-to-template map that Register, Find and Clear share, and empties it through a
 * StaticState hook.
 */
#include "presentation/rooms/RoomTemplates.h"

#include <map>

#include "platform/core/Ref.h"
#include "platform/runtime/GlobalState.h"

namespace {

std::map<std::string, Engine::Ref<Engine::SceneObject>, std::less<>>& Registry() {
    // Built on first use, so a call made during another source file's static initialisation still
    // finds a constructed map.
    static std::map<std::string, Engine::Ref<Engine::SceneObject>, std::less<>> registry;
    return registry;
}

const Engine::StaticState roomTemplates{"RoomTemplates", [] { Registry().clear(); }};

}  // namespace

void RoomTemplates::Register(const std::string& name, Engine::SceneObject* templateObject) {
    Registry()[name] = Engine::Ref<Engine::SceneObject>(templateObject);
}

Engine::SceneObject* RoomTemplates::Find(const std::string& name) {
    const auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second.Get();
}

void RoomTemplates::Clear() { Registry().clear(); }
