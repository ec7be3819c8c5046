#pragma once
// Searches below a room that must work while the room's own object is switched off (a room is
// switched off at the start of its PreInit and stays off until it is shown): the root's
// components always count, and an object below it that is itself switched off is skipped with
// everything under it. Depth first, the object itself first, components in order.
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace RoomSearch {

template <class T, class F>
void Visit(Engine::Transform* node, bool isRoot, F& visit) {
    Engine::SceneObject* object = node ? node->sceneObject() : nullptr;
    if (!object || (!isRoot && !object->activeSelf())) return;
    for (T* found : object->GetComponents<T>()) {
        if (!visit(found)) return;
    }
    for (int i = 0; i < node->childCount(); ++i) Visit<T>(node->GetChild(i), false, visit);
}

template <class T>
std::vector<T*> All(Engine::Transform* root) {
    std::vector<T*> found;
    auto add = [&found](T* item) {
        found.push_back(item);
        return true;
    };
    Visit<T>(root, true, add);
    return found;
}

}  // namespace RoomSearch
