/*
 * Sets up a scene and lists its roots as raw pointers it still owns.
 */
#include "platform/core/Scene.h"

#include "platform/core/SceneObject.h"

namespace Engine {

Scene::Scene(std::string name, int handle, bool kept) : name_(std::move(name)), handle_(handle), kept_(kept) {}

// Defined here because destroying the roots needs the complete SceneObject type.
Scene::~Scene() = default;

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> roots;
    roots.reserve(roots_.size());
    for (const auto& root : roots_) roots.push_back(root.get());
    return roots;
}

}  // namespace Engine
