#pragma once
// SceneRegistry: the builders of the scenes, by scene name ("Scenes/GameScene").
//
// A builder creates the scene's objects (SceneObject::Create, AddComponent, Instantiate): while
// it runs, new root objects land in the scene being built, and no Awake or OnEnable runs yet;
// those run for the whole scene once the builder returns. Registering a name again replaces the
// builder. A builder that throws is reported as an error and the partly built scene is dropped.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;

class SceneRegistry {
public:
    using Builder = std::function<void(Scene&)>;

    SceneRegistry() = delete;

    static void Register(std::string name, Builder builder);
    static bool Contains(std::string_view name);
    static const Builder* Find(std::string_view name);
    static std::vector<std::string> Names();  // in registration order
    static void Clear();
};

}  // namespace Engine
